// Popups that leave by themselves: the shared show-then-hide of bubbles and banners.
#include "pieces/timed_popup.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/tween_manager.h"
#include "engine/ui_animation.h"
#include "engine/world.h"

namespace snackboard {

void PopUpForAWhile(GameObject& object, float seconds, Component& owner, TweenHandle& hideLater, bool popAgain) {
    auto* anim = object.GetComponent<UiAnimation>();
    if (!anim) anim = object.AddComponent<UiAnimation>();
    // An object that is active but already playing "Hide" must pop again, or it would go on
    // leaving.
    if (popAgain || !object.ActiveSelf() || anim->IsPlaying("Hide")) anim->Play("Popup");
    // Without this the earlier call would still fire: a bubble of 1.1 s shown again at 1.0 s would
    // vanish 0.1 s later instead of at 2.1 s.
    hideLater.Kill();
    Ref<UiAnimation> animRef(anim);
    hideLater = owner.GetWorld()
                    .tweens
                    .DelayedCall(seconds,
                                 [animRef] {
                                     if (animRef) animRef->Play("Hide");
                                 })
                    .SetLink(&owner);
}

bool IsPoppedUp(const GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* anim = object->GetComponent<UiAnimation>();
    // An object without a UiAnimation cannot be leaving, so being active is enough.
    return !(anim && anim->IsPlaying("Hide"));
}

}  // namespace snackboard
