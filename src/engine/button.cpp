// Button listeners and its hit test on the owner's RectTransform.
#include "engine/button.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"

namespace snackboard {

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners.push_back(std::move(listener));
}

void Button::Click() {
    // A listener may change the list (or destroy this object, which frees it only after the frame).
    std::vector<std::function<void()>> calling = listeners;
    for (auto& listener : calling) listener();
}

bool Button::HitTest(Vec2 worldPoint) const {
    const RectTransform* rect = Owner() ? Owner()->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        if (!warnedNoRect) {
            warnedNoRect = true;
            Log::Warning("Button on {} has no RectTransform; it cannot be pressed",
                         Owner() ? Owner()->Name() : "(none)");
        }
        return false;
    }
    return rect->ContainsWorldPoint(worldPoint);
}

}  // namespace snackboard
