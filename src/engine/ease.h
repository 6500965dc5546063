// Easing curves: progress t in 0..1 mapped to eased progress (the Back curves overshoot).
#pragma once

namespace snackboard {

enum class Ease { Linear, OutQuad, OutBack, InBack, InOutSine };

// Overshoot of the Back curves, the common tweening libraries' value.
inline constexpr float kBackOvershoot = 1.70158f;

// t is clamped to 0..1; the ends map exactly to 0 and 1.
float Evaluate(Ease ease, float t);

}  // namespace snackboard
