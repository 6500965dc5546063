// 2D physics: box areas on named layers, kinematic bodies, point queries and contacts.
//
// There is no dynamics: a step applies the bodies' pending moves, then finds which enabled areas
// overlap. Areas are axis-aligned boxes; every pair of areas may touch, whatever their layers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/layer_mask.h"
#include "engine/math_types.h"

namespace snackboard {

class BoxArea;
class KinematicBody;

class Physics2D {
public:
    Physics2D() = default;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // One physics step, run right after the fixed-step callbacks.
    void Step(float fixedDelta);

    // The topmost area on those layers containing the point: highest drawing order of its object,
    // then the one drawn later (later in the scene tree). Edges count as inside.
    BoxArea* OverlapPoint(Vec2 point, LayerMask layers = LayerMask::Everything()) const;
    BoxArea* OverlapPoint(Vec2 point, std::string_view layerName) const;
    // The topmost such area that `accept` takes: the first of OverlapPointAll that it takes.
    using AreaFilter = std::function<bool(const BoxArea&)>;
    BoxArea* OverlapPoint(Vec2 point, LayerMask layers, const AreaFilter& accept) const;
    BoxArea* OverlapPoint(Vec2 point, std::string_view layerName, const AreaFilter& accept) const;
    // Every such area, topmost first (so the first is what OverlapPoint returns).
    std::vector<BoxArea*> OverlapPointAll(Vec2 point, LayerMask layers = LayerMask::Everything()) const;
    std::vector<BoxArea*> OverlapPointAll(Vec2 point, std::string_view layerName) const;

    // Whether the two areas overlapped at the last step and both are still in play now.
    bool IsTouching(const BoxArea& a, const BoxArea& b) const;

    int64_t StepCount() const { return stepCount; }
    size_t AreaCount() const { return areas.size(); }

    using Contact = std::pair<const BoxArea*, const BoxArea*>;  // lower address first

private:
    friend class BoxArea;
    friend class KinematicBody;
    void Register(BoxArea* area);
    void Unregister(BoxArea* area);
    void Register(KinematicBody* body);
    void Unregister(KinematicBody* body);

    static Contact MakeContact(const BoxArea* a, const BoxArea* b);
    // Every contact of the areas in play, from scratch.
    void SweepAll();

    // What an area's box was computed from at the last step, kept beside it in `areas`.
    struct StepRecord {
        uint64_t poseStamp = 0;
        Vec2 size;
        Vec2 offset;
        Rect rect;
        bool inPlay = false;
        bool changed = false;  // since the step before
    };

    std::vector<BoxArea*> areas;        // registration order
    std::vector<StepRecord> records;    // records[i] belongs to areas[i]
    // False once an area joins or leaves: the next step sweeps every pair again.
    bool recordsValid = false;
    std::vector<const BoxArea*> changed;                   // scratch of a step
    std::vector<std::pair<const BoxArea*, Rect>> sweep;  // scratch of a step
    std::vector<KinematicBody*> bodies;
    std::vector<Contact> contacts;  // sorted, from the last step
    std::vector<Contact> merged;    // scratch of a step
    int64_t stepCount = 0;
};

}  // namespace snackboard
