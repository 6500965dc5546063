// RectTransform: a UI element's size and pivot; images, texts and buttons on the object share it.
#pragma once

#include "engine/component.h"
#include "engine/math_types.h"

namespace snackboard {

// The owner's position sits at the pivot: (0, 0) is the bottom-left corner, (1, 1) the top-right.
// Sizes are world units before the owner's lossy scale. Rotation is ignored, as for BoxArea.
class RectTransform final : public Behaviour<RectTransform> {
public:
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};

    float Width() const { return size.x; }
    float Height() const { return size.y; }
    // Non-finite values are logged and leave the size as it was.
    void SetWidth(float width);
    void SetHeight(float height);
    void SetSize(Vec2 newSize);

    // The element's box in world units; a negative scale or size flips it but keeps it a box.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vec2 worldPoint) const { return WorldRect().Contains(worldPoint); }

    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);
};

}  // namespace snackboard
