// Runs the world's routines once per frame after the updates, in the order they were started.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_time.h"
#include "engine/routine.h"

namespace snackboard {

class Object;

struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    std::shared_ptr<bool> ownerLife;
    const Object* owner = nullptr;
    std::function<bool()> ready;
    // A frame or time wait (see RoutineSuspend), used instead of `ready` when `timed`.
    bool timed = false;
    bool hasDeadline = false;
    int64_t afterFrame = 0;
    double deadline = 0;
    std::weak_ptr<RoutineState> self;
    std::weak_ptr<RoutineState> waiter;  // the routine awaiting this one
    bool done = false;
    bool stopped = false;
    bool running = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& gameTime) : time(gameTime) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; it stops with its owner's life token.
    RoutineHandle Start(Routine routine, const Object* owner, std::shared_ptr<bool> ownerLife);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Object* owner);
    void StopAll();

    // Resumes every routine whose wait is over; called once per frame after the updates.
    void Tick();
    // A component died: routines it owns end at the next Tick, which must look at all of them.
    void OwnerDied() { rescan = true; }

    size_t ActiveCount() const;
    const GameTime& Time() const { return time; }

private:
    friend struct Routine::promise_type;
    std::shared_ptr<RoutineState> Launch(Routine routine, const Object* owner, std::shared_ptr<bool> ownerLife);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Kill(RoutineState& state);
    // One entry's turn in a Tick: ended with its owner, resumed if its wait is over, else left.
    void Visit(size_t index);
    void NoteWaits();

    const GameTime& time;
    std::vector<std::shared_ptr<RoutineState>> entries;
    size_t endedSinceSweep = 0;  // routines marked done since the list was last swept
    // Most frames only the condition waits can be over. Unless a routine started, resumed or
    // ended, or an owner died, since the last Tick that looked at every entry (rescan), and
    // while the time is short of every timed wait's deadline (quietUntil), a Tick looks only
    // at the condition waits, listed in entry order by that Tick.
    bool rescan = true;
    double quietUntil = 0;
    std::vector<size_t> conditionWaits;
};

}  // namespace snackboard
