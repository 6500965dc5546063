// RectTransform geometry: the pivot-anchored world box and guarded size changes.
#include "engine/rect_transform.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"

namespace snackboard {

namespace {

// Rejects only NaN and the infinities; zero and negative sizes pass, and WorldRect copes with
// them.
bool Usable(float v, const GameObject* owner, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Warning("RectTransform on {}: {} {} ignored", owner ? owner->Name() : "(none)", what, v);
    return false;
}

}  // namespace

void RectTransform::SetWidth(float width) {
    if (Usable(width, Owner(), "width")) size.x = width;
}

void RectTransform::SetHeight(float height) {
    if (Usable(height, Owner(), "height")) size.y = height;
}

void RectTransform::SetSize(Vec2 newSize) {
    // Both values are checked before either is stored, so one bad value leaves the whole size
    // unchanged. If both are bad, only the width is logged.
    if (Usable(newSize.x, Owner(), "width") && Usable(newSize.y, Owner(), "height")) size = newSize;
}

// Without an owner the box is measured at the origin with a scale of one.
Rect RectTransform::WorldRect() const {
    Vec3 scale = Owner() ? Owner()->LossyScale() : Vec3::One();
    Vec3 at = Owner() ? Owner()->Position() : Vec3{};
    float w = size.x * scale.x;
    float h = size.y * scale.y;
    Rect box{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    // A negative width means x is the right edge. Size 4, scale -1, pivot 0.25 and position 10
    // give x 11 and width -4, which becomes x 7 and width 4: the same span.
    if (box.width < 0) {
        box.x += box.width;
        box.width = -box.width;
    }
    if (box.height < 0) {
        box.y += box.height;
        box.height = -box.height;
    }
    return box;
}

// Looks before adding, so callers on the same object share one size and pivot.
RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

}  // namespace snackboard
