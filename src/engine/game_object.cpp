// GameObject transform math, hierarchy changes and activation.
#include "engine/game_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {

namespace {

// Keeps the scene tree consistent as objects move, change parent, switch on or off and die. World
// poses are computed on demand from the parent's pose and cached; the setters clear that cache
// down the subtree. The active flag works the other way: it is pushed down at once on each change.
// A component's Awake runs once, on attachment to an active object or when its object first
// becomes active. Ownership runs from parent to child, with the world holding the roots.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An axis scaled to zero yields 0 instead of infinity or NaN, which would spread into every pose
// below.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

GameObject::GameObject(World* w, std::string n) : world(w), name(std::move(n)) {}

GameObject::~GameObject() {
    // Children first, so a child's components never outlive their parent's.
    children.clear();
    components.clear();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads only the parent's cached flag, so the parent must be up to date before its children
    // are refreshed.
    bool now = activeSelf && (!parent || parent->activeInHierarchy);
    if (now == activeInHierarchy) return;  // the subtree below already agrees with this object
    activeInHierarchy = now;
    NotifyAreas();
    for (auto& child : children) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActiveInHierarchy();
    if (active && ActiveInHierarchy() && !isTemplate) WakeComponents();
}

void GameObject::WakeComponents() {
    World::CurrentScope inItsWorld(*world);
    // Indexed loops, because Awake may add components or children and reallocate these vectors.
    // Ones appended meanwhile are reached too.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->awoken && c->IsAlive()) {
            // Set before the call, so an Awake that leads back here does not run twice.
            c->awoken = true;
            c->Awake();
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // A child switched off itself keeps its whole subtree asleep until its own SetActive.
        if (children[i]->activeSelf) children[i]->WakeComponents();
    }
}

int GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : world->roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetAsLastSibling() {
    if (!parent && isTemplate) return;  // a template root has no siblings
    auto& list = parent ? parent->children : world->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Moves this object to the end and keeps the others in order: B in A B C D gives A C D B.
    std::rotate(it, it + 1, list.end());
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (!IsAlive() || (newParent && !newParent->IsAlive())) {
        Log::Warning("SetParent ignored: {} or its new parent is destroyed", name);
        return;
    }
    if (newParent && newParent->isTemplate != isTemplate) {
        Log::Warning("SetParent ignored: {} cannot move between a template and the scene", name);
        return;
    }
    // Walks up from the new parent; meeting this object would mean a cycle that owns itself.
    for (const GameObject* p = newParent; p; p = p->parent) {
        if (p == this) {
            Log::Warning("SetParent ignored: {} cannot become its own descendant", name);
            return;
        }
    }
    // Taken before detaching, since these values depend on the old parent.
    Vec3 worldPos = Position();
    Vec3 worldScale = LossyScale();
    float worldRot = WorldRotation();
    bool wasActive = ActiveInHierarchy();

    std::unique_ptr<GameObject> self = world->Detach(this);
    if (!self) return;
    parent = newParent;
    ForceInvalidateWorldPose();
    if (newParent) {
        newParent->children.push_back(std::move(self));
    } else {
        world->roots.push_back(std::move(self));
    }
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        // Undoes the new parent's share: a world rotation of 90 under a parent at 30 becomes 60
        // locally, and a world scale of 2 under a parent at 4 becomes 0.5.
        localRotation = worldRot - (parent ? parent->WorldRotation() : 0);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        InvalidateWorldPose();
        SetPosition(worldPos);
    }
    if (!wasActive && ActiveInHierarchy() && !isTemplate) WakeComponents();
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // Only the first living match is followed, with no going back: if two children are named
        // "a" and only the second has "b", "a/b" finds nothing.
        for (const auto& child : current->children) {
            if (child->IsAlive() && child->name == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null.
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindInDescendants(std::string_view childName) {
    if (IsAlive() && name == childName) return this;
    for (const auto& child : children) {
        if (GameObject* found = child->FindInDescendants(childName)) return found;
    }
    return nullptr;
}

// One walk up the parents for position, scale and rotation together, with the same arithmetic in
// the same order as composing them level by level.
GameObject::WorldPose GameObject::ComputeWorldPose() const {
    if (poseValid) return pose;
    if (!parent) {
        // Adding 0.0f turns a rotation of -0 into +0, as adding a parent's zero rotation would.
        pose = {localPosition, localScale, localRotation + 0.0f};
    } else {
        WorldPose p = parent->ComputeWorldPose();
        // Scale, then rotate, then move. With the parent at (10, 0), scale 2 and rotation 90,
        // local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
        pose = {p.position + Rotate(localPosition.Scaled(p.scale), p.rotation), localScale.Scaled(p.scale),
                localRotation + p.rotation};
    }
    poseValid = true;
    ++poseStamp;
    return pose;
}

float GameObject::WorldRotation() const { return ComputeWorldPose().rotation; }

Vec3 GameObject::LossyScale() const { return parent ? ComputeWorldPose().scale : localScale; }

Vec3 GameObject::TransformPoint(Vec3 local) const {
    WorldPose p = ComputeWorldPose();
    return p.position + Rotate(local.Scaled(p.scale), p.rotation);
}

// Reverses TransformPoint's steps in the opposite order: (10, 2) in that example goes to (0, 2),
// (2, 0) and back to (1, 0). A zero-scaled axis comes back as 0.
Vec3 GameObject::InverseTransformPoint(Vec3 worldPoint) const {
    WorldPose p = ComputeWorldPose();
    Vec3 d = Rotate(worldPoint - p.position, -p.rotation);
    return {SafeDiv(d.x, p.scale.x), SafeDiv(d.y, p.scale.y), SafeDiv(d.z, p.scale.z)};
}

Vec3 GameObject::Position() const { return parent ? ComputeWorldPose().position : localPosition; }

void GameObject::SetPosition(Vec3 worldPosition) {
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    InvalidateWorldPose();
}

int GameObject::EffectiveSortingOrder() const {
    for (const GameObject* o = this; o; o = o->parent) {
        // The nearest object with an order of its own decides, starting with this one; failing
        // that, the root's order counts.
        if (o->overrideSorting || !o->parent) return o->sortingOrder;
    }
    return 0;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before Register and Awake, so both see a component that already belongs to
    // its object.
    raw->owner = this;
    components.push_back(std::move(component));
    // Components of a template are neither registered nor woken.
    if (isTemplate) return;
    world->Register(raw);
    // On an inactive object Awake waits for WakeComponents.
    if (ActiveInHierarchy()) {
        World::CurrentScope inItsWorld(*world);
        raw->awoken = true;
        raw->Awake();
    }
}

void GameObject::NotifyAreasSlow() { world->physics.OwnerChanged(*this); }

void GameObject::MarkDestroyed() {
    // Destroying twice ends here. This pass only marks objects and kills components; it frees
    // nothing and leaves the tree as it is.
    if (!IsAlive()) return;
    MarkDead();
    for (auto& c : components) c->Kill();
    NotifyAreas();
    for (auto& child : children) child->MarkDestroyed();
}

}  // namespace snackboard
