// UiEventSystem: routes the pointer to buttons; a press on one is hidden from the game's input.
#pragma once

#include <functional>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"

namespace snackboard {

class Button;

// Put one on a scene object. When it first becomes active it becomes the world's UI hit test.
// A press lands on the topmost raycast element under the pointer (an enabled button, or an image
// with raycastTarget) by sorting order, then tree order; the first enabled button on that element's
// object or its ancestors takes it, if interactable. A click fires on release, when the release
// lands on the same button. Rotation is ignored.
class UiEventSystem : public Behaviour<UiEventSystem> {
public:
    // Window pixels to world; when unset, the main camera converts, or the reference layout
    // (1080 x 1920 px, 100 px per unit, centred) when there is none.
    std::function<Vec2(Vec2 screen)> screenToWorld;

    void Awake() override;
    void Update() override;
    void VisitRefs(RefRemapper& remap) override;

    // The interactable button a press at worldPoint would land on, or null.
    Button* ButtonAt(Vec2 worldPoint) const;
    Button* PressedButton() const { return pressed.Get(); }

private:
    bool OnPress(Vec2 screen);
    Vec2 ToWorld(Vec2 screen) const;

    Ref<Button> pressed;
    mutable bool warnedNoCamera = false;
};

}  // namespace snackboard
