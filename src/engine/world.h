// World: the scene, its templates and the frame loop (input, fixed steps, updates, routines, tweens, destruction,
// draw).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/delayed_calls.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/input.h"
#include "engine/physics_2d.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "engine/routine_scheduler.h"
#include "engine/services.h"
#include "engine/tween_manager.h"
#include "engine/world_context.h"

namespace snackboard {

// The current world is the one whose context the game's static fronts read and write
// (YaSingleton<T>::Instance(), FoodInfo::maxLevel, AntiAddictionMgr::Ins, the SDK bridges' state,
// ...); each thread has its own.
// - A world becomes current when it is made, at the start of each Step and by MakeCurrent; it
//   stays current until another one does.
// - Its components' Awake runs with it current even outside a Step, and so does its teardown:
//   OnDestroy and destructors see their own world.
// - When the current world is destroyed, the world that was current when it was made is current
//   again if it is still alive and this is the thread that made it; otherwise no world is.
//   Destroying any other world leaves the current one as it is.
// - With no world current, the fronts use WorldContext::Detached(). The Java binding and the
//   bridge classes set there also serve every world that sets none of its own.
class World {
    // First of all members: made first and destroyed last, so the rest is built and torn down
    // with this world current and its context alive.
    struct CurrentLink {
        explicit CurrentLink(World& world);
        ~CurrentLink();
        CurrentLink(const CurrentLink&) = delete;
        CurrentLink& operator=(const CurrentLink&) = delete;

        std::shared_ptr<World*> self;  // expires with this world
        std::weak_ptr<World*> outer;   // the world that was current when this one was made
        const void* madeOn;            // the making thread's current-world slot
        World* after = nullptr;        // current once the teardown is over
    };
    CurrentLink link;

public:
    // Per-world state of the static fronts.
    WorldContext context;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Scene objects. A null parent makes a root object.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    // A root by name or a path "root/child/..."; else the first scene object of that name.
    GameObject* Find(std::string_view path) const;

    // Templates (prefabs) are registered by resource path and never update.
    GameObject* CreateTemplate(const std::string& path);
    GameObject* FindTemplate(std::string_view path) const;
    // Clones a template (or any object) with its components under parent; references into the
    // original now point into the clone. The clone keeps the original's local transform.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Marks at once (every Ref reads empty); frees after this frame's updates, before drawing.
    void Destroy(GameObject* object);
    void Destroy(const Ref<GameObject>& object) { Destroy(object.Get()); }
    // Removes one component for good: every Ref to it reads empty at once, it stops updating and
    // leaves physics at once, and it is freed (after its OnDestroy) with the frame's destroyed
    // objects. The object and its other components stay.
    void Destroy(Component* component);

    // This thread's current world, or null.
    static World* Current();
    void MakeCurrent();
    // Makes a world current for a while, then puts back the one that was.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* saved;
    };

    // One frame of the loop; realDeltaSeconds is the time since the previous frame.
    void Step(double realDeltaSeconds);
    // Virtual clock helpers: frames of exactly 1 / targetFrameRate seconds.
    void StepFrames(int frames);
    void StepSeconds(double seconds);

    // Runs call once, delay seconds of game time from now; dropped if owner is destroyed first.
    void InvokeAfter(float delay, std::function<void()> call, const Object* owner = nullptr, std::string name = {});

    // Called at the start of every frame, before the fixed steps (input, web, messages).
    void AddFrameStartHook(std::function<void()> hook) { frameStartHooks.push_back(std::move(hook)); }
    // Called at the end of every frame, after destruction.
    std::function<void()> onDraw;

    GameTime time;
    Input input;
    Physics2D physics;
    TweenManager tweens;
    RoutineScheduler routines{time};
    DelayedCalls delayedCalls;
    Services services;

    // Live components in the scene (templates excluded).
    size_t ComponentCount() const { return componentCount; }
    // Scene buttons and pictures, in no particular order; some may be destroyed this frame.
    const std::vector<Component*>& RaycastCandidates() const { return raycastList; }

private:
    friend class GameObject;
    void Register(Component* component);
    void RunFixedSteps(float scaledDelta);
    void RunUpdates();
    void FlushDestroyed();
    void FlushDestroyedComponents();
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, RefRemapper::Mapping& map);
    std::unique_ptr<GameObject> Detach(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
    // Creation order. updateList: components still to Start or with an Update of their own;
    // fixedList: those with a FixedUpdate. The rest (pictures, texts, areas) cost nothing per frame.
    std::vector<Component*> updateList;
    std::vector<Component*> fixedList;
    std::vector<Component*> raycastList;
    size_t componentCount = 0;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponents;
    std::vector<std::function<void()>> frameStartHooks;
    double fixedAccumulator = 0;
};

}  // namespace snackboard
