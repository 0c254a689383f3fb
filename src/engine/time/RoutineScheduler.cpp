/*
 * Steps through the running routines twice a frame, resuming those whose wait is over. Start,
 * RunMain and RunEndOfFrame go through Resume, which may re-enter the scheduler when a routine
 * starts or stops another. The depth count therefore puts off removing list entries until the
 * outermost call is finished.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>


namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : running_) s->Destroy();
}

// The local shared_ptr keeps the state alive through Resume, which may already drop a finished
// routine from the list. The returned handle then reports that nothing is running.
RoutineHandle RoutineScheduler::Start(Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->root = handle;
    state->leaf = handle;
    handle.promise().state = state.get();
    running_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.state_.lock();
    if (!s || s->done || s->stopped) return;
    s->stopped = true;
    // A routine that stops itself is destroyed once it has suspended again.
    if (s->executing == 0) s->Destroy();
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                             [](auto& s) { return !s->done && !s->stopped; }));
}

bool RoutineScheduler::Ready(const RoutineState& s, bool endPhase) const {
    const WaitState& w = s.wait;
    const FrameTime& t = clock_;
    // A wait begun in the main step of frame 7 ends at the end of frame 7; one begun in that end
    // step waits for the end of frame 8.
    if (w.kind == WaitKind::EndOfFrame) return endPhase && (t.FrameCount() > w.frame || !w.inEndPhase);
    if (endPhase) return false;
    // Every other wait is first looked at in the frame after it began.
    if (t.FrameCount() <= w.frame) return false;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return t.GameTime() >= w.until;
    case WaitKind::RealSeconds: return t.RealTime() >= w.until;
    case WaitKind::RenderedFrames: return double(t.RenderedFrameCount()) >= w.until;
    case WaitKind::Until: return w.condition && w.condition();
    // An empty condition ends a While wait at once, whereas an Until wait without one is not
    // ready.
    case WaitKind::While: return !w.condition || !w.condition();
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}

// The old wait is cleared before resuming because the routine writes its next one during resume().
void RoutineScheduler::Resume(RoutineState& s) {
    s.wait.kind = WaitKind::None;
    s.wait.condition = nullptr;
    ++s.executing;
    ++depth_;
    s.leaf.resume();
    --depth_;
    --s.executing;
    // Stop leaves an executing routine's frame alone; it is suspended again here and can be
    // destroyed.
    if (s.stopped && s.executing == 0) s.Destroy();
    if (s.done && s.root) s.Destroy();
    if (depth_ == 0) Compact();
}

void RoutineScheduler::RunMain() {
    ++depth_;
    // Routines started during this step already ran their first part; they wait for the next frame.
    const size_t count = running_.size();
    // Indexing is needed because a resumed routine may call Start, which can reallocate the vector
    // and invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        auto s = running_[i];   // keep it alive while it runs
        if (s->done || s->stopped || !s->root) continue;
        if (Ready(*s, false)) Resume(*s);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    // Set before any resume, so that waits begun in this step are stamped as such.
    inEndPhase_ = true;
    ++depth_;
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        auto s = running_[i];
        if (s->done || s->stopped || !s->root) continue;
        if (Ready(*s, true)) Resume(*s);
    }
    --depth_;
    inEndPhase_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    std::erase_if(running_, [](const std::shared_ptr<RoutineState>& s) { return (s->done || s->stopped) && s->executing == 0; });
}

} // namespace engine
