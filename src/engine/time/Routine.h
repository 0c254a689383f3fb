#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Enemy::DeathSequence() {
//       co_await WaitUntil([this] { return !source->IsPlaying(); });
//       Die();
//   }
//   StartRoutine(DeathSequence());
//
// A routine runs at once, inside StartRoutine, up to its first wait. Every wait is first checked in
// the routine step of the next frame (EndOfFrame: at the end of this frame), so a routine never
// resumes twice in one step. Game-time waits follow the scaled clock and freeze at time scale 0;
// real-time waits do not. `co_await OtherRoutine()` runs the inner routine at once and resumes the
// outer one in the same step in which the inner one ends. Routines belong to a component and end
// when its object is deactivated or destroyed; stopping one ends the routines it awaits too.
//
// Write routines as member functions (or free functions taking what they need by value). A lambda
// coroutine keeps its captures in the lambda object, not in the coroutine frame: a temporary lambda,
// `StartRoutine([&]() -> Routine {...}())`, leaves the routine reading a destroyed closure.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, RenderedFrames, Until, While };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;          // game or real time, or the rendered-frame count to reach
    long long frame = 0;       // the frame in which the wait began
    bool inEndPhase = false;   // the wait began during the end-of-frame step
    std::function<bool()> condition;
};

struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a step of the awaiting one.
    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter();
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{std::exchange(handle_, {})}; }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What the scheduler keeps per running routine. Shared with RoutineHandle so that a stale handle
// can tell that its routine has ended.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;   // reads the clock and the frame's phase
    Routine::Handle root;
    Routine::Handle leaf;      // the innermost routine, the one that is waiting
    WaitState wait;
    bool done = false;
    bool stopped = false;
    int executing = 0;         // resumes in progress (a routine may stop itself)
    void Destroy();
};

// Names a running routine, for stopping it. Copyable; a handle to an ended routine is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool operator==(const RoutineHandle& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }

private:
    friend class RoutineScheduler;
    friend class Component;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<RoutineState> state_;
};

// The waits. Each is used as `co_await WaitSeconds(0.5f);`.
//
// Conditions (WaitUntil, WaitWhile): capture only what is trivially destroyed (this, plain
// pointers) in a lambda written inside the co_await. g++ 12 may destroy a temporary of a co_await
// expression twice, and a lambda that captured a Weak or a shared_ptr by value then releases its
// reference twice (seen under AddressSanitizer). Read such a value through a member instead.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
protected:
    static void Suspend(Routine::Handle h, WaitState wait);
};

struct WaitSeconds : WaitBase {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h);
};
struct WaitRealSeconds : WaitBase {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h);
};
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h);
};
struct EndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h);
};
struct WaitRenderedFrames : WaitBase {
    explicit WaitRenderedFrames(int n) : frames(n) {}
    int frames;
    void await_suspend(Routine::Handle h);
};
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h);
};
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h);
};

} // namespace engine
