// Feedback: the "no" shake is a UI animation state of its own, so a shake cut short puts the pose back.
#include "pieces/feedback.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/text.h"
#include "engine/tween_manager.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"

namespace snackboard {

namespace {

// Shake() registers and plays the animation under this one name, so the two uses cannot drift
// apart.
constexpr const char* kShakeState = "Refuse";
constexpr float kShakeReach = 0.16f;  // world units; a head shake, not a jolt

// The rest position is read once, when the sequence is built, and each swing is an absolute target
// measured from it, so rounding in one swing does not carry into the next.
TweenHandle BuildRefuseShake(GameObject& owner, TweenManager& tweens) {
    const Vec3 rest = owner.LocalPosition();
    Sequence shake = tweens.CreateSequence();
    // Shares of kShakeReach: the targets are 0.16, -0.16, 0.112, -0.112, 0.056 and 0 beside the
    // rest position. The closing 0 brings the object home, so keep it last. Six swings in 0.36 s
    // make 0.06 s a step.
    const float swings[] = {1.0f, -1.0f, 0.7f, -0.7f, 0.35f, 0.0f};
    const float step = Feedback::kShakeSeconds / static_cast<float>(std::size(swings));
    for (float swing : swings) {
        shake.Append(tweens.LocalMove(&owner, rest + Vec3{swing * kShakeReach, 0, 0}, step).SetEase(Ease::InOutSine));
    }
    return shake;
}

}  // namespace

void Feedback::Refuse(GameObject* shake) {
    Shake(shake);
    PlayRefuseSound();
}

void Feedback::Shake(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    auto* anim = object->GetComponent<UiAnimation>();
    if (!anim) anim = object->AddComponent<UiAnimation>();
    // The state is registered once per object; later shakes find it and just play it.
    if (!anim->HasState(kShakeState)) anim->SetState(kShakeState, BuildRefuseShake, UiAnimation::kPosition);
    anim->Play(kShakeState);
}

void Feedback::PlayRefuseSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI(kRefuseClip);
}

TweenHandle Feedback::Blink(Text* text, Color flash) {
    if (!text) return {};
    World& world = text->GetWorld();
    // The colour to return to is the one showing at the moment of the call.
    const Color own = text->color;
    Ref<Text> label(text);
    auto set = [label](Color c) {
        if (label) label->color = c;
    };
    auto get = [label]() { return label ? label->color : Color::White(); };
    Sequence blink = world.tweens.CreateSequence();
    // One blink takes two halves of 0.1 s: 0.04 s to the flash colour, 0.06 s held there, 0.1 s
    // back. Three of them fill the 0.6 s.
    const float half = kBlinkSeconds / 6;
    for (int i = 0; i < 3; ++i) {
        blink.Append(world.tweens.ColorTo(get, set, flash, half * 0.4f));
        blink.AppendInterval(half * 0.6f);
        blink.Append(world.tweens.ColorTo(get, set, own, half));
    }
    blink.SetLink(text);
    return blink;
}

}  // namespace snackboard
