// Base of everything a handle can point at: a life token that turns false the moment it is destroyed.
#pragma once

#include <memory>

namespace snackboard {

class Object {
public:
    Object() : life(std::make_shared<bool>(true)) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : life(std::make_shared<bool>(true)) {}
    // Assignment keeps this object's own life token, so assigning to itself is already a no-op.
    Object& operator=(const Object&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    virtual ~Object() { *life = false; }

    bool IsAlive() const { return *life; }
    const std::shared_ptr<bool>& LifeToken() const { return life; }

protected:
    void MarkDead() { *life = false; }

private:
    std::shared_ptr<bool> life;
};

}  // namespace snackboard
