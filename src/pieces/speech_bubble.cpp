// SpeechBubble: pops in with the object's "Popup" and leaves with its "Hide" after a moment.
#include "pieces/speech_bubble.h"

#include "engine/game_object.h"
#include "engine/text.h"
#include "pieces/timed_popup.h"

namespace snackboard {

void SpeechBubble::Show(const std::string& text) {
    GameObject* bubble = Owner();
    if (!bubble) return;
    if (label) label->SetText(text);
    // Already up: no second pop, only a longer stay.
    PopUpForAWhile(*bubble, kShownSeconds, *this, hideLater, false);
}

bool SpeechBubble::IsShown() const { return IsPoppedUp(Owner()); }

}  // namespace snackboard
