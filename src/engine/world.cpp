// The frame loop and the scene tree's creation, cloning and deferred destruction.
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/log.h"
#include "engine/ref_remapper.h"

namespace snackboard {

namespace {
// Rounding slack for the step accumulator: with a 0.02 step, a balance of 0.0199999999 still
// counts as a full step rather than waiting a frame.
constexpr double kStepEpsilon = 1e-9;

// The one per-thread value left: each thread that runs worlds has its own current one.
thread_local constinit World* current = nullptr;

// Walks parents before children and appends dead components too. FlushDestroyed runs OnDestroy in
// this order.
void CollectComponents(const GameObject& object, std::vector<Component*>& out) {
    for (const auto& c : object.Components()) out.push_back(c.get());
    for (const auto& child : object.Children()) CollectComponents(*child, out);
}
}  // namespace

// Keeps only a weak hold on the enclosing world, so the destructor can tell whether that world
// died first. The address of the thread-local variable serves as the mark of the thread it was
// made on.
World::CurrentLink::CurrentLink(World& world) : self(std::make_shared<World*>(&world)), madeOn(&current) {
    if (current) outer = current->link.self;
    current = &world;
}

// Runs after the body of ~World, which has already chosen the value of after.
World::CurrentLink::~CurrentLink() { current = after; }

World* World::Current() { return current; }

void World::MakeCurrent() { current = this; }

World::CurrentScope::CurrentScope(World& world) : saved(current) { current = &world; }

World::CurrentScope::~CurrentScope() { current = saved; }

// A thread with no current world gets the detached context instead.
WorldContext& WorldContext::Current() { return current ? current->context : Detached(); }

World::World() : link(*this) {}

// Decides which world is current afterwards. If B was made while A was current, destroying B goes
// back to A. Had A died first, the weak link is empty and the result is null, as it is on a thread
// other than the one B was made on. A world that isn't current leaves the current one in place.
World::~World() {
    if (current == this) {
        std::shared_ptr<World*> outer = link.outer.lock();
        link.after = outer && link.madeOn == &current ? *outer : nullptr;
    } else {
        link.after = current;
    }
    // Code run by the teardown may ask for the current world, so it must be this one until the
    // link is destroyed.
    current = this;
    // Routines and tweens may hold references into the scene: end them first.
    routines.StopAll();
    tweens.KillAll();
    delayedCalls = DelayedCalls{};
    // Marks every root before the first is freed, then empties the lists of raw component pointers
    // ahead of the objects that own them.
    for (auto& root : roots) root->MarkDestroyed();
    updateList.clear();
    fixedList.clear();
    raycastList.clear();
    roots.clear();
    templates.clear();
}

// The parent's child list or the root list owns the object; the returned pointer is only borrowed.
// A null or destroyed parent makes it a root.
GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        if (!parent->IsAlive()) {
            Log::Warning("CreateObject: parent of {} is destroyed; made a root", raw->Name());
            roots.push_back(std::move(object));
            return raw;
        }
        raw->isTemplate = parent->isTemplate;
        raw->parent = parent;
        raw->activeInHierarchy = parent->activeInHierarchy;
        parent->children.push_back(std::move(object));
    } else {
        roots.push_back(std::move(object));
    }
    return raw;
}

// "A/B/C" looks for "B/C" under each live root named A, moving on to the next such root if one
// lacks it. A bare name tries the roots first, then their descendants; a path with a slash never
// gets that deeper search.
GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots) {
        if (!root->IsAlive() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    if (slash != std::string_view::npos) return nullptr;
    for (const auto& root : roots) {
        if (GameObject* found = root->FindInDescendants(path)) return found;
    }
    return nullptr;
}

GameObject* World::CreateTemplate(const std::string& path) {
    // "ui/Button" is named "Button". Without a slash, npos + 1 wraps to 0 and the whole path
    // becomes the name.
    auto object = std::make_unique<GameObject>(this, path.substr(path.find_last_of('/') + 1));
    object->isTemplate = true;
    GameObject* raw = object.get();
    if (templates.count(path)) Log::Warning("template {} registered twice; the later one wins", path);
    // Replacing an entry frees the earlier template, so pointers to it must not be kept across a
    // second registration.
    templates[path] = std::move(object);
    return raw;
}

GameObject* World::FindTemplate(std::string_view path) const {
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : it->second.get();
}

// Copies live objects and components depth first, recording each original and its copy in map.
// References still point at the originals, and nothing is registered or woken; Instantiate does
// that.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original, RefRemapper::Mapping& map) {
    auto copy = std::make_unique<GameObject>(this, original.name);
    copy->isTemplate = true;  // stays inert until the whole tree is wired
    copy->activeSelf = original.activeSelf;
    copy->activeInHierarchy = original.activeSelf;  // as a root; Instantiate settles it under its parent
    copy->localPosition = original.localPosition;
    copy->localScale = original.localScale;
    copy->localRotation = original.localRotation;
    copy->sortingOrder = original.sortingOrder;
    copy->overrideSorting = original.overrideSorting;
    map.emplace_back(&original, copy.get());
    // Sized once: growing them an element at a time reallocated them for most objects.
    copy->components.reserve(original.components.size());
    copy->children.reserve(original.children.size());
    for (const auto& component : original.components) {
        if (!component->IsAlive()) continue;
        std::unique_ptr<Component> c = component->CloneComponent();
        map.emplace_back(component.get(), c.get());
        c->owner = copy.get();
        copy->components.push_back(std::move(c));
    }
    for (const auto& child : original.children) {
        if (!child->IsAlive()) continue;
        auto childCopy = CloneTree(*child, map);
        childCopy->parent = copy.get();
        childCopy->RefreshActiveInHierarchy();
        copy->children.push_back(std::move(childCopy));
    }
    return copy;
}

