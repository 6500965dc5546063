// BoxArea: an axis-aligned box collider on one physics layer, found by point queries and contacts.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/math_types.h"
#include "engine/physics_2d.h"

namespace snackboard {

// Joins its world's physics when its object first becomes active and leaves it when destroyed.
// Template areas never join; a clone joins on its own. Only an enabled area on an active object
// is found or touches anything. The owner's rotation is ignored.
class BoxArea final : public Behaviour<BoxArea> {
public:
    BoxArea() = default;
    BoxArea(const BoxArea& other);
    ~BoxArea() override;

    // In local units, scaled by the owner's lossy scale.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s);
    // The centre relative to the owner's position, in local units.
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 o);

    // Unknown names are logged and leave the layer as it was.
    bool SetLayer(std::string_view layerName);
    int Layer() const { return layer; }
    std::string LayerName() const { return LayerMask::LayerToName(layer); }

    Rect WorldRect() const;
    bool ContainsPoint(Vec2 worldPoint) const { return WorldRect().Contains(worldPoint); }
    // In the physics world right now: registered, enabled, alive and on an active object.
    bool IsInPlay() const { return physics && IsActiveAndEnabled(); }  // asked of every area every step
    // Contact as of the last physics step.
    bool IsTouching(const BoxArea& other) const;

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnEnabledChanged() override { Changed(); }

private:
    friend class Physics2D;
    void Leave();
    // Whatever the physics step reads of this area may have changed: it looks again.
    void Changed();

    Vec2 size{1, 1};
    Vec2 offset;
    int layer = LayerMask::kDefault;
    Physics2D* physics = nullptr;  // set while registered
    Physics2D::StepRecord record;  // kept by the physics
};

}  // namespace snackboard
