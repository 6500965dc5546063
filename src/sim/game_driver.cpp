// The simulator's taps and drags at script targets.
#include "sim/game_driver.h"

#include <cmath>
#include <utility>

#include "engine/world.h"

namespace snackboard {

// Turns target names into points on screen and sends presses and drags there, looking each name up
// afresh because targets move between frames.
GameDriver::GameDriver(World& target, GameRoot& game, std::function<void()> step)
    : world(target), root(game), gestures(step ? ScriptGestures(target, std::move(step)) : ScriptGestures(target)) {
    InstallScriptHooks(hooks);
}

void GameDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void GameDriver::Seconds(double seconds) {
    // Rounds to whole frames: at a target rate of 60, 0.8 s is 48 frames, and less than half a
    // frame runs none.
    Frames(static_cast<int>(std::llround(seconds * world.time.targetFrameRate)));
}

std::optional<Vec2> GameDriver::Target(const std::string& text) const {
    return hooks.Resolve({world, root}, text).point;
}

bool GameDriver::Tap(const std::string& target) {
    std::optional<Vec2> at = Target(target);
    // A press that is refused gets no release.
    if (!at || !gestures.Pointer(PointerEventType::Down, *at)) return false;
    gestures.Pointer(PointerEventType::Up, *at);
    return true;
}

bool GameDriver::Drag(const std::string& from, const std::string& to) {
    std::optional<Vec2> a = Target(from);
    std::optional<Vec2> b = Target(to);
    return a && b && gestures.Drag(*a, *b);
}

}  // namespace snackboard
