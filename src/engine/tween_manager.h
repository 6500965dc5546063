// TweenManager: creates and advances the world's tweens (moves, scales, values, paths, sequences).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/math_types.h"
#include "engine/sequence.h"
#include "engine/tween_handle.h"

namespace snackboard {

class GameObject;
class Object;
class Tween;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every running tween; called by the world after the routines. Tweens made by
    // callbacks during it get their first update at the next call.
    void Advance(float deltaTime);
    // Ends every tween without callbacks.
    void KillAll();
    // Ends the free-standing tweens whose target or link is object; returns how many.
    int KillTweensOf(const Object* object, bool complete = false);
    size_t ActiveCount() const;

    // Transform tweens. Each ends silently once target is destroyed; the default ease is OutQuad.
    // A null or destroyed target logs a warning and gives an empty handle.
    TweenHandle Move(GameObject* target, Vec3 to, float duration);
    TweenHandle MoveX(GameObject* target, float x, float duration);
    TweenHandle MoveY(GameObject* target, float y, float duration);
    TweenHandle LocalMove(GameObject* target, Vec3 to, float duration);
    TweenHandle LocalMoveX(GameObject* target, float x, float duration);
    TweenHandle LocalMoveY(GameObject* target, float y, float duration);
    TweenHandle Scale(GameObject* target, Vec3 to, float duration);
    TweenHandle Scale(GameObject* target, float to, float duration);
    TweenHandle LocalRotate(GameObject* target, float degrees, float duration);
    // Catmull-Rom through the waypoints at constant speed (then eased). The current position goes
    // in front when it is not the first waypoint. resolution: arc-length subdivisions per segment.
    TweenHandle Path(GameObject* target, std::vector<Vec3> waypoints, float duration, int resolution = 10);
    TweenHandle LocalPath(GameObject* target, std::vector<Vec3> waypoints, float duration, int resolution = 10);

    // Values through a getter (read at the first update) and a setter. Without a target, tie them
    // to an owner with SetLink when the setter reaches into a scene object.
    TweenHandle FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    TweenHandle FloatFromTo(float from, float to, float duration, std::function<void(float)> setter);
    // Rounds to the nearest integer, halves to even as the common tweening library does.
    TweenHandle IntTo(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
    TweenHandle ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    // Alpha only; the other channels are left as they are at each update.
    TweenHandle Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);
    // Calls callback (as the tween's on-complete) once delay seconds have passed. Nothing is
    // applied on the frames in between, so a timer costs only its delay count.
    TweenHandle DelayedCall(float delay, std::function<void()> callback);

    Sequence CreateSequence();

private:
    TweenHandle Add(std::shared_ptr<Tween> tween);

    std::vector<std::shared_ptr<Tween>> tweens;
    bool advancing = false;
    uint64_t sweptAt = 0;  // Tween::Departures() at the last sweep
};

}  // namespace snackboard
