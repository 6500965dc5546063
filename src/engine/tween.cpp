// Tween timing: delay, start values at the first update, then value, on-update, on-complete.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"

namespace snackboard {

namespace {
constexpr bool kAlwaysAlive = true;
const bool* Alive(const std::shared_ptr<bool>& life) { return life ? life.get() : &kAlwaysAlive; }
}  // namespace

Tween::Tween(float d, Driver drive, const Object* t, Ease defaultEase)
    : duration(std::isfinite(d) ? std::max(0.0f, d) : 0.0f),
      ease(defaultEase),
      driver(std::move(drive)),
      target(t),
      targetLife(t ? t->LifeToken() : nullptr),
      targetAlive(Alive(targetLife)),
      linkAlive(Alive(linkLife)) {}

bool Tween::IsActive() const {
    if (IsFinished() || !TargetsAlive()) return false;
    if (auto owner = parent.lock()) return owner->IsActive();
    return true;
}

void Tween::SetDelay(float seconds) {
    if (started || IsNested()) {
        Log::Warning("tween: delay set after the tween started or joined a sequence; ignored");
        return;
    }
    delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

void Tween::SetLink(const Object* owner) {
    link = owner;
    linkLife = owner ? owner->LifeToken() : nullptr;
    linkAlive = Alive(linkLife);
}

void Tween::SetOnUpdate(std::function<void()> callback) {
    onUpdate = std::move(callback);
    onUpdateReplaced = true;
}

void Tween::SetOnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    onCompleteReplaced = true;
}

// A callback may replace itself through its handle; keep the running one alive until it returns.
void Tween::Call(std::function<void()>& callback, bool& replaced) {
    if (!callback) return;
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    replaced = false;
    running();
    if (!replaced) callback = std::move(running);
}

bool Tween::Run(double t) {
    return RunWith(
        t, [this] { Begin(); }, [this](double at, float eased) { return Apply(at, eased); });
}

void Tween::Kill(bool complete) {
    if (IsFinished()) return;
    if (IsNested()) {
        Log::Warning("tween: a tween inside a sequence ends with its sequence; Kill ignored");
        return;
    }
    // From inside its own update a tween can only stop: it is already mid-way through its
    // callbacks.
    if (complete && !updating && TargetsAlive()) Goto(static_cast<double>(duration) + 1.0);
    if (!(state & kCompleted)) MarkKilled();
}

void Tween::Begin() {
    if (driver) driver(Phase::Begin, 0);
}

bool Tween::Apply(double, float eased) {
    if (driver) driver(Phase::Apply, eased);
    return true;
}

}  // namespace snackboard
