// Tween factories and the per-frame advance, safe against callbacks that make or end tweens.
#include "engine/tween_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "engine/catmull_rom_path.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sequence_tween.h"
#include "engine/tween.h"

namespace snackboard {

namespace {

using Phase = Tween::Phase;

// Bit flags for the components a driver may write. kXYZ is the union of the other three (1 | 2 | 4
// = 7), and Vec3Driver tests for it to take the path that writes the whole vector.
enum Axes : unsigned { kX = 1, kY = 2, kZ = 4, kXYZ = 7 };

using Vec3Get = Vec3 (GameObject::*)() const;
using Vec3Set = void (GameObject::*)(Vec3);

// The end value is written exactly, not as from + (to - from) * 1.
float Mix(float from, float to, float eased) { return eased == 1.0f ? to : from + (to - from) * eased; }
// eased may pass 1 with an overshooting ease and is not clamped here: from 2 to 4 at 1.1 gives
// 4.2. RunWith hands over exactly 1.0f at the end, so the equality test is dependable.
Vec3 Mix(Vec3 from, Vec3 to, float eased) { return eased == 1.0f ? to : from + (to - from) * eased; }

// Unity-style vector equality: closer than 1e-5.
bool SamePoint(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    // Compares squares to spare the root: 1e-5 squared is 1e-10.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// Checked once, when the tween is made. The drivers look the object up again at each update, as it
// may be destroyed later.
bool UsableTarget(const char* what, const GameObject* target) {
    if (target && target->IsAlive()) return true;
    Log::Warning("tween {}: the target object is missing or destroyed; nothing animated", what);
    return false;
}

// NaN, infinite and negative durations become 0. Such a tween reaches its end value at its first
// update, and RunWith never divides by the 0 because it is already at the end.
float CheckedDuration(const char* what, float duration) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Warning("tween {}: duration {} is not a time; 0 used", what, duration);
    return 0;
}

// A tween that holds its driver lambda in place: each frame calls it directly, where a
// std::function would add a call through a pointer and a heap block of its own.
template <typename Drive>
class DrivenTween final : public Tween {
public:
    // The base gets no driver of its own, so the overrides below are what makes this tween write
    // anything.
    DrivenTween(float seconds, Drive d, const Object* of) : Tween(seconds, nullptr, of), drive(std::move(d)) {}

protected:
    // Run repeats the work of Begin and Apply in its lambdas instead of calling them, so a change
    // to one side must be made to the other.
    void Begin() override { drive(Phase::Begin, 0); }
    bool Apply(double, float eased) override {
        drive(Phase::Apply, eased);
        return true;
    }
    bool Run(double t) override {
        return RunWith(
            t, [this] { drive(Phase::Begin, 0); },
            [this](double, float eased) {
                drive(Phase::Apply, eased);
                return true;
            });
    }

private:
    // Holds the start value between Begin and Apply, so it is state of this one tween and changes
    // at the first update.
    Drive drive;
};

// The ease stays at Tween's default, OutQuad, until the caller sets another. target only ties the
// tween to an object's life and lets KillTweensOf find it; it may be null.
template <typename Drive>
std::shared_ptr<Tween> MakeTween(float duration, Drive drive, const Object* target) {
    return std::make_shared<DrivenTween<Drive>>(duration, std::move(drive), target);
}

// The accessors are template arguments, so each frame calls them directly (the local ones inline).
template <Vec3Get get, Vec3Set set>
auto Vec3Driver(GameObject* target, Vec3 to, unsigned axes) {
    // from is filled at the first update, not here: a tween waiting behind a delay starts from
    // wherever the object is once the delay has run out.
    return [obj = Ref<GameObject>(target), to, axes, from = Vec3{}](Phase phase, float eased) mutable {
        GameObject* o = obj.Get();
        if (!o) return;
        if (phase == Phase::Begin) {
            from = (o->*get)();
            return;
        }
        // Mixes all three components, even those left out, whose entries in `to` are mere fillers.
        // MoveX to 5 from (1, 2, 0) at eased 0.5 gives (3, 1, 0), but only the 3 is used and y
        // stays 2.
        Vec3 value = Mix(from, to, eased);
        if (axes == kXYZ) {
            (o->*set)(value);
            return;
        }
        // Axes left out keep whatever they hold now, so other tweens on them are not undone.
        Vec3 now = (o->*get)();
        if (axes & kX) now.x = value.x;
        if (axes & kY) now.y = value.y;
        if (axes & kZ) now.z = value.z;
        (o->*set)(now);
    };
}
auto WorldMoveDriver(GameObject* target, Vec3 to, unsigned axes) {
    return Vec3Driver<&GameObject::Position, &GameObject::SetPosition>(target, to, axes);
}
auto LocalMoveDriver(GameObject* target, Vec3 to, unsigned axes) {
    return Vec3Driver<&GameObject::LocalPosition, &GameObject::SetLocalPosition>(target, to, axes);
}
auto ScaleDriver(GameObject* target, Vec3 to, unsigned axes) {
    return Vec3Driver<&GameObject::LocalScale, &GameObject::SetLocalScale>(target, to, axes);
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// The list owns the tween and the handle only watches it. The handle is made first because the
// move leaves `tween` empty.
TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    TweenHandle handle(tween);
    tweens.push_back(std::move(tween));
    return handle;
}

void TweenManager::Advance(float deltaTime) {
    // A nested advance would step tweens that are in the middle of their own update, and would
    // sweep the list under the outer loop.
    if (advancing) {
        Log::Warning("tween advance called from inside a tween callback; ignored");
        return;
    }
    advancing = true;
    // A bad or negative frame time counts as 0. Tweens are still stepped, so one without a delay
    // still reads its start value; Step relies on dt not being negative.
    double dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0f;
    // Fixed before the loop: a tween added by a callback lands behind this count and gets its
    // first step in the next advance.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Tweens leave the list only after this loop (a callback that kills everything only
        // abandons them), so the tween outlives its step even if a callback moves the list.
        Tween* tween = tweens[i].get();
        // Tweens in a sequence are moved by that sequence; stepping them here too would run them
        // twice. Ended ones just wait for the sweep.
        if (!tween->IsFreeStanding()) continue;
        // Getters, setters and callbacks run inside Step. An exception ends only its own tween and
        // the rest still move; if it escaped, `advancing` would stay true and later advances would
        // be ignored.
        try {
            tween->Step(dt);
        } catch (const std::exception& e) {
            Log::Error("tween stopped by an exception: {}", e.what());
            tween->Abandon();
        } catch (...) {
            Log::Error("tween stopped by an unknown exception");
            tween->Abandon();
        }
    }
    // Must come before the early return below, or the next frame would be refused as a nested
    // call.
    advancing = false;
    // Nothing ended or joined a sequence since the last sweep: nothing to take out.
    if (Tween::Departures() == sweptAt) return;
    // Noted before the erase, so that a departure caused by destroying a tween still triggers the
    // next sweep. The counter is shared by all managers on the thread; a move made by another one
    // costs only a needless sweep.
    sweptAt = Tween::Departures();
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return !t->IsFreeStanding(); });
}

