// Mouse and first-finger routing into Input's queue.
#include "platform/sdl/pointer_router.h"

#include <cmath>

namespace snackboard {

void PointerRouter::SetPixelRatio(Vec2 r) {
    // A rejected ratio leaves the last good one in force (1:1 at first), so a zero or NaN can't
    // throw every later mouse position off.
    if (std::isfinite(r.x) && std::isfinite(r.y) && r.x > 0 && r.y > 0) ratio = r;
}

void PointerRouter::MouseDown(Vec2 window) {
    if (holder != Holder::None) return;
    holder = Holder::Mouse;
    last = FromWindow(window);
    input.QueueDown(last);
}

void PointerRouter::MouseMove(Vec2 window) {
    // Moves also pass while nothing is held, so the queue gets hover positions; only a finger that
    // holds the pointer shuts the mouse out.
    if (holder == Holder::Finger) return;
    last = FromWindow(window);
    input.QueueMove(last);
}

void PointerRouter::MouseUp(Vec2 window) {
    if (holder != Holder::Mouse) return;
    holder = Holder::None;
    last = FromWindow(window);
    input.QueueUp(last);
}

void PointerRouter::FingerDown(int64_t id, Vec2 normalised) {
    if (holder != Holder::None) return;
    holder = Holder::Finger;
    finger = id;
    last = FromNormalised(normalised);
    input.QueueDown(last);
}

void PointerRouter::FingerMove(int64_t id, Vec2 normalised) {
    if (holder != Holder::Finger || id != finger) return;
    last = FromNormalised(normalised);
    input.QueueMove(last);
}

void PointerRouter::FingerUp(int64_t id, Vec2 normalised) {
    if (holder != Holder::Finger || id != finger) return;
    holder = Holder::None;
    last = FromNormalised(normalised);
    input.QueueUp(last);
}

// Uses the stored position, already in drawable pixels. The real release that may follow finds no
// holder and is dropped, so each queued press gets one release.
void PointerRouter::Cancel() {
    if (holder == Holder::None) return;
    holder = Holder::None;
    input.QueueUp(last);
}

}  // namespace snackboard
