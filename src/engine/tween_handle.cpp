// TweenHandle forwarding to the tween it names, when that tween still exists.
#include "engine/tween_handle.h"

#include <exception>

#include "engine/log.h"
#include "engine/tween.h"

namespace snackboard {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    // lock() keeps the tween alive for the length of the call and gives null once its owners have
    // dropped it. The returned copy names the same tween, so a chain carries on either way.
    if (auto t = tween.lock()) t->SetEase(ease);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto t = tween.lock()) t->SetDelay(seconds);
    return *this;
}

TweenHandle TweenHandle::SetLink(const Object* owner) const {
    if (auto t = tween.lock()) t->SetLink(owner);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    // A finished tween can still exist until the manager sweeps its list, so the lock alone does
    // not show that it is running.
    if (auto t = tween.lock(); t && !t->IsFinished()) t->SetOnUpdate(std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (auto t = tween.lock(); t && !t->IsFinished()) t->SetOnComplete(std::move(callback));
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    auto t = tween.lock();
    if (!t) return;
    // Completing runs user callbacks, which may throw. The exception stops here, and Abandon marks
    // the tween killed because Kill was left before it could.
    try {
        t->Kill(complete);
    } catch (const std::exception& e) {
        Log::Error("tween stopped by an exception while completing: {}", e.what());
        t->Abandon();
    } catch (...) {
        Log::Error("tween stopped by an unknown exception while completing");
        t->Abandon();
    }
}

bool TweenHandle::IsActive() const {
    auto t = tween.lock();
    return t && t->IsActive();
}

float TweenHandle::Duration() const {
    auto t = tween.lock();
    return t ? t->Duration() : 0.0f;
}

}  // namespace snackboard