// Ends everything without callbacks. During an advance the tweens are only marked, since the loop
// there still indexes the list; the marks move the departure counter, so the sweep after the loop
// removes them.
void TweenManager::KillAll() {
    for (auto& t : tweens) t->Abandon();
    if (!advancing) tweens.clear();
}

// Ends the free-standing tweens that write to the object or are linked to it. Those inside a
// sequence are passed over, as they end with it.
int TweenManager::KillTweensOf(const Object* object, bool complete) {
    if (!object) return 0;
    std::vector<std::shared_ptr<Tween>> matching;
    for (auto& t : tweens) {
        if (!t->IsNested() && !t->IsFinished() && t->Concerns(object)) matching.push_back(t);
    }
    // Kept apart from the search because completing a tween runs callbacks, which may add tweens
    // and move the list. The shared pointers keep the matches alive meanwhile. The result counts
    // the matches, even if an earlier callback ended a later one.
    for (auto& t : matching) TweenHandle(t).Kill(complete);
    return static_cast<int>(matching.size());
}

// The list's size would not do: it keeps ended tweens until the next sweep. A tween still waiting
// for its delay counts as active.
size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->IsNested() && t->IsActive(); }));
}

TweenHandle TweenManager::Move(GameObject* target, Vec3 to, float duration) {
    if (!UsableTarget("Move", target)) return {};
    // The target goes in twice: the driver writes to it, and the tween watches its life and
    // answers for it in KillTweensOf.
    return Add(MakeTween(CheckedDuration("Move", duration), WorldMoveDriver(target, to, kXYZ), target));
}

TweenHandle TweenManager::MoveX(GameObject* target, float x, float duration) {
    if (!UsableTarget("MoveX", target)) return {};
    return Add(MakeTween(CheckedDuration("MoveX", duration), WorldMoveDriver(target, {x, 0, 0}, kX), target));
}

TweenHandle TweenManager::MoveY(GameObject* target, float y, float duration) {
    if (!UsableTarget("MoveY", target)) return {};
    return Add(MakeTween(CheckedDuration("MoveY", duration), WorldMoveDriver(target, {0, y, 0}, kY), target));
}

