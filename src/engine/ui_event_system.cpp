// Pointer routing to buttons: topmost raycast element, bubbling to its button, click on release.
#include "engine/ui_event_system.h"

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/ref_remapper.h"
#include "engine/world.h"

namespace snackboard {

namespace {

struct Topmost {
    const Component* element = nullptr;
    int sortingOrder = 0;
};

bool IsRaycastHit(const Component& c, Vec2 point) {
    if (!c.IsActiveAndEnabled()) return false;
    if (const auto* button = dynamic_cast<const Button*>(&c)) return button->HitTest(point);
    if (const auto* image = dynamic_cast<const Image*>(&c); image && image->raycastTarget) {
        const auto* rect = c.Owner()->GetComponent<RectTransform>();
        return rect && rect->ContainsWorldPoint(point);
    }
    return false;
}

// Pre-order is drawing order within one sorting order, so a later hit of an equal order is on top.
void FindTopmost(const GameObject& object, Vec2 point, Topmost& top) {
    if (!object.IsAlive() || !object.ActiveSelf()) return;
    int order = object.EffectiveSortingOrder();
    for (const auto& c : object.Components()) {
        if ((!top.element || order >= top.sortingOrder) && IsRaycastHit(*c, point)) {
            top.element = c.get();
            top.sortingOrder = order;
        }
    }
    for (const auto& child : object.Children()) FindTopmost(*child, point, top);
}

Button* EnabledButtonOn(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* button = dynamic_cast<Button*>(c.get()); button && button->IsActiveAndEnabled()) return button;
    }
    return nullptr;
}

}  // namespace

void UiEventSystem::Awake() {
    Ref<UiEventSystem> self(this);
    // Through a handle: once this system is destroyed, presses simply reach the game.
    GetWorld().input.uiHitTest = [self](Vec2 screen) { return self && self->OnPress(screen); };
}

void UiEventSystem::VisitRefs(RefRemapper& remap) { remap(pressed); }

Button* UiEventSystem::ButtonAt(Vec2 worldPoint) const {
    if (!Owner()) return nullptr;
    Topmost top;
    for (const auto& root : GetWorld().Roots()) FindTopmost(*root, worldPoint, top);
    if (!top.element) return nullptr;
    for (const GameObject* o = top.element->Owner(); o; o = o->Parent()) {
        if (Button* button = EnabledButtonOn(*o)) return button->interactable ? button : nullptr;
    }
    return nullptr;  // a plain image on top: it blocks what lies below
}

bool UiEventSystem::OnPress(Vec2 screen) {
    pressed = IsActiveAndEnabled() ? ButtonAt(ToWorld(screen)) : nullptr;
    return static_cast<bool>(pressed);
}

void UiEventSystem::Update() {
    const Input& input = GetWorld().input;
    if (!input.RawUp()) return;
    Button* released = pressed.Get();
    pressed.Reset();
    if (released && ButtonAt(ToWorld(input.MousePosition())) == released) released->Click();
}

Vec2 UiEventSystem::ToWorld(Vec2 screen) const {
    if (screenToWorld) return screenToWorld(screen);
    if (const Camera* camera = Camera::Main(GetWorld())) return camera->ScreenToWorldPoint(screen).XY();
    if (!warnedNoCamera) {
        warnedNoCamera = true;
        Log::Warning("UiEventSystem: no camera in the scene; using the reference layout");
    }
    Vec2 centre = Camera::kReferenceResolution * 0.5f;
    return {(screen.x - centre.x) / Camera::kReferencePixelsPerUnit,
            (centre.y - screen.y) / Camera::kReferencePixelsPerUnit};
}

}  // namespace snackboard
