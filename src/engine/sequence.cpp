// Sequence handle operations on its timeline.
#include "engine/sequence.h"

#include "engine/sequence_tween.h"

namespace snackboard {

// Passes each chained call on a handle to the timeline behind it, found by locking a weak pointer
// anew. Once that timeline is gone a call does nothing, yet it still returns a copy of the handle,
// so a chain can go on.
std::shared_ptr<SequenceTween> Sequence::Timeline() const {
    // Only the tween manager makes Sequence handles, always over a SequenceTween.
    return std::static_pointer_cast<SequenceTween>(tween.lock());
}

Sequence Sequence::Append(const TweenHandle& t) const {
    if (auto s = Timeline()) s->Add(s->End(), t.Lock());
    return *this;
}

Sequence Sequence::Join(const TweenHandle& t) const {
    // With tweens of 1 and 2 seconds appended, the last insert is 1, so a tween joined now also
    // starts at 1.
    if (auto s = Timeline()) s->Add(s->LastInsert(), t.Lock());
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const TweenHandle& t) const {
    if (auto s = Timeline()) s->Add(atSeconds, t.Lock());
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto s = Timeline()) s->AddInterval(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (auto s = Timeline()) s->AddCallback(s->End(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (auto s = Timeline()) s->AddCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace snackboard
