// Component: behaviour attached to a game object, with lifecycle hooks, routines and delayed calls.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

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
    // Defined in game_object.h, inline: asked of every area and updater every frame.
    inline bool IsActiveAndEnabled() const;

    // A disabled component does not update, draw, take hits or touch anything.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);

    // What the UI raycast may hit on this component: the world keeps a list of those, so a press
    // looks at a few pictures and buttons instead of the whole scene.
    enum class RaycastKind : unsigned char { None, Button, Image };
    RaycastKind GetRaycastKind() const { return raycastKind; }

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

protected:
    // Which frame hooks the concrete class has its own code for; the frame loop visits only
    // those. Unknown (a class not made through Behaviour) counts as having them all.
    struct FrameHooks {
        bool start = true;
        bool update = true;
        bool fixedUpdate = true;
    };
    FrameHooks hooks;
    const std::type_info* hooksOf = nullptr;      // the class hooks was worked out for
    RaycastKind raycastKind = RaycastKind::None;  // set by the constructors of Button and Image
    // After SetEnabled flipped the flag: for components others keep track of (physics areas).
    virtual void OnEnabledChanged() {}

private:
    friend class GameObject;
    friend class World;
    void Kill();

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
};

namespace component_detail {

// True unless T's hook is the do-nothing one of Component. A hook the check cannot see (private
// in T) counts as its own.
template <typename T>
constexpr bool OwnStart() {
    if constexpr (requires { &T::Start; }) {
        return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    } else {
        return true;
    }
}
template <typename T>
constexpr bool OwnUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}
template <typename T>
constexpr bool OwnFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) {
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}

}  // namespace component_detail

// Base for concrete components: supplies the copy used by template clones, and tells the frame
// loop which hooks Derived has.
template <typename Derived, typename Base = Component>
class Behaviour : public Base {
public:
    Behaviour() {
        this->hooks = {component_detail::OwnStart<Derived>(), component_detail::OwnUpdate<Derived>(),
                       component_detail::OwnFixedUpdate<Derived>()};
        this->hooksOf = &typeid(Derived);
    }
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace snackboard
