// Easing formulas, written the way the common tweening libraries write them.
#include "engine/ease.h"

#include <cmath>
#include <numbers>

namespace snackboard {

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    constexpr float s = kBackOvershoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::InOutSine:
            return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
    }
    return t;
}

}  // namespace snackboard
