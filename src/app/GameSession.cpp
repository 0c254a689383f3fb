#include "app/GameSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/DirectStart.h"
#include "app/EngineTrace.h"
#include "app/ReportFile.h"
#include "app/SoundOutTrace.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "game/RunReport.h"
#include "game/RunReportRecorder.h"
#include "core/KeyNotFoundError.h"
#include "engine/app/Trace.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OutputClock.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/input/InputRouter.h"
#include "engine/input/ScriptedKeys.h"
#include "engine/root/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#if defined(__EMSCRIPTEN__)
#include "engine/web/WorkletAudioDevice.h"
#endif
#include "game/Autoplay.h"
#include "scenes/Scenes.h"
#include "ui/menus/SceneSwitcher.h"

namespace earshot::app {
namespace {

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
    p.speech = !o.headless          ? engine::SpeechChoice::Auto
               : o.pacedSpeech ? engine::SpeechChoice::PacedRecording
                               : engine::SpeechChoice::Recording;
    return p;
}

} // namespace

// The renderer keeps one screenshot request at a time; the next is asked for when one is written.
class GameSession::Screenshots {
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


GameSession::GameSession(const Options& o) : options_(o), wallStart_(std::chrono::steady_clock::now()) {
    if (o.log) engine::Log::SetFile(*o.log);
    if (o.dev) engine::Log::SetLevel(engine::LogLevel::Debug);
    if (o.seed) engine::Random::Seed(*o.seed);
    const auto assets = engine::Resources::ResolveRoot(o.assets ? std::optional<std::filesystem::path>(*o.assets) : std::nullopt);
    engine::Resources::SetGlobalRoot(assets);
    engine::SettingsStore::Configure(
        engine::SettingsStore::ResolveDataDir(o.dataDir ? std::optional<std::filesystem::path>(*o.dataDir) : std::nullopt));

    world_ = std::make_unique<engine::World>();
    auto& world = *world_;
    world.App().SetDevMode(o.dev);
    world.App().SetHeadless(o.headless);
    if (o.trace) engine::Trace::Open(*o.trace);
    engine::Trace::SetClock(&world.Time());

    engine::AudioOptions audioOptions;
    audioOptions.output = o.headless ? engine::AudioOutput::Offline : engine::AudioOutput::Device;
    if (o.audioBuffer) audioOptions.bufferFrames = *o.audioBuffer;
    // A traced windowed run notes when each buffer leaves for the sound card ("sound_out" lines).
    outputClock_ = std::make_unique<engine::OutputClock>();
    const bool traceSoundOut = o.trace && !o.headless;
    if (traceSoundOut) {
        audioOptions.deviceObserver = &engine::OutputClock::Observe;
        audioOptions.deviceTimedObserver = &engine::OutputClock::ObserveAt;
        audioOptions.deviceObserverUser = outputClock_.get();
    }
#if defined(__EMSCRIPTEN__)
    // The page renders the mix in an audio worklet of its own where it can.
    audioOptions.openElsewhere = engine::WorkletAudioDevice::Opener();
#endif
    audio_ = std::make_unique<engine::AudioSystem>(world, audioOptions);
    if (o.recordAudio) audio_->StartRecording(*o.recordAudio);
    for (const auto& name : o.silence) audio_->SilenceClip(name);
    if (traceSoundOut && audio_->Output() == engine::AudioOutput::Device) {
        soundOut_ = std::make_unique<SoundOutTrace>(world, *audio_, *outputClock_);
    }

    platform_ = std::make_unique<engine::Platform>(world, PlatformFor(o));
    screenshots_ = std::make_unique<Screenshots>(*platform_, o.screenshots);
    engineTrace_ = std::make_unique<EngineTrace>(world, *platform_);
    scriptedKeys_ = std::make_unique<engine::ScriptedKeys>(world.Time(), o.keys);
    if (!o.keys.empty()) platform_->Input().SetExtraSource(scriptedKeys_.get());

    RegisterScenes(world);
    world.LoadSceneNow(SceneSwitcher::PRELOAD_SCENE);

    if (o.GoesStraightToGame()) {
        std::shared_ptr<const Level> level;
        if (o.level) {
            try {
                level = App::Levels().GetLevel(*o.level);
            } catch (const KeyNotFoundError& e) {
                std::fprintf(stderr, "earshot: --level %d: %s\n", *o.level, e.what());
                engine::Trace::Close();
                startError_ = 2;
                return;
            }
        }
        direct_ = std::make_unique<DirectStart>(world, level);
    }
    if (o.autoplay) {
        auto& bot = world.CreateObject("Autoplay");
        auto& autoplay =
            bot.AddComponent<Autoplay>(Autoplay::Settings::Load(), o.autoplayByEar ? AutoplayMode::Ears : AutoplayMode::State);
        // The ear's guesses between sounds alike follow the run's seed, so seeds differ there too.
        if (o.seed) autoplay.SetGuessSeed(*o.seed);
        world.DontDestroyOnLoad(bot);
    }
}

GameSession::~GameSession() {
    if (!finished_ && !startError_) Finish(false);
    // The parts go in the reverse of the order they came in: the platform before the audio, the
    // audio before the world.
    direct_.reset();
    scriptedKeys_.reset();
    engineTrace_.reset();
    screenshots_.reset();
    // The scenes' objects end while the platform they were handed (the input router, the screen
    // reader) still runs: a page closed with the game may still release what it held there.
    if (world_) world_->DestroyAllObjects();
    platform_.reset();
    soundOut_.reset();
    audio_.reset();
    world_.reset();
}

void GameSession::Finish(bool timedOut) {
    if (finished_) return;
    finished_ = true;
    // Whatever was chosen and not yet written (a page left open) is kept.
    engine::SettingsStore::Instance().Flush();
    platform_->Input().SetExtraSource(nullptr);
    if (options_.report) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        WriteReportFile(*options_.report, ReportNow(*world_, timedOut ? RunResult::TimeOut : RunResult::Quit, wall));
    }
    audio_->StopRecording();
    engine::Trace::Close();
    engine::Trace::SetClock(nullptr);
}

} // namespace earshot::app
