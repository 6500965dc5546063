// ToggleButton: an on/off switch on a button, stored under its own key.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class Button;
class GameObject;

class ToggleButton : public Behaviour<ToggleButton> {
public:
    std::string saveKay;                         // "is_sound_on" or "is_music_on"
    std::function<void()> valueChangedCallback;  // after every change, and at the first display
    Ref<GameObject> on;
    Ref<GameObject> off;
    bool isOn = true;
    Ref<Button> button;

    void Awake() override;
    void VisitRefs(RefRemapper& remap) override { remap(on)(off)(button); }

private:
    void OnClick();
    void UpdateDisplay();
};

}  // namespace snackboard
