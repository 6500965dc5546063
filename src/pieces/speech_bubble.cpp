// SpeechBubble: pops in with the object's "Popup" and leaves with its "Hide" after a moment.
#include "pieces/speech_bubble.h"

#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/tween_manager.h"
#include "engine/ui_animation.h"
#include "engine/world.h"

namespace snackboard {

void SpeechBubble::Show(const std::string& text) {
    GameObject* bubble = Owner();
    if (!bubble) return;
    if (label) label->SetText(text);
    auto* anim = bubble->GetComponent<UiAnimation>();
    if (!anim) anim = bubble->AddComponent<UiAnimation>();
    // Already up: no second pop, only a longer stay.
    if (!bubble->ActiveSelf() || anim->IsPlaying("Hide")) {
        anim->Play("Popup");
    }
    hideLater.Kill();
    Ref<UiAnimation> animRef(anim);
    hideLater = GetWorld()
                    .tweens.DelayedCall(kShownSeconds,
                                        [animRef] {
                                            if (animRef) animRef->Play("Hide");
                                        })
                    .SetLink(this);
}

bool SpeechBubble::IsShown() const {
    const GameObject* bubble = Owner();
    if (!bubble || !bubble->ActiveInHierarchy()) return false;
    auto* anim = bubble->GetComponent<UiAnimation>();
    return !(anim && anim->IsPlaying("Hide"));
}

}  // namespace snackboard
