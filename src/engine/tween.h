// Tween: one animation held by the manager or a sequence; callers use a TweenHandle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ease.h"

namespace snackboard {

class Object;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class Phase { Begin, Apply };
    // Begin reads the start value (at the first update); Apply writes the value for eased progress.
    using Driver = std::function<void(Phase phase, float eased)>;

    // target (may be null) is the object the tween writes to; it dies with it, silently.
    Tween(float duration, Driver driver, const Object* target, Ease defaultEase = Ease::OutQuad);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    float Duration() const { return duration; }
    float Delay() const { return delay; }
    // Set when a sequence takes it, and kept: a child outlives its sequence only on its way out.
    bool IsNested() const { return (state & kNested) != 0; }
    bool HasStarted() const { return started; }
    bool IsFinished() const { return (state & (kKilled | kCompleted)) != 0; }
    // Neither finished nor inside a sequence: the manager steps it. One test of one byte, as the
    // manager asks it of every tween it holds each frame.
    bool IsFreeStanding() const { return (state & (kKilled | kCompleted | kNested)) == 0; }
    // Running or waiting to run: neither finished nor cut off by a destroyed target.
    bool IsActive() const;
    bool TargetsAlive() const { return *targetAlive && *linkAlive; }
    bool Concerns(const Object* object) const { return object && (object == target || object == link); }

    void SetEase(Ease e) { ease = e; }
    void SetDelay(float seconds);
    void SetLink(const Object* owner);
    void SetOnUpdate(std::function<void()> callback);
    void SetOnComplete(std::function<void()> callback);

    // One frame of a free-standing tween: counts the delay, then moves on by dt (not negative; the
    // manager clamps it once for all). Inline with Goto: the manager and every sequence call them
    // for each running tween each frame.
    void Step(double dt) {
        if (IsFinished()) return;
        if (!TargetsAlive()) {
            MarkKilled();
            return;
        }
        elapsed += dt;
        if (elapsed + kTimeEpsilon < delay) return;
        // Not below 0: a zero-length tween whose delay has run out ends now, whatever the rounding.
        Run(std::max(0.0, elapsed - delay));
    }
    // Moves to time t after the delay: reads start values the first time, applies the value, then
    // on-update and (once, at the end) on-complete. False once killed.
    bool Goto(double t) {
        if (state & kKilled) return false;
        if (state & kCompleted) return true;
        if (!TargetsAlive()) {
            MarkKilled();
            return false;
        }
        return Run(t);
    }
    // With complete, jumps to the end first (callbacks included), unless a target is gone.
    void Kill(bool complete);
    // Ends it without callbacks (a destroyed target, an exception, the world going away).
    void Abandon() { MarkKilled(); }
    // Moves each time a tween of this thread ends or joins a sequence: the manager sweeps its list
    // only when it has moved since its last sweep.
    static uint64_t Departures() { return departures; }

protected:
    friend class SequenceTween;
    // Frame times are sums of float deltas: 18 frames of 1/60 s must reach 0.3 s.
    static constexpr double kTimeEpsilon = 1e-6;

    virtual void Begin();
    // Applies eased progress at time t; false when a nested target died (the tween is then killed).
    virtual bool Apply(double t, float eased);
    // Goto for a tween known to be running with live targets (Step has just checked). A tween type
    // with its own begin and apply overrides it with RunWith, so a frame makes one call, not three.
    virtual bool Run(double t);
    template <typename BeginFn, typename ApplyFn>
    bool RunWith(double t, BeginFn begin, ApplyFn apply);

    void MarkKilled() {
        state |= kKilled;
        ++departures;
    }
    void MarkNested() {
        state |= kNested;
        ++departures;
    }

    float duration;
    float delay = 0;
    Ease ease;
    std::weak_ptr<Tween> parent;

private:
    // Set while the tween updates, cleared however the update ends.
    struct UpdatingFlag {
        bool& flag;
        explicit UpdatingFlag(bool& f) : flag(f) { flag = true; }
        ~UpdatingFlag() { flag = false; }
    };
    void Call(std::function<void()>& callback, bool& replaced);

    Driver driver;
    const Object* target;
    std::shared_ptr<bool> targetLife;
    const Object* link = nullptr;
    std::shared_ptr<bool> linkLife;
    // What the life tokens hold, or a true that never changes where there is none: every update
    // asks both, so neither is tested for null first.
    const bool* targetAlive;
    const bool* linkAlive;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool onUpdateReplaced = false;
    bool onCompleteReplaced = false;
    double elapsed = 0;
    enum : uint8_t { kKilled = 1, kCompleted = 2, kNested = 4 };
    bool started = false;
    bool updating = false;
    uint8_t state = 0;
    static inline thread_local uint64_t departures = 0;
};

template <typename BeginFn, typename ApplyFn>
bool Tween::RunWith(double t, BeginFn begin, ApplyFn apply) {
    UpdatingFlag guard(updating);
    if (!started) {
        started = true;
        begin();
    }
    bool atEnd = t + kTimeEpsilon >= duration;
    double at = atEnd ? duration : std::max(0.0, t);
    float eased = atEnd ? 1.0f : Evaluate(ease, static_cast<float>(at / duration));
    if (!apply(at, eased) || (state & kKilled) || !TargetsAlive()) {
        MarkKilled();
        return false;
    }
    // Without an on-update nothing ran since the check above.
    if (onUpdate) {
        Call(onUpdate, onUpdateReplaced);
        if ((state & kKilled) || !TargetsAlive()) {
            MarkKilled();
            return false;
        }
    }
    if (atEnd) {
        state |= kCompleted;
        ++departures;
        Call(onComplete, onCompleteReplaced);
    }
    return true;
}

}  // namespace snackboard
