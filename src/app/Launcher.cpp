#include "app/Launcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/DirectStart.h"
#include "app/EngineTrace.h"
#include "app/ReportFile.h"
#include "app/RunLimit.h"
#include "app/SoundOutTrace.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "game/RunReport.h"
#include "game/RunReportRecorder.h"
#include "core/KeyNotFoundError.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/QuitSignal.h"
#include "engine/app/Trace.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OutputClock.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/input/InputRouter.h"
#include "engine/input/ScriptedKeys.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowedDriver.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "game/Autoplay.h"
#include "scenes/Scenes.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot::app {
namespace {

// A headless run with no limit given stops after this many simulated seconds.
constexpr double kDefaultHeadlessSeconds = 10.0;
// With --autoplay the bot quits after the run; this only stops a run that never ends.
constexpr double kAutoplayHeadlessSeconds = 3600.0;

// The summary of the run, from the live game scene or, once it is gone, the last run that ended.
RunReport ReportNow(const engine::World& world, RunResult ifRunning, double wallSeconds) {
    RunReport report;
    if (auto* game = GameManager::Instance()) report = game->Report(ifRunning);
    else if (auto last = RunReportRecorder::LastReport()) report = *last;
    else if (const auto& level = App::SelectedLevel()) {
        report.mode = IsEndless(*level) ? "endless" : "story";
        report.levelIndex = level->Index;
        report.levelName = level->Name;
        report.result = ifRunning;
    }
    report.frames = world.Time().FrameCount();
    report.wallSeconds = wallSeconds;
    return report;
}

engine::PlatformOptions PlatformFor(const Options& o) {
    engine::PlatformOptions p;
    p.headless = o.headless;
    p.screenReaderOn = o.screenReader != ScreenReaderMode::Off;
    // Headless: nothing is said aloud, but every utterance is kept (and traced).
    p.speech = o.headless ? engine::SpeechChoice::Recording : engine::SpeechChoice::Auto;
    return p;
}

// The renderer keeps one screenshot request at a time; the next is asked for when one is written.
class Screenshots {
public:
    Screenshots(engine::Platform& platform, std::vector<ScreenshotRequest> requests)
        : platform(platform), queue(std::move(requests)) {
        std::stable_sort(queue.begin(), queue.end(), [](auto& a, auto& b) { return a.atSeconds < b.atSeconds; });
        listener = platform.Render().OnScreenshot.Add([this](const std::string&, bool) { Next(); });
        Next();
    }
    ~Screenshots() { platform.Render().OnScreenshot.Remove(listener); }
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

private:
    void Next() {
        if (next >= queue.size()) return;
        const auto& shot = queue[next++];
        platform.RequestScreenshot(shot.file, shot.atSeconds);
    }
    engine::Platform& platform;
    std::vector<ScreenshotRequest> queue;
    size_t next = 0;
    engine::ListenerHandle listener;
};

} // namespace

int RunGame(const Options& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    // First, so a stop asked for during start-up still ends the game through its own shutdown.
    engine::QuitSignal::Install();
    if (o.log) engine::Log::SetFile(*o.log);
    if (o.dev) engine::Log::SetLevel(engine::LogLevel::Debug);
    if (o.seed) engine::Random::Seed(*o.seed);
    const auto assets = engine::Resources::ResolveRoot(o.assets ? std::optional<std::filesystem::path>(*o.assets) : std::nullopt);
    engine::Resources::SetGlobalRoot(assets);
    engine::SettingsStore::Configure(
        engine::SettingsStore::ResolveDataDir(o.dataDir ? std::optional<std::filesystem::path>(*o.dataDir) : std::nullopt));

    engine::World world;
    world.App().SetDevMode(o.dev);
    world.App().SetHeadless(o.headless);
    if (o.trace) engine::Trace::Open(*o.trace);
    engine::Trace::SetClock(&world.Time());

    engine::AudioOptions audioOptions;
    audioOptions.output = o.headless ? engine::AudioOutput::Offline : engine::AudioOutput::Device;
    if (o.audioBuffer) audioOptions.bufferFrames = *o.audioBuffer;
    // A traced windowed run notes when each buffer leaves for the sound card ("sound_out" lines).
    engine::OutputClock outputClock;
    const bool traceSoundOut = o.trace && !o.headless;
    if (traceSoundOut) {
        audioOptions.deviceObserver = &engine::OutputClock::Observe;
        audioOptions.deviceObserverUser = &outputClock;
    }
    engine::AudioSystem audio(world, audioOptions);
    if (o.recordAudio) audio.StartRecording(*o.recordAudio);
    for (const auto& name : o.silence) audio.SilenceClip(name);
    std::unique_ptr<SoundOutTrace> soundOut;
    if (traceSoundOut && audio.Output() == engine::AudioOutput::Device) {
        soundOut = std::make_unique<SoundOutTrace>(world, audio, outputClock);
    }

    engine::Platform platform(world, PlatformFor(o));
    Screenshots screenshots(platform, o.screenshots);
    EngineTrace engineTrace(world, platform);
    engine::ScriptedKeys scriptedKeys(world.Time(), o.keys);
    if (!o.keys.empty()) platform.Input().SetExtraSource(&scriptedKeys);

    RegisterScenes(world);
    world.LoadSceneNow(SceneSwitcher::PRELOAD_SCENE);

    std::unique_ptr<DirectStart> direct;
    if (o.GoesStraightToGame()) {
        std::shared_ptr<const Level> level;
        if (o.level) {
            try {
                level = App::Levels().GetLevel(*o.level);
            } catch (const KeyNotFoundError& e) {
                std::fprintf(stderr, "earshot: --level %d: %s\n", *o.level, e.what());
                engine::Trace::Close();
                return 2;
            }
        }
        direct = std::make_unique<DirectStart>(world, level);
    }
    if (o.autoplay) {
        auto& bot = world.CreateObject("Autoplay");
        auto& autoplay =
            bot.AddComponent<Autoplay>(Autoplay::Settings::Load(), o.autoplayByEar ? AutoplayMode::Ears : AutoplayMode::State);
        if (o.seed) autoplay.SetGuessSeed(*o.seed);
        world.DontDestroyOnLoad(bot);
    }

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
        engine::WindowedDriver(world, platform).Run();
        world.RemoveSystem(limit);
        timedOut = limit.Reached();
    }
    if (engine::QuitSignal::Received()) engine::Log::Info("Asked to stop; the game ends.");
    // Whatever was chosen and not yet written (a page left open) is kept.
    engine::SettingsStore::Instance().Flush();

    platform.Input().SetExtraSource(nullptr);
    if (o.report) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        WriteReportFile(*o.report, ReportNow(world, timedOut ? RunResult::TimeOut : RunResult::Quit, wall));
    }
    audio.StopRecording();
    engine::Trace::Close();
    engine::Trace::SetClock(nullptr);
    return 0;
}

} // namespace earshot::app
