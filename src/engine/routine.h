// Routines: C++20 coroutines stepped by the frame loop (wait a frame, seconds, a condition, a routine, a pending
// operation).
//
// Write routines as member functions or free functions taking arguments by value; a capturing
// lambda called in place dies before its coroutine resumes. Start a nested routine into a named
// local and `co_await std::move(it)`: GCC 12 can destroy the temporaries of a call written inside
// a co_await expression twice.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace snackboard {

struct RoutineState;
class RoutineScheduler;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// Awaitables. A routine writes `co_await NextFrame{}`, `co_await WaitSeconds{1.5f}`,
// `co_await WaitUntil{[&] { return ready; }}`, `co_await OtherRoutine()`, or
// `co_await request` for anything with IsDone() (pending operations such as web requests).
struct NextFrame {};
struct WaitSeconds {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

template <typename T>
concept PendingOperation = requires(const T& op) {
    { op.IsDone() } -> std::convertible_to<bool>;
};

// The suspension every awaitable above becomes: resume when `ready` holds (polled once a frame).
struct RoutineSuspend {
    RoutineState* state;
    std::function<bool()> ready;
    bool immediate = false;
    // Frame and time waits, the most common by far, are kept as numbers instead of a callable:
    // ready once the frame count passes afterFrame and, with a deadline, the time reaches it.
    // A condition is asked only once the frame count passes afterFrame (0: at once).
    bool timed = false;
    int64_t afterFrame = 0;
    bool hasDeadline = false;
    double deadline = 0;

    bool await_ready() const noexcept { return immediate; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    RoutineSuspend await_transform(NextFrame);
    RoutineSuspend await_transform(WaitSeconds wait);
    // By reference: GCC 12 may destroy a by-value operand of co_await twice.
    RoutineSuspend await_transform(const WaitUntil& wait);
    RoutineSuspend await_transform(Routine&& child);
    template <PendingOperation P>
    RoutineSuspend await_transform(P& pending) {
        const P* op = &pending;
        return RoutineSuspend{state, [op] { return static_cast<bool>(op->IsDone()); },
                              static_cast<bool>(pending.IsDone())};
    }
};

// A handle to a started routine; safe to keep after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return state; }

private:
    std::weak_ptr<RoutineState> state;
};

}  // namespace snackboard
