// LocalizedText: the object's Text takes the key's text.
#include "util/localized_text.h"

#include "engine/game_object.h"
#include "engine/text.h"
#include "util/localization.h"

namespace snackboard {

void LocalizedText::Apply() {
    if (key.empty()) return;
    if (auto* text = Owner()->GetComponent<Text>()) text->SetText(Tr(key));
}

}  // namespace snackboard
