// Physics steps (pending body moves, then contacts) and point queries in drawing order.
#include "engine/physics_2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/box_area.h"
#include "engine/game_object.h"
#include "engine/kinematic_body.h"
#include "engine/log.h"

namespace snackboard {

namespace {

// Where an area stands in drawing order: its object's sorting order, then its place in the scene
// tree (sibling indices from the root down), then its place among the object's components. A point
// query makes one per hit, so the usual depths are held without an allocation.
struct DrawKey {
    static constexpr size_t kInline = 14;
    int sortingOrder = 0;
    size_t length = 0;
    std::array<int, kInline> near{};
    std::vector<int> far;  // the whole path, when it is longer than kInline
    const int* begin() const { return length > kInline ? far.data() : near.data(); }
    const int* end() const { return begin() + length; }
};

DrawKey KeyOf(const BoxArea& area) {
    const GameObject* owner = area.Owner();
    DrawKey key;
    key.sortingOrder = owner->EffectiveSortingOrder();
    size_t depth = 0;
    for (const GameObject* o = owner; o; o = o->Parent()) ++depth;
    const auto& components = owner->Components();
    size_t own = 0;
    for (const auto& c : components) own += c.get() == &area ? 1 : 0;
    key.length = depth + own;
    if (key.length > DrawKey::kInline) key.far.resize(key.length);
    int* path = key.length > DrawKey::kInline ? key.far.data() : key.near.data();
    size_t at = depth;
    for (const GameObject* o = owner; o; o = o->Parent()) path[--at] = o->SiblingIndex();
    at = depth;
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &area) path[at++] = static_cast<int>(i);
    }
    return key;
}

// True when a draws above b.
bool DrawsAbove(const DrawKey& a, const DrawKey& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end());
}

bool ContactLess(const Physics2D::Contact& a, const Physics2D::Contact& b) {
    std::less<const BoxArea*> less;
    if (a.first != b.first) return less(a.first, b.first);
    return less(a.second, b.second);
}

}  // namespace

// The far edges summed once here, with the same float additions a test of the rectangle makes.
Physics2D::Edges Physics2D::EdgesOf(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

namespace {

// Equal edges answer every overlap and point test alike (a NaN edge is never equal, so such a
// box is always looked at again).
bool SameEdges(const Physics2D::Edges& a, const Physics2D::Edges& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// Edges count as touching, as in Rect::Contains.
bool Overlaps(const Physics2D::Edges& a, const Physics2D::Edges& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

}  // namespace

Physics2D::Contact Physics2D::MakeContact(const BoxArea* a, const BoxArea* b) {
    return std::less<const BoxArea*>{}(a, b) ? Contact{a, b} : Contact{b, a};
}

void Physics2D::Register(BoxArea* area) {
    if (std::find(areas.begin(), areas.end(), area) != areas.end()) return;
    area->record = {areas.size()};
    areas.push_back(area);
    boxes.emplace_back();
    area->Owner()->physicsAreas.push_back(area);
    MarkChanged(area);  // joins play at the next step
}

void Physics2D::Unregister(BoxArea* area) {
    const auto at = std::find(areas.begin(), areas.end(), area);
    if (at == areas.end()) return;
    const size_t index = static_cast<size_t>(at - areas.begin());
    areas.erase(at);
    const bool queued = boxes[index].queued;
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < areas.size(); ++i) areas[i]->record.index = i;
    std::erase(area->Owner()->physicsAreas, area);
    if (queued) std::erase(queue, area);
    area->record = {};
    // A later area may reuse this address: its contacts must not carry over.
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [area](const Contact& c) { return c.first == area || c.second == area; }),
                   contacts.end());
}

void Physics2D::Register(KinematicBody* body) {
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
}

void Physics2D::Unregister(KinematicBody* body) {
    bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
}

void Physics2D::MarkChanged(BoxArea* area) {
    Box& box = boxes[area->record.index];
    if (box.queued) return;
    box.queued = true;
    box.queryBits = ~0u;
    queue.push_back(area);
}

void Physics2D::OwnerChanged(const GameObject& owner) {
    for (BoxArea* area : owner.physicsAreas) MarkChanged(area);
}

void Physics2D::Step(float) {
    ++stepCount;
    if (movesQueued) {
        movesQueued = false;
        for (KinematicBody* body : bodies) body->ApplyPendingMove();
    }
    if (queue.empty()) return;

    // Only the queued areas can have a new box or play state; every other record still holds.
    // Each queued area in play has its owner's pose made valid here, so the next move of the
    // owner or an ancestor walks down to it and queues it again. Only pairs with a changed box
    // (moved, resized, or joining or leaving play) are looked at again: the contacts stay the
    // same set a full sweep would find.
    looking.swap(queue);
    changed.clear();
    for (BoxArea* area : looking) {
        Box& box = boxes[area->record.index];
        box.queued = false;
        if (!area->IsInPlay()) {
            if (box.inPlay) changed.push_back(area);  // left play: its contacts go
            box.inPlay = false;
            box.open = false;
            box.queryBits = 0;
            continue;
        }
        box.queryBits = LayerMask::Layer(area->Layer()).bits;
        area->Owner()->WorldPoseStamp();
        const Edges edges = EdgesOf(area->WorldRect());
        const bool same = box.inPlay && SameEdges(edges, box.edges);
        box.edges = edges;
        box.inPlay = true;
        box.open = !std::isnan(edges.left);  // a NaN edge touches nothing
        if (!same) changed.push_back(area);
    }
    looking.clear();
    if (changed.empty()) return;
    if (changed.size() * 2 > areas.size()) {  // most boxes changed (the first step): sweep them all
        SweepAll();
        return;
    }

    for (BoxArea* area : changed) {
        area->record.changed = true;
        boxes[area->record.index].open = false;
    }
    std::erase_if(contacts, [](const Contact& c) { return c.first->record.changed || c.second->record.changed; });
    const size_t kept = contacts.size();
    const size_t n = areas.size();
    for (BoxArea* area : changed) {
        area->record.changed = false;
        Box& a = boxes[area->record.index];
        if (!a.inPlay || std::isnan(a.edges.left)) continue;
        for (size_t j = 0; j < n; ++j) {
            const Box& b = boxes[j];
            if (b.open && Overlaps(a.edges, b.edges)) contacts.push_back(MakeContact(area, areas[j]));
        }
        a.open = true;  // a pair of two changed areas is added by the later one
    }
    // The kept contacts are still in order: sort the new ones and merge (into a kept buffer,
    // where an in-place merge would allocate one every step).
    if (contacts.size() == kept) return;
    const auto firstNew = contacts.begin() + static_cast<std::ptrdiff_t>(kept);
    std::sort(firstNew, contacts.end(), ContactLess);
    merged.clear();
    std::merge(contacts.begin(), firstNew, firstNew, contacts.end(), std::back_inserter(merged), ContactLess);
    contacts.swap(merged);
}

