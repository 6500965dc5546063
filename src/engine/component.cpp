// Component lifecycle glue: routines, delayed calls and messages through the owner's world.
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {

// The owner, awoken and started are deliberately not copied: they keep their defaults, so a copy
// starts unattached, with neither Awake nor Start marked as run.
Component::Component(const Component& other)
    : Object(other),
      hooks(other.hooks),
      hooksOf(other.hooksOf),
      raycastKind(other.raycastKind),
      enabled(other.enabled) {}

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    // The flag changes before the hook runs, so an override that asks IsActiveAndEnabled sees the
    // new state. Setting the same value again never reaches the hook.
    enabled = on;
    OnEnabledChanged();
}

// Needs an owner, which is not checked here; the methods below test for one before calling.
World& Component::GetWorld() const { return owner->GetWorld(); }

void Component::Kill() {
    MarkDead();
    // Its routines end at the next routine pass, which then has to look at every routine.
    if (owner) GetWorld().routines.OwnerDied();
}

bool Component::HandleMessage(const std::string&, const std::string&) { return false; }

RoutineHandle Component::StartRoutine(Routine routine) {
    // The caller gets an empty handle when the routine is refused.
    if (!owner || owner->IsTemplate() || !IsAlive()) {
        Log::Warning("routine not started: component is not in the scene");
        return {};
    }
    return GetWorld().routines.Start(std::move(routine), this, LifeToken());
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (owner) GetWorld().routines.Stop(handle);
}

void Component::StopAllRoutines() {
    if (owner) GetWorld().routines.StopAllOf(this);
}

void Component::Invoke(const std::string& method, float delay) {
    if (!owner || !IsAlive()) return;
    // The call runs later, so the lambda holds its own copy of the method name. Passing this and
    // the name again labels the call, which is how CancelInvoke and IsInvoking find it.
    GetWorld().InvokeAfter(
        delay,
        [this, method] {
            if (!HandleMessage(method, "")) {
                Log::Warning("delayed call: {} has no operation named \"{}\"", owner->Name(), method);
            }
        },
        this, method);
}

// Drops every waiting call of this component with that name, not just the next one.
void Component::CancelInvoke(const std::string& method) {
    if (owner) GetWorld().delayedCalls.Cancel(this, method);
}

bool Component::IsInvoking(const std::string& method) const {
    return owner && GetWorld().delayedCalls.Has(this, method);
}

}  // namespace snackboard
