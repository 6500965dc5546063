// Camera: the orthographic view that maps window pixels to world units and back.
//
// The view always shows 2 * orthographicSize world units of height across the viewport's height;
// its width follows the viewport's aspect. The reference layout is 1080 x 1920 pixels at 100 pixels
// per unit (10.8 x 19.2 units around the camera). A front end that wants bars instead of more or
// less width sets the viewport to a reference-shaped box inside the window (SetLetterboxedViewport).
#pragma once

#include "engine/component.h"
#include "engine/math_types.h"

namespace snackboard {

class World;

class Camera : public Behaviour<Camera> {
public:
    static constexpr Vec2 kReferenceResolution{1080, 1920};
    static constexpr float kReferencePixelsPerUnit = 100;

    float orthographicSize = kReferenceResolution.y / kReferencePixelsPerUnit / 2;  // 9.6
    // The box the camera draws into, in window pixels (origin top-left, y down).
    Vec2 viewportOrigin;
    Vec2 viewportSize = kReferenceResolution;

    // Window pixels (top-left origin, y down) to world; z is 0, the plane the game lives in.
    Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;
    Vec2 WorldToScreenPoint(Vec3 worldPoint) const;

    float PixelsPerUnit() const;
    // World units visible across the viewport (width, height).
    Vec2 ViewSize() const;
    // The largest box of the reference aspect centred in the window.
    void SetLetterboxedViewport(Vec2 windowPixels);

    // The first active, enabled camera of the scene in tree order, or null.
    static Camera* Main(const World& world);

private:
    bool IsUsable() const;
    mutable bool warnedUnusable = false;  // one line per camera, not one per pointer event
};

}  // namespace snackboard
