// UiAnimation: named animation states of a UI object ("Shake", "Popup", "Hide"), built as tweens.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/tween_handle.h"

namespace snackboard {

class TweenManager;

class UiAnimation : public Behaviour<UiAnimation> {
public:
    // Builds the state's tween on the owner. Clones copy builders: capture nothing of a component.
    using Builder = std::function<TweenHandle(GameObject& owner, TweenManager& tweens)>;
    // The parts of the pose a state animates; only these are put back when it is cut short.
    enum Channel : unsigned { kPosition = 1, kRotation = 2, kScale = 4, kAllChannels = 7 };

    UiAnimation();                          // with the built-in "Shake", "Popup" and "Hide"
    UiAnimation(const UiAnimation& other);  // states only; what plays stays with the original

    // Adds or replaces a state.
    void SetState(std::string name, Builder builder, unsigned channels = kAllChannels);
    bool HasState(std::string_view name) const;

    // From the beginning: a running state is killed and its rest pose put back first.
    void Play(std::string_view name);
    void PlayIfNotPlaying(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    // Kills the running state and puts its rest pose back.
    void Stop();

    void OnDestroy() override;

    // The built-in states, usable by other objects' SetState too.
    static TweenHandle BuildShake(GameObject& owner, TweenManager& tweens);
    static TweenHandle BuildPopup(GameObject& owner, TweenManager& tweens);
    static TweenHandle BuildHide(GameObject& owner, TweenManager& tweens);

private:
    struct State {
        Builder build;
        unsigned channels = kAllChannels;
    };
    struct Pose {
        Vec3 position;
        float rotation = 0;
        Vec3 scale = Vec3::One();
    };
    void Restore();

    std::map<std::string, State, std::less<>> states;
    std::string playing;
    TweenHandle running;
    Pose rest;
    unsigned restChannels = 0;
};

}  // namespace snackboard
