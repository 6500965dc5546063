// Button: click handlers on a RectTransform, pressed and released through the UiEventSystem.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"

namespace snackboard {

// Cloning a template copies its listeners: a listener added to a template must not capture the
// template's components or objects (they stay the template's). Add per-instance handlers on the
// clone, e.g. in its Awake.
class Button final : public Behaviour<Button> {
public:
    Button() { raycastKind = RaycastKind::Button; }

    bool interactable = true;

    // An empty function is ignored.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    // Runs every listener in the order added. A listener may add or remove listeners; the change
    // applies from the next click.
    void Click();

    // Pressable now: alive, enabled, on an active scene object, and interactable.
    bool IsPressable() const { return interactable && IsActiveAndEnabled(); }
    // The object's RectTransform box; a button without one cannot be hit (logged once).
    bool HitTest(Vec2 worldPoint) const;

private:
    std::vector<std::function<void()>> listeners;
    mutable bool warnedNoRect = false;
};

}  // namespace snackboard
