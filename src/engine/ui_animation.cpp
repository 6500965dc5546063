// UiAnimation states: built at play time; cut short, they put back the pose they began at.
#include "engine/ui_animation.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "engine/world.h"

namespace snackboard {

namespace {
constexpr float kShakeDegrees = 12;
constexpr float kShakeStep = 0.06f;
constexpr float kPopupSeconds = 0.3f;
constexpr float kHideSeconds = 0.25f;
}  // namespace

UiAnimation::UiAnimation() {
    SetState("Shake", BuildShake, kRotation);
    SetState("Popup", BuildPopup, kScale);
    SetState("Hide", BuildHide, kScale);
}

UiAnimation::UiAnimation(const UiAnimation& other) : Behaviour(other), states(other.states) {}

// A left-right wiggle of the rotation, fading out and ending at rest. Rotation only, so it does not
// fight a move of the same object.
TweenHandle UiAnimation::BuildShake(GameObject& owner, TweenManager& tweens) {
    float restAngle = owner.LocalRotation();
    Sequence shake = tweens.CreateSequence();
    const float swings[] = {1.0f, -1.0f, 0.66f, -0.66f, 0.33f, -0.33f, 0.0f};
    for (float swing : swings) {
        shake.Append(
            tweens.LocalRotate(&owner, restAngle + swing * kShakeDegrees, kShakeStep).SetEase(Ease::InOutSine));
    }
    return shake;
}

// Shows the object (a "Hide" leaves it inactive) and grows it from nothing with a little overshoot.
TweenHandle UiAnimation::BuildPopup(GameObject& owner, TweenManager& tweens) {
    owner.SetActive(true);
    owner.SetLocalScale({0, 0, 0});
    return tweens.Scale(&owner, Vec3::One(), kPopupSeconds).SetEase(Ease::OutBack);
}

TweenHandle UiAnimation::BuildHide(GameObject& owner, TweenManager& tweens) {
    return tweens.Scale(&owner, Vec3{0, 0, 0}, kHideSeconds)
        .SetEase(Ease::InBack)
        .OnComplete([object = Ref<GameObject>(&owner)] {
            if (object) object->SetActive(false);
        });
}

void UiAnimation::SetState(std::string name, Builder builder, unsigned channels) {
    if (!builder) {
        Log::Warning("UiAnimation: state \"{}\" has no builder; ignored", name);
        return;
    }
    states[std::move(name)] = State{std::move(builder), channels & kAllChannels};
}

bool UiAnimation::HasState(std::string_view name) const { return states.find(name) != states.end(); }

void UiAnimation::Play(std::string_view name) {
    GameObject* host = Owner();
    if (!host || !host->IsAlive() || !IsAlive()) return;
    auto it = states.find(name);
    if (it == states.end()) {
        Log::Warning("UiAnimation on {}: no state named \"{}\"", host->Name(), name);
        return;
    }
    Stop();
    rest = {host->LocalPosition(), host->LocalRotation(), host->LocalScale()};
    restChannels = it->second.channels;
    playing = it->first;
    running = it->second.build(*host, GetWorld().tweens);
    // A builder may make target-less tweens: they still end with this component.
    running.SetLink(this);
}

void UiAnimation::PlayIfNotPlaying(std::string_view name) {
    if (!IsPlaying(name)) Play(name);
}

bool UiAnimation::IsPlaying(std::string_view name) const { return IsPlaying() && playing == name; }

bool UiAnimation::IsPlaying() const { return running.IsActive(); }

void UiAnimation::Stop() {
    if (running.IsActive()) {
        running.Kill();
        Restore();
    }
    running = {};
    playing.clear();
    restChannels = 0;
}

void UiAnimation::Restore() {
    GameObject* host = Owner();
    if (!host || !host->IsAlive()) return;
    if (restChannels & kPosition) host->SetLocalPosition(rest.position);
    if (restChannels & kRotation) host->SetLocalRotation(rest.rotation);
    if (restChannels & kScale) host->SetLocalScale(rest.scale);
}

void UiAnimation::OnDestroy() { running.Kill(); }

}  // namespace snackboard
