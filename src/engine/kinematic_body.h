// KinematicBody: a rigid body moved only by the game; its moves land at the next physics step.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/math_types.h"

namespace snackboard {

class Physics2D;

class KinematicBody : public Behaviour<KinematicBody> {
public:
    KinematicBody() = default;
    KinematicBody(const KinematicBody& other);
    ~KinematicBody() override;

    // The owner moves to this world position during the next physics step; a later call before
    // that step wins. Ignored (logged) for a body not in play or a position that is not finite.
    void MovePosition(Vec3 worldPosition);
    // Keeps the owner's z.
    void MovePosition(Vec2 worldPosition);

    bool HasPendingMove() const { return pending.has_value(); }
    // Drops a move that has not landed yet, so a tween started now is not undone by the next step.
    void CancelPendingMove() { pending.reset(); }
    Vec3 Position() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    struct PendingMove {
        Vec3 position;
        bool keepZ = false;
    };
    void Queue(PendingMove move);
    // Run by the step: moves the owner, or drops the move when the body went out of play.
    void ApplyPendingMove();
    void Leave();

    std::optional<PendingMove> pending;
    Physics2D* physics = nullptr;  // set while registered
};

}  // namespace snackboard
