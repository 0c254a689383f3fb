#pragma once
// Ends a windowed run after --frames N or --seconds N (real seconds): asks the application to quit
// at the end of the frame that reaches the limit. The headless driver has its own limits.
#include <optional>

#include "engine/scene/System.h"

namespace earshot::app {

class RunLimit : public engine::System {
public:
    RunLimit(std::optional<long long> frames, std::optional<double> seconds) : frames(frames), seconds(seconds) {}
    void AfterUpdate(engine::World& world) override;
    // The limit was reached (the run timed out rather than being quit).
    bool Reached() const { return reached; }

private:
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool reached = false;
};

} // namespace earshot::app