TweenHandle TweenManager::LocalMove(GameObject* target, Vec3 to, float duration) {
    if (!UsableTarget("LocalMove", target)) return {};
    return Add(MakeTween(CheckedDuration("LocalMove", duration), LocalMoveDriver(target, to, kXYZ), target));
}

TweenHandle TweenManager::LocalMoveX(GameObject* target, float x, float duration) {
    if (!UsableTarget("LocalMoveX", target)) return {};
    return Add(MakeTween(CheckedDuration("LocalMoveX", duration), LocalMoveDriver(target, {x, 0, 0}, kX), target));
}

TweenHandle TweenManager::LocalMoveY(GameObject* target, float y, float duration) {
    if (!UsableTarget("LocalMoveY", target)) return {};
    return Add(MakeTween(CheckedDuration("LocalMoveY", duration), LocalMoveDriver(target, {0, y, 0}, kY), target));
}

TweenHandle TweenManager::Scale(GameObject* target, Vec3 to, float duration) {
    if (!UsableTarget("Scale", target)) return {};
    return Add(MakeTween(CheckedDuration("Scale", duration), ScaleDriver(target, to, kXYZ), target));
}

TweenHandle TweenManager::Scale(GameObject* target, float to, float duration) {
    // Drives z as well as x and y. The target and duration checks are left to the other overload,
    // so a warning appears once.
    return Scale(target, Vec3{to, to, to}, duration);
}

TweenHandle TweenManager::LocalRotate(GameObject* target, float degrees, float duration) {
    if (!UsableTarget("LocalRotate", target)) return {};
    auto driver = [obj = Ref<GameObject>(target), degrees, from = 0.0f](Phase phase, float eased) mutable {
        GameObject* o = obj.Get();
        if (!o) return;
        if (phase == Phase::Begin) {
            from = o->LocalRotation();
            return;
        }
        // Mixes the plain numbers and does not look for the shorter way round: from 350 to 10
        // passes 180 at eased 0.5.
        o->SetLocalRotation(Mix(from, degrees, eased));
    };
    return Add(MakeTween(CheckedDuration("LocalRotate", duration), std::move(driver), target));
}

namespace {
auto PathDriver(GameObject* target, std::vector<Vec3> waypoints, int resolution, bool local) {
    return [obj = Ref<GameObject>(target), points = std::move(waypoints), resolution, local, path = CatmullRomPath{}](
               Phase phase, float eased) mutable {
        GameObject* o = obj.Get();
        if (!o) return;
        if (phase == Phase::Begin) {
            Vec3 here = local ? o->LocalPosition() : o->Position();
            // The path must start where the object is, or it would jump. The position is put in
            // front unless the first waypoint is already there, which would double the point. With
            // no waypoints the path is that one position.
            if (points.empty() || !SamePoint(points.front(), here)) points.insert(points.begin(), here);
            // Begin runs once per tween, so the waypoints can be given away to the path.
            path = CatmullRomPath(std::move(points), resolution);
            points.clear();
            return;
        }
        Vec3 p = path.PointAt(eased);
        if (local) {
            o->SetLocalPosition(p);
        } else {
            o->SetPosition(p);
        }
    };
}
}  // namespace

TweenHandle TweenManager::Path(GameObject* target, std::vector<Vec3> waypoints, float duration, int resolution) {
    if (!UsableTarget("Path", target)) return {};
    // Only a warning: the tween is still made, so its duration passes and its callbacks fire.
    if (waypoints.empty()) Log::Warning("tween Path on {}: no waypoints; it stays in place", target->Name());
    if (resolution < 1) {
        Log::Warning("tween Path on {}: resolution {} below 1; 1 used", target->Name(), resolution);
        resolution = 1;
    }
    return Add(MakeTween(CheckedDuration("Path", duration), PathDriver(target, std::move(waypoints), resolution, false),
                         target));
}

TweenHandle TweenManager::LocalPath(GameObject* target, std::vector<Vec3> waypoints, float duration, int resolution) {
    if (!UsableTarget("LocalPath", target)) return {};
    if (waypoints.empty()) Log::Warning("tween LocalPath on {}: no waypoints; it stays in place", target->Name());
    if (resolution < 1) {
        Log::Warning("tween LocalPath on {}: resolution {} below 1; 1 used", target->Name(), resolution);
        resolution = 1;
    }
    return Add(MakeTween(CheckedDuration("LocalPath", duration),
                         PathDriver(target, std::move(waypoints), resolution, true), target));
}

