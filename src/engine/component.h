// Component: behaviour attached to a game object, with lifecycle hooks, routines and delayed calls.
#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace snackboard {

class GameObject;
class World;
class RefRemapper;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* Owner() const { return owner; }
    GameObject& gameObject() const { return *owner; }
    World& GetWorld() const;
    bool IsActiveAndEnabled() const;

    bool enabled = true;

    // Lifecycle hooks. Awake when the owner is first active, Start before the first Update.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

    // Named operations for delayed calls and messages addressed by name; true when handled.
    virtual bool HandleMessage(const std::string& method, const std::string& argument);

    // A template clone copies the component; references into the template are then remapped.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual void VisitRefs(RefRemapper&) {}

    // Routines run on this component's world and stop when its object is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls HandleMessage(method, "") after delay seconds of game time.
    void Invoke(const std::string& method, float delay);
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

private:
    friend class GameObject;
    friend class World;
    void Kill() { MarkDead(); }

    GameObject* owner = nullptr;
    bool awoken = false;
    bool started = false;
};

// Base for concrete components: supplies the copy used by template clones.
template <typename Derived, typename Base = Component>
class Behaviour : public Base {
public:
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace snackboard
