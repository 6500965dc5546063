// ToggleButton: reads its key when first active, flips, stores and saves on every click.
#include "pieces/toggle_button.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/world.h"

namespace snackboard {

void ToggleButton::Awake() {
    button = Owner()->GetComponent<Button>();
    if (button) button->AddListener([this] { OnClick(); });
    isOn = GetWorld().services.store->GetInt(saveKay, 1) > 0;
    UpdateDisplay();
}

void ToggleButton::OnClick() {
    isOn = !isOn;
    KeyValueStore& store = *GetWorld().services.store;
    store.SetInt(saveKay, isOn ? 1 : 0);
    store.Save();
    UpdateDisplay();
}

void ToggleButton::UpdateDisplay() {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
    if (valueChangedCallback) valueChangedCallback();
}

}  // namespace snackboard
