/*
 * Links nested coroutines into one chain and records what the chain is waiting for. The chain
 * shares one RoutineState, whose leaf is the frame the scheduler resumes next: awaiting a routine
 * moves leaf inward, finishing one moves it back out. The waits only store a deadline or condition
 * there; the scheduler decides when it is met.
 */
#include "engine/time/Routine.h"

#include <cassert>
#include <exception>

#include "engine/log/Log.h"
#include "engine/time/FrameTime.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

// Returning the continuation resumes the parent within the same step. The finished child stays
// suspended, and its frame is freed by the parent's NestedAwaiter. Without a continuation this is
// the root, so done is set for the scheduler to see.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// Once this returns, the coroutine goes on to its final suspend. With asserts compiled out, a
// routine that threw therefore ends like a finished one, and a parent awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    // Routines are game logic: an exception escaping one is a programmer's mistake.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine threw: ") + e.what());
    } catch (...) {
        Log::Error("a routine threw an unknown exception");
    }
    assert(false && "a routine let an exception escape; catch it where files are loaded");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) child.destroy();
}

// The child must have the state before it runs, because its first wait reads the scheduler through
// it.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->leaf = child;
    return child;
}

void RoutineState::Destroy() {
    // Destroying the root frame destroys the awaiters it holds, and with them the nested routines.
    if (root) root.destroy();
    // Emptying root makes a second Destroy harmless.
    root = {};
    leaf = {};
    wait.condition = nullptr;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopped;
}

// Overwrites the placeholder frame and phase that the callers pass. Ready compares both with the
// current step to keep a wait from ending in the step that began it.
void WaitBase::Suspend(Routine::Handle h, WaitState wait) {
    RoutineState* s = h.promise().state;
    assert(s && "a routine must be started with StartRoutine before it can wait");
    s->leaf = h;
    wait.frame = s->scheduler->Clock().FrameCount();
    wait.inEndPhase = s->scheduler->InEndPhase();
    s->wait = std::move(wait);
}

// At game time 12.0, WaitSeconds(0.5) stores 12.5 and ends in the first main step, from the next
// frame on, whose game time has reached that.
void WaitSeconds::await_suspend(Routine::Handle h) {
    const FrameTime& clock = h.promise().state->scheduler->Clock();
    Suspend(h, WaitState{WaitKind::GameSeconds, clock.GameTime() + seconds, 0, false, nullptr});
}
void WaitRealSeconds::await_suspend(Routine::Handle h) {
    const FrameTime& clock = h.promise().state->scheduler->Clock();
    Suspend(h, WaitState{WaitKind::RealSeconds, clock.RealTime() + seconds, 0, false, nullptr});
}
void NextFrame::await_suspend(Routine::Handle h) { Suspend(h, WaitState{WaitKind::NextFrame, 0, 0, false, nullptr}); }
void EndOfFrame::await_suspend(Routine::Handle h) { Suspend(h, WaitState{WaitKind::EndOfFrame, 0, 0, false, nullptr}); }
void WaitRenderedFrames::await_suspend(Routine::Handle h) {
    const FrameTime& clock = h.promise().state->scheduler->Clock();
    Suspend(h, WaitState{WaitKind::RenderedFrames, double(clock.RenderedFrameCount() + frames), 0, false, nullptr});
}
void WaitUntil::await_suspend(Routine::Handle h) { Suspend(h, WaitState{WaitKind::Until, 0, 0, false, std::move(condition)}); }
void WaitWhile::await_suspend(Routine::Handle h) { Suspend(h, WaitState{WaitKind::While, 0, 0, false, std::move(condition)}); }

} // namespace engine
