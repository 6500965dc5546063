// KinematicBody registration and its deferred moves.
#include "engine/kinematic_body.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_2d.h"
#include "engine/world.h"

namespace snackboard {

// A clone starts without the original's pending move and joins physics when it wakes.
KinematicBody::KinematicBody(const KinematicBody& other) : Behaviour<KinematicBody>(other) {}

// Leaving here as well as in OnDestroy keeps physics from holding a pointer to a freed body; after
// the first call Leave finds physics null and stops.
KinematicBody::~KinematicBody() { Leave(); }

void KinematicBody::Awake() {
    // A set physics pointer means the body is already registered, so a second Awake does not
    // register it twice. Templates and bodies without an owner stay unregistered, and Queue
    // refuses their moves.
    if (physics || !Owner() || Owner()->IsTemplate()) return;
    physics = &GetWorld().physics;
    physics->Register(this);
}

void KinematicBody::OnDestroy() { Leave(); }

void KinematicBody::Leave() {
    pending.reset();
    if (!physics) return;
    physics->Unregister(this);
    physics = nullptr;
}

void KinematicBody::MovePosition(Vec3 worldPosition) { Queue({worldPosition, false}); }

void KinematicBody::MovePosition(Vec2 worldPosition) { Queue({Vec3(worldPosition), true}); }

void KinematicBody::Queue(PendingMove move) {
    const char* name = Owner() ? Owner()->Name().c_str() : "(no object)";
    if (!physics || !IsActiveAndEnabled()) {
        Log::Warning("MovePosition ignored: the body on {} is not in play", name);
        return;
    }
    if (!std::isfinite(move.position.x) || !std::isfinite(move.position.y) ||
        (!move.keepZ && !std::isfinite(move.position.z))) {
        Log::Warning("MovePosition ignored: {} was sent to a position that is not finite", name);
        return;
    }
    pending = move;
    physics->movesQueued = true;
}

void KinematicBody::ApplyPendingMove() {
    if (!pending) return;
    PendingMove move = *pending;
    // Clearing before anything else means a move for a body out of play is dropped rather than
    // kept for later, and a move queued while SetPosition runs is not wiped.
    pending.reset();
    if (!IsActiveAndEnabled()) return;
    Vec3 target = move.position;
    // The z is read when the move lands, not when it was queued, so a change of depth in between
    // is kept.
    if (move.keepZ) target.z = Owner()->Position().z;
    Owner()->SetPosition(target);
}

Vec3 KinematicBody::Position() const { return Owner() ? Owner()->Position() : Vec3{}; }

}  // namespace snackboard
