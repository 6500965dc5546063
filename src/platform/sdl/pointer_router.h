// PointerRouter: turns mouse and touch events into the engine's one primary pointer, in drawable pixels.
//
// Windows report mouse positions in window units, which on HiDPI screens are fewer than the
// drawable pixels the camera works in; the ratio scales them. Touches come normalised to the window.
// Only the first finger down drives the pointer until it lifts; a mouse press during a touch is
// ignored, and so is a touch during a mouse press.
#pragma once

#include <cstdint>

#include "engine/input.h"
#include "engine/math_types.h"

namespace snackboard {

class PointerRouter {
public:
    explicit PointerRouter(Input& source) : input(source) {}

    // Drawable pixels per window unit on each axis; a non-positive or non-finite ratio is ignored.
    void SetPixelRatio(Vec2 ratio);
    void SetDrawableSize(Vec2 size) { drawableSize = size; }

    // Primary button, window units.
    void MouseDown(Vec2 window);
    void MouseMove(Vec2 window);
    void MouseUp(Vec2 window);
    // Finger positions normalised to the window (0..1).
    void FingerDown(int64_t finger, Vec2 normalised);
    void FingerMove(int64_t finger, Vec2 normalised);
    void FingerUp(int64_t finger, Vec2 normalised);
    // Focus lost or app hidden: a held press ends where it was, so nothing stays stuck down.
    void Cancel();

    bool IsHeld() const { return holder != Holder::None; }

private:
    enum class Holder { None, Mouse, Finger };

    Vec2 FromWindow(Vec2 window) const { return {window.x * ratio.x, window.y * ratio.y}; }
    Vec2 FromNormalised(Vec2 n) const { return {n.x * drawableSize.x, n.y * drawableSize.y}; }

    Input& input;
    Vec2 ratio{1, 1};
    Vec2 drawableSize{1, 1};
    Holder holder = Holder::None;
    int64_t finger = 0;
    Vec2 last;
};

}  // namespace snackboard
