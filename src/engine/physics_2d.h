// 2D physics: box areas on named layers, kinematic bodies, point queries and contacts.
#pragma once

namespace snackboard {

class Physics2D {
public:
    // One physics step, run right after the fixed-step callbacks.
    void Step(float fixedDelta);
};

}  // namespace snackboard
