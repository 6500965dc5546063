// TweenHandle: a safe reference to a tween; every call is a no-op once it has ended.
#pragma once

#include <functional>
#include <memory>

#include "engine/ease.h"

namespace snackboard {

class Object;
class Tween;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> t) : tween(std::move(t)) {}

    // Chainable settings; set them right after creation (before the first frame's update).
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    // Ties the tween to another object's life too: it ends silently when owner is destroyed.
    TweenHandle SetLink(const Object* owner) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;
    TweenHandle OnComplete(std::function<void()> callback) const;

    // With complete, jumps to the end value and fires on-update and on-complete first.
    void Kill(bool complete = false) const;
    bool IsActive() const;
    float Duration() const;

    std::shared_ptr<Tween> Lock() const { return tween.lock(); }

protected:
    std::weak_ptr<Tween> tween;
};

}  // namespace snackboard
