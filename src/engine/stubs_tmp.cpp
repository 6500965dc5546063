// Temporary bodies until input, physics and tweens land.
#include "engine/physics_2d.h"
#include "engine/tween_manager.h"

namespace snackboard {
void Physics2D::Step(float) {}
void TweenManager::Advance(float) {}
void TweenManager::KillAll() {}
}  // namespace snackboard
