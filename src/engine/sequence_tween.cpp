// Sequence timeline: items sorted by start time, each driven at the sequence's position.
#include "engine/sequence_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace snackboard {

namespace {
double SafeTime(double seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Warning("sequence: {} time {} is not a time; 0 used", what, seconds);
    return 0;
}
}  // namespace

SequenceTween::SequenceTween() : Tween(0, nullptr, nullptr, Ease::Linear) {}

// The adders share this gate. A parent reads a nested sequence's duration when adding it, so
// growing that sequence later would leave the parent's end wrong.
bool SequenceTween::Editable(const char* what) const {
    if (HasStarted() || IsFinished() || IsNested()) {
        Log::Warning("sequence: {} ignored, the sequence has started or is inside another", what);
        return false;
    }
    return true;
}

void SequenceTween::Place(Item item) {
    // upper_bound puts an item after those with an equal time: with starts 0, 1, 1 a new item at 1
    // goes last. Apply relies on this order to run ties as added and to stop early.
    auto later =
        std::upper_bound(items.begin(), items.end(), item.at, [](double at, const Item& i) { return at < i.at; });
    lastInsert = item.at;
    items.insert(later, std::move(item));
}

void SequenceTween::Add(double at, const std::shared_ptr<Tween>& child) {
    if (!Editable("adding a tween")) return;
    if (!child) {
        Log::Warning("sequence: the tween to add is gone; ignored");
        return;
    }
    if (child->IsNested() || child->HasStarted() || child->IsFinished()) {
        Log::Warning("sequence: a tween that started, ended or sits in a sequence cannot be added");
        return;
    }
    if (child.get() == this) {
        Log::Warning("sequence: a sequence cannot contain itself");
        return;
    }
    // The child's delay moves into its start time and is then zeroed, or it would be waited twice.
    // Insert at 2 with delay 0.5 and duration 1: it starts at 2.5 and the sequence reaches at
    // least 3.5.
    at = SafeTime(at, "insert") + child->Delay();
    child->delay = 0;
    child->parent = weak_from_this();
    child->MarkNested();
    duration = static_cast<float>(std::max<double>(duration, at + child->Duration()));
    Place({at, child, nullptr, false});
}

void SequenceTween::AddCallback(double at, std::function<void()> callback) {
    if (!Editable("adding a callback")) return;
    at = SafeTime(at, "callback");
    duration = static_cast<float>(std::max<double>(duration, at));
    Place({at, nullptr, std::move(callback), false});
}

void SequenceTween::AddInterval(double seconds) {
    if (!Editable("adding an interval")) return;
    // A pause stores no item. With duration 3, an interval of 2 sets lastInsert to 3 and duration
    // to 5, so a join lands at the start of the pause.
    lastInsert = duration;
    duration = static_cast<float>(duration + SafeTime(seconds, "interval"));
}

// A sequence begins nothing of its own; its update goes straight to its items.
bool SequenceTween::Run(double t) {
    return RunWith(
        t, [] {}, [this](double at, float eased) { return SequenceTween::Apply(at, eased); });
}

bool SequenceTween::Apply(double t, float eased) {
    // Clamped eases are monotonic, so the position only moves forward.
    double position = ease == Ease::Linear ? t : duration * std::clamp(eased, 0.0f, 1.0f);
    // At the end everything left finishes, whatever float rounding did to the item times.
    if (t >= duration) position = HUGE_VAL;
    for (Item& item : items) {
        if (item.done) continue;
        // Items are sorted, so nothing after the first one still ahead can be due.
        if (position + kTimeEpsilon < item.at) break;
        if (!item.tween) {
            // Marked before the call, so a callback that drives the sequence again cannot run it
            // twice.
            item.done = true;
            if (item.callback) item.callback();
            if (IsFinished()) return true;  // the callback ended the sequence
            continue;
        }
        // Children take time counted from their own start: position 2.5 for an item at 2 gives
        // 0.5. An unfinished child is driven again by the next Apply.
        if (!item.tween->Goto(position - item.at)) return false;
        if (IsFinished()) return true;
        if (item.tween->IsFinished()) item.done = true;
    }
    return true;
}

}  // namespace snackboard
