// Sequence: a timeline of tweens; Append goes at the end, Join beside the last added.
#pragma once

#include <functional>

#include "engine/tween_handle.h"

namespace snackboard {

class SequenceTween;

class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<Tween> t) : TweenHandle(std::move(t)) {}

    // A tween added to a sequence is driven by it alone; build the sequence before its first
    // update. Kill(true) on a sequence runs what is left of it at once, calls included.
    Sequence Append(const TweenHandle& tween) const;
    Sequence Join(const TweenHandle& tween) const;
    Sequence Insert(float atSeconds, const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

private:
    std::shared_ptr<SequenceTween> Timeline() const;
};

}  // namespace snackboard
