// Applies queued pointer events once per frame and routes presses on UI elements away from the game.
#include "engine/input.h"

namespace snackboard {

void Input::ApplyQueued() {
    // A release seen last frame ends that press's capture now.
    if (releaseCaptured) {
        capturedByUi = false;
        releaseCaptured = false;
    }
    wentDown = false;
    wentUp = false;
    for (const PointerEvent& e : queued) {
        position = e.screen;
        switch (e.type) {
            case PointerEventType::Down:
                if (held) break;  // a second button while held is not a new press
                held = true;
                wentDown = true;
                pressPosition = e.screen;
                capturedByUi = uiHitTest && uiHitTest(e.screen);
                break;
            case PointerEventType::Up:
                if (!held) break;
                held = false;
                wentUp = true;
                releaseCaptured = capturedByUi;
                break;
            case PointerEventType::Move: break;
        }
    }
    queued.clear();
    frameText.swap(queuedText);
    queuedText.clear();
    // Several presses in one frame are one: a panel closes once, not the panel and the game.
    backDown = queuedBack > 0;
    queuedBack = 0;
    settled = !wentDown && !wentUp && !releaseCaptured && frameText.empty() && !backDown;
}

}  // namespace snackboard
