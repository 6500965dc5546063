// GameObject: a named node of the scene tree with a 2D transform, an active flag and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/object.h"

namespace snackboard {

class BoxArea;
class World;

class GameObject : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    World& GetWorld() const { return *world; }
    // Template objects live in the resource registry and never update.
    bool IsTemplate() const { return isTemplate; }

    bool ActiveSelf() const { return activeSelf; }
    // Kept up to date by SetActive, SetParent and the world's tree changes: asked every frame for
    // every component, so it must not walk the parents.
    bool ActiveInHierarchy() const { return activeInHierarchy && IsAlive(); }
    void SetActive(bool active);

    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const { return children[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    int SiblingIndex() const;
    void SetAsLastSibling();
    // With worldPositionStays the object keeps its world position and scale under the new parent.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A direct child by name, or a path of names joined by '/'.
    GameObject* Find(std::string_view path) const;
    // The first object of this subtree (itself included) with that name, depth first.
    GameObject* FindInDescendants(std::string_view childName);

    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) {
        localPosition = p;
        InvalidateWorldPose();
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) {
        localScale = s;
        InvalidateWorldPose();
    }
    float LocalRotation() const { return localRotation; }  // degrees, counter-clockwise
    void SetLocalRotation(float degrees) {
        localRotation = degrees;
        InvalidateWorldPose();
    }
    Vec3 Position() const;
    // Changes whenever the world pose may have changed since the last read: equal stamps of one
    // object mean an equal position, scale and rotation.
    uint64_t WorldPoseStamp() const {
        if (!poseValid) ComputeWorldPose();
        return poseStamp;
    }
    void SetPosition(Vec3 worldPosition);
    Vec3 LossyScale() const;
    float WorldRotation() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    // Drawing order: objects draw by sorting order, then tree order. An object without an order
    // of its own inherits its parent's.
    int sortingOrder = 0;
    bool overrideSorting = false;
    void SetSortingOrder(int order) {
        sortingOrder = order;
        overrideSorting = true;
    }
    int EffectiveSortingOrder() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (T* typed = As<T>(c.get()); typed && c->IsAlive()) return typed;
        }
        return nullptr;
    }
    // Searches this object, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    friend class Physics2D;
    void Attach(std::unique_ptr<Component> component);
    // Tells the physics that this object's areas may have moved, left or joined play. Only
    // objects with an area pay for it: a quiet physics step looks at no area at all.
    void NotifyAreas() {
        if (!physicsAreas.empty()) NotifyAreasSlow();
    }
    void NotifyAreasSlow();
    void MarkDestroyed();
    void WakeComponents();
    // Recomputes the cached flag of this subtree from the parent's.
    void RefreshActiveInHierarchy();
    struct WorldPose {
        Vec3 position;
        Vec3 scale;
        float rotation;
    };
    // The world pose, kept until this object or an ancestor moves. A valid pose implies valid
    // ancestors, so an invalid object's subtree is invalid already and the walk stops there.
    // The areas below were told when it turned invalid, and the physics step validates the pose
    // of every area it looks at in play, so no move of an area in play goes unheard.
    WorldPose ComputeWorldPose() const;
    void InvalidateWorldPose() {
        if (!poseValid) return;
        poseValid = false;
        NotifyAreas();
        for (auto& child : children) child->InvalidateWorldPose();
    }
    // For a move between parents, where the valid-pose rule does not hold on the way.
    void ForceInvalidateWorldPose() {
        poseValid = false;
        NotifyAreas();
        for (auto& child : children) child->ForceInvalidateWorldPose();
    }
    // The component as a T, or null. Nothing derives from a final T, so its exact type decides
    // without a cast through the class hierarchy (look-ups run every frame).
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components) {
            if (T* typed = As<T>(c.get()); typed && c->IsAlive()) out.push_back(typed);
        }
        for (const auto& child : children) child->CollectInChildren<T>(out, includeInactive);
    }

    World* world;
    std::string name;
    bool activeSelf = true;
    bool activeInHierarchy = true;  // activeSelf of this object and every ancestor
    bool isTemplate = false;
    std::vector<BoxArea*> physicsAreas;  // areas of this object registered with the physics
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    float localRotation = 0;
    mutable WorldPose pose{};
    mutable bool poseValid = false;
    mutable uint64_t poseStamp = 0;  // counts recomputations of pose
};

inline bool Component::IsActiveAndEnabled() const {
    return enabled && IsAlive() && owner && owner->ActiveInHierarchy() && !owner->IsTemplate();
}

}  // namespace snackboard