TweenHandle TweenManager::FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                                  float duration) {
    if (!getter || !setter) {
        Log::Warning("tween FloatTo: getter or setter missing; nothing animated");
        return {};
    }
    auto driver = [getter = std::move(getter), setter = std::move(setter), to, from = 0.0f](Phase phase,
                                                                                            float eased) mutable {
        if (phase == Phase::Begin) {
            from = getter();
            return;
        }
        setter(Mix(from, to, eased));
    };
    // No target object here, nor in the other getter and setter tweens below. KillTweensOf finds
    // them only after SetLink, and without a link whatever the functions capture must outlive the
    // tween.
    return Add(MakeTween(CheckedDuration("FloatTo", duration), std::move(driver), nullptr));
}

TweenHandle TweenManager::FloatFromTo(float from, float to, float duration, std::function<void(float)> setter) {
    auto driver = [setter = std::move(setter), from, to](Phase phase, float eased) {
        // The start is given, so Begin has nothing to read. A missing setter is tolerated: the
        // tween then only passes time and fires its callbacks.
        if (phase == Phase::Apply && setter) setter(Mix(from, to, eased));
    };
    return Add(MakeTween(CheckedDuration("FloatFromTo", duration), std::move(driver), nullptr));
}

TweenHandle TweenManager::IntTo(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
    if (!getter || !setter) {
        Log::Warning("tween IntTo: getter or setter missing; nothing animated");
        return {};
    }
    auto driver = [getter = std::move(getter), setter = std::move(setter), to, from = 0](Phase phase,
                                                                                         float eased) mutable {
        if (phase == Phase::Begin) {
            from = getter();
            return;
        }
        // Worked in double because to - from may overflow an int and a float cannot hold every
        // large int. Halves go to the even number in the default rounding mode: 0 to 10 at 0.25 is
        // 2.5, written as 2.
        double value = std::nearbyint(from + (static_cast<double>(to) - from) * static_cast<double>(eased));
        // The Back eases overshoot; an amount near the int limits must not wrap.
        value = std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        setter(eased == 1.0f ? to : static_cast<int>(value));
    };
    return Add(MakeTween(CheckedDuration("IntTo", duration), std::move(driver), nullptr));
}

TweenHandle TweenManager::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                                  float duration) {
    if (!getter || !setter) {
        Log::Warning("tween ColorTo: getter or setter missing; nothing animated");
        return {};
    }
    auto driver = [getter = std::move(getter), setter = std::move(setter), to, from = Color{}](Phase phase,
                                                                                               float eased) mutable {
        if (phase == Phase::Begin) {
            from = getter();
            return;
        }
        // Writes the whole colour, alpha included, so it overrides a Fade stepped earlier in the
        // same frame.
        setter(eased == 1.0f ? to : Lerp(from, to, eased));
    };
    return Add(MakeTween(CheckedDuration("ColorTo", duration), std::move(driver), nullptr));
}

TweenHandle TweenManager::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                               float duration) {
    if (!getter || !setter) {
        Log::Warning("tween Fade: getter or setter missing; nothing animated");
        return {};
    }
    auto driver = [getter = std::move(getter), setter = std::move(setter), alpha, from = 0.0f](Phase phase,
                                                                                               float eased) mutable {
        if (phase == Phase::Begin) {
            from = getter().a;
            return;
        }
        // Read again at each update, so that changes others make to the rest of the colour
        // survive; only alpha is replaced.
        Color now = getter();
        now.a = Mix(from, alpha, eased);
        setter(now);
    };
    return Add(MakeTween(CheckedDuration("Fade", duration), std::move(driver), nullptr));
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> callback) {
    // A zero-length tween behind its delay: it reaches its end on the frame the delay runs out,
    // the frame a tween as long as the delay would end on.
    auto tween = MakeTween(
        0, [](Phase, float) {}, nullptr);
    // A bad delay becomes 0, and the callback then runs in the next advance, not inside this call.
    tween->SetDelay(CheckedDuration("DelayedCall", delay));
    // The callback sits in the on-complete slot: setting another on-complete replaces it, a plain
    // Kill drops it, and a completing Kill runs it at once, whatever delay is left.
    tween->SetOnComplete(std::move(callback));
    return Add(std::move(tween));
}

// Goes round Add because the caller needs a Sequence, not a TweenHandle. The list is the owner
// here too, and the sequence is stepped like any free-standing tween.
Sequence TweenManager::CreateSequence() {
    auto sequence = std::make_shared<SequenceTween>();
    std::weak_ptr<Tween> weak = sequence;
    tweens.push_back(std::move(sequence));
    return Sequence(std::move(weak));
}

}  // namespace snackboard
