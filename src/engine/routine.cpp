// Routine coroutine type and its scheduler.
#include "engine/routine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/log.h"
#include "engine/routine_scheduler.h"

namespace snackboard {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void RoutineSuspend::await_suspend(std::coroutine_handle<>) noexcept {
    // A routine runs with its last wait cleared, so a frame or time wait has nothing to move.
    if (!timed) state->ready = std::move(ready);
    state->timed = timed;
    state->afterFrame = afterFrame;
    state->hasDeadline = hasDeadline;
    state->deadline = deadline;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

RoutineSuspend Routine::promise_type::await_transform(NextFrame) {
    const GameTime& t = state->scheduler->Time();
    RoutineSuspend suspend{state, nullptr};
    suspend.timed = true;
    suspend.afterFrame = t.frameCount;
    return suspend;
}

RoutineSuspend Routine::promise_type::await_transform(WaitSeconds wait) {
    const GameTime& t = state->scheduler->Time();
    RoutineSuspend suspend{state, nullptr};
    suspend.timed = true;
    suspend.afterFrame = t.frameCount;
    suspend.hasDeadline = true;
    suspend.deadline = t.now + wait.seconds;
    return suspend;
}

RoutineSuspend Routine::promise_type::await_transform(const WaitUntil& wait) {
    const GameTime& t = state->scheduler->Time();
    if (!wait.condition) return RoutineSuspend{state, nullptr, true};
    // The condition itself is kept, with the frame it may first be asked on beside it: a waiting
    // routine costs one call of its own test a frame.
    RoutineSuspend suspend{state, wait.condition};
    suspend.afterFrame = t.frameCount;
    return suspend;
}

RoutineSuspend Routine::promise_type::await_transform(Routine&& child) {
    RoutineScheduler* scheduler = state->scheduler;
    auto childState = scheduler->Launch(std::move(child), state->owner, state->ownerLife);
    if (!childState || childState->done) return RoutineSuspend{state, nullptr, true};
    // The waiter link resumes this routine in the same frame the child ends; the poll is a backstop.
    childState->waiter = state->self;
    std::weak_ptr<RoutineState> weakChild = childState;
    return RoutineSuspend{state, [weakChild] {
                              auto c = weakChild.lock();
                              return !c || c->done;
                          }};
}

bool RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && !s->done && !s->stopped && s->ownerLife && *s->ownerLife;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const Object* owner, std::shared_ptr<bool> ownerLife) {
    return RoutineHandle(Launch(std::move(routine), owner, std::move(ownerLife)));
}

std::shared_ptr<RoutineState> RoutineScheduler::Launch(Routine routine, const Object* owner,
                                                       std::shared_ptr<bool> ownerLife) {
    if (!routine.Valid()) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->self = state;
    state->scheduler = this;
    state->owner = owner;
    state->ownerLife = std::move(ownerLife);
    entries.push_back(state);
    rescan = true;
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->running) return;
    rescan = true;  // its next wait is another one
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopped) {
        Kill(*state);
        auto waiter = state->waiter.lock();
        if (waiter && !waiter->done && waiter->ownerLife && *waiter->ownerLife) {
            waiter->ready = nullptr;
            waiter->timed = false;
            Resume(waiter);
        }
    }
}

void RoutineScheduler::Kill(RoutineState& state) {
    rescan = true;
    if (state.running) {
        state.stopped = true;  // stopping itself: freed when it next suspends
        return;
    }
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
    state.done = true;
    ++endedSinceSweep;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto state = handle.State().lock()) {
        state->stopped = true;
        Kill(*state);
    }
}

void RoutineScheduler::StopAll() {
    for (auto& entry : entries) {
        entry->stopped = true;
        Kill(*entry);
    }
    entries.clear();
}

void RoutineScheduler::StopAllOf(const Object* owner) {
    for (auto& entry : entries) {
        if (entry->owner == owner) {
            entry->stopped = true;
            Kill(*entry);
        }
    }
}

namespace {

// Whether a routine's wait is over: a frame or time wait, else its condition.
bool WaitOver(const RoutineState& state, const GameTime& time) {
    if (state.timed) {
        return time.frameCount > state.afterFrame && (!state.hasDeadline || time.now + kTimeEpsilon >= state.deadline);
    }
    return time.frameCount > state.afterFrame && state.ready && state.ready();
}

}  // namespace

void RoutineScheduler::Visit(size_t index) {
    // Entries leave the list only at the end of a Tick, so the state outlives the checks; a
    // resumed routine may start others and move the list, so a resume holds its own reference.
    RoutineState& waiting = *entries[index];
    if (waiting.done) return;
    if (waiting.stopped || !waiting.ownerLife || !*waiting.ownerLife) {
        Kill(waiting);
        return;
    }
    if (WaitOver(waiting, time)) {
        std::shared_ptr<RoutineState> state = entries[index];
        state->ready = nullptr;
        state->timed = false;
        Resume(state);
    }
}

void RoutineScheduler::Tick() {
    const size_t count = entries.size();
    const bool everyEntry = rescan || !(time.now + kTimeEpsilon < quietUntil);
    if (!everyEntry) {
        // Every other entry is a timed wait not yet over, with its owner alive.
        for (size_t k = 0; k < conditionWaits.size(); ++k) {
            const size_t i = conditionWaits[k];
            Visit(i);
            if (rescan) {
                // That resume may have ended owners further down the list: their routines end
                // this Tick, as a look at every entry would end them.
                for (size_t j = i + 1; j < count && j < entries.size(); ++j) Visit(j);
                break;
            }
        }
    } else {
        rescan = false;
        for (size_t i = 0; i < count && i < entries.size(); ++i) Visit(i);
    }
    // Most frames end no routine: the list is swept only after one has ended.
    if (endedSinceSweep != 0) {
        endedSinceSweep = 0;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& s) { return s->done; }),
                      entries.end());
    }
    if (everyEntry && !rescan) NoteWaits();
}

void RoutineScheduler::NoteWaits() {
    conditionWaits.clear();
    quietUntil = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < entries.size(); ++i) {
        const RoutineState& s = *entries[i];
        if (s.done) continue;
        if (!s.timed) {
            conditionWaits.push_back(i);
        } else if (!s.hasDeadline) {
            quietUntil = -std::numeric_limits<double>::infinity();  // a frame wait: over next frame
        } else if (s.deadline < quietUntil) {
            quietUntil = s.deadline;
        }
    }
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace snackboard
