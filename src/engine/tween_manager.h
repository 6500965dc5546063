// Tweens: values animated over game time with eases, paths and sequences.
#pragma once

namespace snackboard {

class TweenManager {
public:
    // Advances every running tween; called by the world after the routines.
    void Advance(float deltaTime);
    void KillAll();
};

}  // namespace snackboard
