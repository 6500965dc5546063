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
class GameObject;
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
    // A box by its edges, as the overlap and point tests read it.
    struct Edges {
        float left = 0;
        float bottom = 0;
        float right = 0;
        float top = 0;
    };

private:
    friend class BoxArea;
    friend class KinematicBody;
    friend class GameObject;
    void Register(BoxArea* area);
    void Unregister(BoxArea* area);
    void Register(KinematicBody* body);
    void Unregister(KinematicBody* body);
    // Changes are pushed, not looked for: an area whose box or play state may have changed is
    // queued for the next step, and a step with nothing queued looks at no area.
    void MarkChanged(BoxArea* area);
    // The object moved, changed activity or was destroyed: each of its areas is queued.
    void OwnerChanged(const GameObject& owner);

    static Contact MakeContact(const BoxArea* a, const BoxArea* b);
    static Edges EdgesOf(const Rect& rect);
    // Whether areas[index] is on those layers, in play and contains the point right now.
    bool HitNow(size_t index, Vec2 point, LayerMask layers) const;
    static bool AskNow(const BoxArea& area, Vec2 point, LayerMask layers);
    // Every contact of the areas in play, from their records.
    void SweepAll();

    // An area's place in `areas` and its step flag, kept in the area.
    struct StepRecord {
        size_t index = 0;
        bool changed = false;  // scratch of a step: box or play state differs from the last step
    };
    // An area's box, layer and play state as of the last step it was looked at, kept side by side
    // so the pair tests of a changed box and the point queries run down one array.
    struct Box {
        Edges edges;
        // The layers a point query asks this area for: its layer's bit while in play, every bit
        // while queued (it is then asked), none out of play. One test turns most areas away.
        uint32_t queryBits = 0;
        bool inPlay = false;
        // In play with a box that can touch (no NaN edge), and not a changed area still to add
        // its pairs in this step.
        bool open = false;
        bool queued = false;  // in `queue`: the rest may be out of date
    };

    std::vector<BoxArea*> areas;                          // registration order
    std::vector<Box> boxes;                               // boxes[i] belongs to areas[i]
    std::vector<BoxArea*> queue;                          // to look at in the next step
    std::vector<BoxArea*> looking;                        // scratch of a step: the queue taken
    std::vector<BoxArea*> changed;                        // scratch of a step
    std::vector<std::pair<const BoxArea*, Edges>> sweep;  // scratch of a step
    std::vector<KinematicBody*> bodies;
    bool movesQueued = false;       // some body may have a pending move
    std::vector<Contact> contacts;  // sorted, from the last step
    std::vector<Contact> merged;    // scratch of a step
    int64_t stepCount = 0;
};

}  // namespace snackboard
