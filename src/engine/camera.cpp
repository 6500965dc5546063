// Orthographic screen/world conversion and the main-camera lookup.
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {

namespace {

// Searches depth first: the object's own components, then its children in order. An inactive
// object ends the search for its whole subtree.
Camera* FirstInTree(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& c : object.Components()) {
        // A disabled camera is passed over rather than ending the search, so one further down the
        // tree can still be found.
        if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    for (const auto& child : object.Children()) {
        if (Camera* found = FirstInTree(*child)) return found;
    }
    return nullptr;
}

// Infinity is refused as well as NaN, zero and negatives, because these values are used as
// divisors and factors.
bool Positive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

// The three fields are public and can change at any time, so the conversions ask again on every
// call instead of keeping the answer.
bool Camera::IsUsable() const {
    return Positive(orthographicSize) && Positive(viewportSize.x) && Positive(viewportSize.y);
}

float Camera::PixelsPerUnit() const {
    if (!IsUsable()) return kReferencePixelsPerUnit;
    // With the defaults this is 1920 / (2 * 9.6) = 100 pixels per unit.
    return viewportSize.y / (2 * orthographicSize);
}

Vec2 Camera::ViewSize() const {
    if (!IsUsable()) return kReferenceResolution * (1 / kReferencePixelsPerUnit);
    return viewportSize * (1 / PixelsPerUnit());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
    if (!IsUsable() && !warnedUnusable) {
        // A broken size must not turn every pointer into NaN; fall back to the reference view.
        warnedUnusable = true;
        Log::Warning("Camera: orthographicSize {} or viewport {}x{} unusable; using the reference view",
                     orthographicSize, viewportSize.x, viewportSize.y);
    }
    // Must fall back under the same test as PixelsPerUnit; a viewport size paired with the
    // reference scale would shift the centre.
    Vec2 size = IsUsable() ? viewportSize : kReferenceResolution;
    float ppu = PixelsPerUnit();
    Vec3 eye = Owner() ? Owner()->Position() : Vec3{};
    float dx = screenPixels.x - viewportOrigin.x - size.x / 2;
    float dy = screenPixels.y - viewportOrigin.y - size.y / 2;
    // Pixel y grows downwards and world y upwards, hence the minus. With the defaults and the eye
    // at the origin, pixel (1080, 0) gives dx 540 and dy -960, so the world point (5.4, 9.6).
    return {eye.x + dx / ppu, eye.y - dy / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    Vec2 size = IsUsable() ? viewportSize : kReferenceResolution;
    float ppu = PixelsPerUnit();
    Vec3 eye = Owner() ? Owner()->Position() : Vec3{};
    return {viewportOrigin.x + size.x / 2 + (worldPoint.x - eye.x) * ppu,
            viewportOrigin.y + size.y / 2 - (worldPoint.y - eye.y) * ppu};
}

void Camera::SetLetterboxedViewport(Vec2 windowPixels) {
    if (!Positive(windowPixels.x) || !Positive(windowPixels.y)) {
        Log::Warning("Camera: window {}x{} has no area; viewport left as it was", windowPixels.x, windowPixels.y);
        return;
    }
    // The smaller ratio makes both sides fit. A 1920 x 1080 window gives min(1.78, 0.5625), so a
    // 607.5 x 1080 box starting at x 656.25.
    float scale = std::min(windowPixels.x / kReferenceResolution.x, windowPixels.y / kReferenceResolution.y);
    viewportSize = kReferenceResolution * scale;
    viewportOrigin = (windowPixels - viewportSize) * 0.5f;
}

Camera* Camera::Main(const World& world) {
    for (const auto& root : world.Roots()) {
        if (Camera* found = FirstInTree(*root)) return found;
    }
    return nullptr;
}

}  // namespace snackboard
