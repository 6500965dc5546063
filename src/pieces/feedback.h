// Feedback: the small answers the screen gives to a player's action: a "no" shake, a soft refusal
// sound, a blinking price.
#pragma once

#include "engine/math_types.h"
#include "engine/tween_handle.h"

namespace snackboard {

class GameObject;
class Text;

class Feedback {
public:
    static constexpr const char* kRefuseClip = "nope";
    static constexpr float kShakeSeconds = 0.36f;
    static constexpr float kBlinkSeconds = 0.6f;

    // A quick left-right shake of the object about where it rests, and the soft refusal sound on
    // the UI channel. Shaking again restarts from the rest pose.
    static void Refuse(GameObject* shake);
    static void Shake(GameObject* object);
    static void PlayRefuseSound();
    // Blinks the text between `flash` and its own colour three times and leaves it in the colour
    // it had; the returned tween may be killed early (the colour then stays where it was).
    static TweenHandle Blink(Text* text, Color flash);
};

}  // namespace snackboard
