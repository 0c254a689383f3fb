#include "app/Launcher.h"

#include "app/GameSession.h"
#include "app/RunLimit.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/app/QuitSignal.h"
#include "engine/log/Log.h"
#include "engine/root/WindowedDriver.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"

namespace earshot::app {
namespace {

// A headless run with no limit given stops after this many simulated seconds.
constexpr double kDefaultHeadlessSeconds = 10.0;
// With --autoplay the bot quits after the run; this only stops a run that never ends.
constexpr double kAutoplayHeadlessSeconds = 3600.0;

} // namespace

int RunGame(const Options& o) {
    // First, so a stop asked for during start-up still ends the game through its own shutdown.
    engine::QuitSignal::Install();
    auto session = std::make_unique<GameSession>(o);
    if (auto error = session->StartError()) return *error;
    auto& world = session->World();
    bool timedOut = false;

    if (o.headless) {
        engine::HeadlessLimits limits;
        if (o.frames) limits.maxFrames = *o.frames;
        if (o.seconds) limits.maxSeconds = *o.seconds;
        if (!o.frames && !o.seconds) {
            if (o.autoplay) {
                limits.maxSeconds = kAutoplayHeadlessSeconds;
            } else {
                engine::Log::Info("Headless run without --seconds or --frames: stopping after 10 simulated seconds.");
                limits.maxSeconds = kDefaultHeadlessSeconds;
            }
        }
        engine::HeadlessDriver(world).Run(limits);
        timedOut = !world.App().QuitRequested() && !engine::QuitSignal::Received();
    } else {
        RunLimit limit(o.frames, o.seconds);
        world.AddSystem(limit);
        engine::WindowedDriver(world, session->Platform()).Run();
        world.RemoveSystem(limit);
        timedOut = limit.Reached();
    }

    if (engine::QuitSignal::Received()) engine::Log::Info("Asked to stop; the game ends.");
    session->Finish(timedOut);
    return 0;
}

} // namespace earshot::app