// Works in a fixed order: clone, remap references, attach, register, wake. No hook can therefore
// run on a half-wired tree. A clone placed under a template stops before registration and stays
// inert.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    if (!original.IsAlive()) {
        Log::Warning("Instantiate: the original {} is destroyed", original.Name());
        return nullptr;
    }
    RefRemapper::Mapping map;
    map.reserve(64);  // a piece's template and its components
    std::unique_ptr<GameObject> clone = CloneTree(original, map);
    // std::less gives a total order even for unrelated pointers, which a plain < does not promise.
    std::sort(map.begin(), map.end(),
              [](const auto& a, const auto& b) { return std::less<const Object*>{}(a.first, b.first); });
    RefRemapper remapper(map);
    // The mapping lists every object of the tree (and its components): room enough for both.
    std::vector<GameObject*> order;
    order.reserve(map.size());
    std::vector<GameObject*> stack;
    stack.reserve(map.size());
    stack.push_back(clone.get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so the first child is popped first: a root with children A (holding
        // A1) and B yields root, A, A1, B. Components are registered in that order.
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(it->get());
    }
    for (GameObject* o : order) {
        for (auto& c : o->components) c->VisitRefs(remapper);
    }
    bool intoTemplate = parent && parent->isTemplate;
    GameObject* raw = clone.get();
    for (GameObject* o : order) o->isTemplate = intoTemplate;
    if (parent && parent->IsAlive()) {
        raw->parent = parent;
        raw->RefreshActiveInHierarchy();
        parent->children.push_back(std::move(clone));
    } else {
        roots.push_back(std::move(clone));
    }
    if (intoTemplate) return raw;
    for (GameObject* o : order) {
        for (auto& c : o->components) Register(c.get());
    }
    if (raw->ActiveInHierarchy()) raw->WakeComponents();
    return raw;
}

// Only marks and queues; the memory lives until FlushDestroyed, so pointers held during the frame
// stay usable. A second call stops at the IsAlive test, so an object is not queued twice.
void World::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    if (object->isTemplate) {
        Log::Warning("Destroy ignored: {} is a template", object->Name());
        return;
    }
    object->MarkDestroyed();
    pendingDestroy.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    GameObject* owner = component->Owner();
    if (owner && owner->isTemplate) {
        Log::Warning("Destroy ignored: a component of {} is on a template", owner->Name());
        return;
    }
    component->Kill();
    if (owner) owner->NotifyAreas();  // a killed area is out of play at once
    pendingComponents.push_back(component);
}

void World::FlushDestroyedComponents() {
    if (pendingComponents.empty()) return;
    std::vector<Component*> batch;
    // OnDestroy may destroy more components. They land in the emptied queue, and the loop in
    // FlushDestroyed picks them up.
    batch.swap(pendingComponents);
    for (Component* c : batch) c->OnDestroy();
    // The min keeps the unsigned count from wrapping below zero.
    componentCount -= std::min(componentCount, batch.size());
    auto inBatch = [&](Component* c) { return std::find(batch.begin(), batch.end(), c) != batch.end(); };
    // The lists hold raw pointers, so they are purged before the owner's list frees the
    // components.
    std::erase_if(updateList, inBatch);
    std::erase_if(fixedList, inBatch);
    std::erase_if(raycastList, inBatch);
    for (Component* c : batch) {
        auto& list = c->owner->components;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
    }
}

void World::Register(Component* component) {
    // A subclass of a Behaviour may add hooks its base lacks: then visit it for everything.
    if (!component->hooksOf || *component->hooksOf != typeid(*component)) component->hooks = {};
    ++componentCount;
    if (component->hooks.start || component->hooks.update || component->hooks.fixedUpdate) {
        updateList.push_back(component);  // FixedUpdate waits for Start, which this list runs
    }
    if (component->hooks.fixedUpdate) fixedList.push_back(component);
    if (component->raycastKind != Component::RaycastKind::None) raycastList.push_back(component);
}

// Hands ownership to the caller, with the object's children still attached; null if its list
// doesn't hold it.
std::unique_ptr<GameObject> World::Detach(GameObject* object) {
    auto& list = object->parent ? object->parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object->parent = nullptr;
    return owned;
}