void Physics2D::SweepAll() {
    sweep.clear();
    for (size_t i = 0; i < areas.size(); ++i) {
        if (boxes[i].open) sweep.emplace_back(areas[i], boxes[i].edges);
    }
    contacts.clear();
    // Sweep along x: once a box starts right of this one's right edge, so do all after it.
    std::sort(sweep.begin(), sweep.end(), [](const auto& a, const auto& b) { return a.second.left < b.second.left; });
    for (size_t i = 0; i < sweep.size(); ++i) {
        const float right = sweep[i].second.right;
        for (size_t j = i + 1; j < sweep.size() && sweep[j].second.left <= right; ++j) {
            if (Overlaps(sweep[i].second, sweep[j].second)) {
                contacts.push_back(MakeContact(sweep[i].first, sweep[j].first));
            }
        }
    }
    std::sort(contacts.begin(), contacts.end(), ContactLess);
}

bool Physics2D::AskNow(const BoxArea& area, Vec2 point, LayerMask layers) {
    return layers.Contains(area.Layer()) && area.IsInPlay() && area.ContainsPoint(point);
}

// An area not queued since the last step has the box, layer and play state of its record; a
// queued one may not, and is asked.
inline bool Physics2D::HitNow(size_t index, Vec2 point, LayerMask layers) const {
    const Box& box = boxes[index];
    if ((box.queryBits & layers.bits) == 0) return false;
    if (box.queued) return AskNow(*areas[index], point, layers);
    const Edges& e = box.edges;
    return point.x >= e.left && point.x <= e.right && point.y >= e.bottom && point.y <= e.top;
}

std::vector<BoxArea*> Physics2D::OverlapPointAll(Vec2 point, LayerMask layers) const {
    std::vector<std::pair<BoxArea*, DrawKey>> hits;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (!HitNow(i, point, layers)) continue;
        BoxArea* area = areas[i];
        hits.emplace_back(area, KeyOf(*area));
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return DrawsAbove(a.second, b.second); });
    std::vector<BoxArea*> out;
    out.reserve(hits.size());
    for (auto& hit : hits) out.push_back(hit.first);
    return out;
}

BoxArea* Physics2D::OverlapPoint(Vec2 point, LayerMask layers) const { return OverlapPoint(point, layers, nullptr); }

BoxArea* Physics2D::OverlapPoint(Vec2 point, LayerMask layers, const AreaFilter& accept) const {
    // The sorting order settles most comparisons; the tree paths are built only between equals.
    BoxArea* best = nullptr;
    int bestOrder = 0;
    DrawKey bestKey;
    bool bestKeyBuilt = false;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (!HitNow(i, point, layers)) continue;
        BoxArea* area = areas[i];
        if (accept && !accept(*area)) continue;
        const int order = area->Owner()->EffectiveSortingOrder();
        if (best && order < bestOrder) continue;
        if (!best || order > bestOrder) {
            best = area;
            bestOrder = order;
            bestKeyBuilt = false;
            continue;
        }
        if (!bestKeyBuilt) {
            bestKey = KeyOf(*best);
            bestKeyBuilt = true;
        }
        DrawKey key = KeyOf(*area);
        if (DrawsAbove(key, bestKey)) {
            best = area;
            bestKey = std::move(key);
        }
    }
    return best;
}

BoxArea* Physics2D::OverlapPoint(Vec2 point, std::string_view layerName) const {
    return OverlapPoint(point, layerName, nullptr);
}

BoxArea* Physics2D::OverlapPoint(Vec2 point, std::string_view layerName, const AreaFilter& accept) const {
    int layer = LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        Log::Warning("OverlapPoint: physics layer \"{}\" is not defined", layerName);
        return nullptr;
    }
    return OverlapPoint(point, LayerMask::Layer(layer), accept);
}

std::vector<BoxArea*> Physics2D::OverlapPointAll(Vec2 point, std::string_view layerName) const {
    int layer = LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        Log::Warning("OverlapPointAll: physics layer \"{}\" is not defined", layerName);
        return {};
    }
    return OverlapPointAll(point, LayerMask::Layer(layer));
}

bool Physics2D::IsTouching(const BoxArea& a, const BoxArea& b) const {
    if (&a == &b || !a.IsInPlay() || !b.IsInPlay()) return false;
    return std::binary_search(contacts.begin(), contacts.end(), MakeContact(&a, &b), ContactLess);
}

}  // namespace snackboard
