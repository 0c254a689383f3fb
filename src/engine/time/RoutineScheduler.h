#pragma once
#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class World;

// Keeps the running routines of one world and resumes them in the routine steps of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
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

private:
    bool Ready(const RoutineState& s, bool endPhase) const;
    void Resume(RoutineState& s);
    void Compact();

    World& world_;
    std::vector<std::shared_ptr<RoutineState>> running_;
    bool inEndPhase_ = false;
    int depth_ = 0;
};

} // namespace engine
