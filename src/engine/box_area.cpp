// BoxArea registration with its world's physics, its world rectangle and its layer.
#include "engine/box_area.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_2d.h"
#include "engine/world.h"

namespace snackboard {

// The copy (a template clone) is not registered until it wakes in the scene.
BoxArea::BoxArea(const BoxArea& other)
    : Behaviour<BoxArea>(other), size(other.size), offset(other.offset), layer(other.layer) {}

// Leave does nothing the second time, so running after OnDestroy is harmless.
BoxArea::~BoxArea() { Leave(); }

void BoxArea::Awake() {
    // A set physics pointer means "registered", which keeps a repeated Awake from registering
    // twice. Templates and areas without an owner stay out.
    if (physics || !Owner() || Owner()->IsTemplate()) return;
    physics = &GetWorld().physics;
    physics->Register(this);
}

void BoxArea::OnDestroy() { Leave(); }

void BoxArea::Leave() {
    if (!physics) return;
    physics->Unregister(this);
    physics = nullptr;
}

void BoxArea::SetSize(Vec2 s) {
    size = s;
    Changed();
}

void BoxArea::SetOffset(Vec2 o) {
    offset = o;
    Changed();
}

// An unregistered area needs no mark, as the physics does not hold it yet.
void BoxArea::Changed() {
    if (physics) physics->MarkChanged(this);
}

bool BoxArea::SetLayer(std::string_view layerName) {
    int index = LayerMask::NameToLayer(layerName);
    if (index < 0) {
        Log::Warning("BoxArea on {}: physics layer \"{}\" is not defined; layer stays {}",
                     Owner() ? Owner()->Name() : std::string("(no object)"), layerName, LayerName());
        return false;
    }
    layer = index;
    Changed();
    return true;
}

// Mirroring flips the offset but not the size: x position 10, scale -1.5, width 2 and offset 1
// give width 3, centre 8.5 and left edge 7. Without an owner the rectangle lies around the bare
// offset, unscaled.
Rect BoxArea::WorldRect() const {
    if (!Owner()) return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
    Vec3 position = Owner()->Position();
    Vec3 scale = Owner()->LossyScale();
    float w = std::fabs(size.x * scale.x);
    float h = std::fabs(size.y * scale.y);
    float cx = position.x + offset.x * scale.x;
    float cy = position.y + offset.y * scale.y;
    return {cx - w / 2, cy - h / 2, w, h};
}

// An area that is not registered touches nothing.
bool BoxArea::IsTouching(const BoxArea& other) const { return physics && physics->IsTouching(*this, other); }

}  // namespace snackboard
