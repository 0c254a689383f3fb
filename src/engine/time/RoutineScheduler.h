#pragma once
#include <memory>
#include <vector>

#include "engine/time/FrameTime.h"
#include "engine/time/Routine.h"

namespace engine {

// Keeps the running routines of one world and resumes them in the routine steps of the frame, by
// the clock it is handed (the world's).
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& clock) : clock_(clock) {}
    ~RoutineScheduler();

    // Runs the routine up to its first wait and keeps it if it did not finish.
    RoutineHandle Start(Routine routine);
    void Stop(const RoutineHandle& handle);
    size_t RunningCount() const;

    // Frame step 6: everything but end-of-frame waits.
    void RunMain();
    // Frame step 10.
    void RunEndOfFrame();
    // True while inside the end-of-frame step (a wait begun there is for the next frame's end).
    bool InEndPhase() const { return inEndPhase_; }
    // The clock the routines' waits are measured by.
    const FrameTime& Clock() const { return clock_; }

private:
    bool Ready(const RoutineState& s, bool endPhase) const;
    void Resume(RoutineState& s);
    void Compact();

    const FrameTime& clock_;
    std::vector<std::shared_ptr<RoutineState>> running_;
    bool inEndPhase_ = false;
    int depth_ = 0;
};

} // namespace engine