void World::FlushDestroyed() {
    // Repeats because an OnDestroy may queue further objects or components.
    while (!pendingDestroy.empty() || !pendingComponents.empty()) {
        // Components removed on their own go first, so their objects' destruction never sees them.
        FlushDestroyedComponents();
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy);
        // An object whose ancestor is destroyed too goes with that ancestor.
        std::vector<GameObject*> tops;
        // If A and its child B are both queued, B finds dead A above it and is dropped. Detaching
        // B separately would touch it after A had freed it.
        for (GameObject* o : batch) {
            bool ancestorDead = false;
            for (GameObject* p = o->parent; p; p = p->parent) {
                if (!p->IsAlive()) ancestorDead = true;
            }
            if (!ancestorDead) tops.push_back(o);
        }
        std::vector<Component*> dying;
        for (GameObject* top : tops) CollectComponents(*top, dying);
        // Every OnDestroy runs before anything in the batch is freed, so components can still
        // reach one another.
        for (Component* c : dying) c->OnDestroy();
        componentCount -= std::min(componentCount, dying.size());
        auto dead = [](Component* c) { return !c->IsAlive(); };
        std::erase_if(updateList, dead);
        std::erase_if(fixedList, dead);
        std::erase_if(raycastList, dead);
        for (GameObject* top : tops) Detach(top).reset();
    }
}

// Due times use the scaled clock: at a timeScale of 0.5, a delay of 1 takes about two real
// seconds.
void World::InvokeAfter(float delay, std::function<void()> call, const Object* owner, std::string name) {
    delayedCalls.Add(time.now + delay, std::move(call), owner, std::move(name));
}

// Turns uneven frames into equal steps and carries the rest over: with a 0.02 step, a delta of
// 0.05 runs two steps and keeps 0.01.
void World::RunFixedSteps(float scaledDelta) {
    fixedAccumulator += scaledDelta;
    double cap = static_cast<double>(time.fixedDeltaTime) * time.maxFixedStepsPerFrame;
    // Drops time beyond the cap so a long frame can't pile up steps: with 0.02 and at most 5
    // steps, 0.3 is cut to 0.1.
    if (fixedAccumulator > cap + kStepEpsilon) fixedAccumulator = cap;
    float frameDelta = time.deltaTime;
    while (fixedAccumulator + kStepEpsilon >= time.fixedDeltaTime) {
        fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        // FixedUpdate reads the fixed step as deltaTime; the frame's own value is put back after
        // the loop.
        time.deltaTime = time.fixedDeltaTime;
        // Components registered during the loop wait for the next step. Indexing is needed because
        // such additions may reallocate the list.
        const size_t count = fixedList.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = fixedList[i];
            if (c->started && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        physics.Step(time.fixedDeltaTime);
    }
    // The slack can leave the balance slightly negative after a step.
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    time.deltaTime = frameDelta;
}

// Components added while this runs wait until the next frame. Inactive ones stay listed and get
// Start once they are active.
void World::RunUpdates() {
    const size_t count = updateList.size();
    bool startedOnly = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList[i];
        if (!c->IsActiveAndEnabled()) continue;
        if (!c->started) {
            c->started = true;
            c->Start();
            if (!c->hooks.update) {
                startedOnly = true;
                continue;
            }
            // Start may have disabled or destroyed its own component.
            if (!c->IsActiveAndEnabled()) continue;
        }
        c->Update();
    }
    // Started and nothing to update: the loop is done with them.
    if (startedOnly) std::erase_if(updateList, [](Component* c) { return c->started && !c->hooks.update; });
}

// Fixed steps come before updates, so a component's first FixedUpdate falls in a later frame than
// its Start. Destruction is flushed after all game code and before drawing.
void World::Step(double realDeltaSeconds) {
    current = this;
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    time.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time.realtimeSinceStartup += realDeltaSeconds;
    // Clamped first, then scaled: a 2 second hitch with a maximum of 0.1 and a timeScale of 0.5
    // gives 0.05, while the unscaled delta stays 2.
    float clamped = std::min(static_cast<float>(realDeltaSeconds), time.maximumDeltaTime);
    time.deltaTime = clamped * std::max(0.0f, time.timeScale);
    time.now += time.deltaTime;
    ++time.frameCount;

    input.BeginFrame();
    for (auto& hook : frameStartHooks) hook();
    RunFixedSteps(time.deltaTime);
    RunUpdates();
    delayedCalls.RunDue(time.now);
    routines.Tick();
    tweens.Advance(time.deltaTime);
    // Nearly every frame destroys nothing.
    if (!pendingDestroy.empty() || !pendingComponents.empty()) FlushDestroyed();
    if (onDraw) onDraw();
}

void World::StepFrames(int frames) {
    double dt = 1.0 / std::max(1, time.targetFrameRate);
    for (int i = 0; i < frames; ++i) Step(dt);
}

// Rounds to whole frames: at 30 per second, 0.5 runs 15 frames and 0.01 runs none.
void World::StepSeconds(double seconds) {
    int rate = std::max(1, time.targetFrameRate);
    StepFrames(static_cast<int>(std::lround(seconds * rate)));
}

}  // namespace snackboard
