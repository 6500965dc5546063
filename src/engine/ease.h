// Easing curves: progress t in 0..1 mapped to eased progress (the Back curves overshoot).
#pragma once

#include <cmath>
#include <numbers>

namespace snackboard {

enum class Ease { Linear, OutQuad, OutBack, InBack, InOutSine };

// Overshoot of the Back curves, the common tweening libraries' value.
inline constexpr float kBackOvershoot = 1.70158f;

// t is clamped to 0..1; the ends map exactly to 0 and 1. Written the way the common tweening
// libraries write them; inline, as every running tween asks each frame.
inline float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    constexpr float s = kBackOvershoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::InOutSine: return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
    }
    return t;
}

}  // namespace snackboard
