#pragma once
// A whole story run in a headless world, started as the game starts one: the platform (recorded
// speech, no window), an offline audio system, every scene registered, the start-up object loaded,
// and then the chosen level switched to through the scene switcher. The trace is captured, so tests
// read what was played, shown and said; the clock steps 1/64 s so game-time sums are exact.
//
// Levels come from the baked assets' catalogue, or are given as a record (index 4 by default, so
// that the level controller and the catalogue's next level behave as in the story).
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Hats.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/app/Trace.h"
#include "TraceValues.h"   // beside this header, so benchmarks that reach it by path find it too
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/root/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "player/Commentator.h"
#include "player/Player.h"
#include "player/Spellcaster.h"
#include "scenes/Scenes.h"
#include "ui/game/IntroOverlay.h"
#include "ui/menus/SceneSwitcher.h"

namespace testing_support {

class StoryWorld {
public:
    static constexpr double kStep = 1.0 / 64.0;

    // A level from the catalogue, by Index.
    explicit StoryWorld(int levelIndex, std::uint64_t seed = 7) : StoryWorld(seed) {
        Play(earshot::App::Levels().GetLevel(levelIndex));
    }
    // A level record made by the test, played with the hat of that Id (0: the catalogue's first).
    explicit StoryWorld(earshot::Level level, std::uint64_t seed = 7, int hatId = 0) : StoryWorld(seed) {
        if (hatId != 0) earshot::App::SetSelectedHat(earshot::App::Hats().GetHat(hatId));
        Play(std::make_shared<const earshot::Level>(std::move(level)));
    }
    StoryWorld(const StoryWorld&) = delete;
    StoryWorld& operator=(const StoryWorld&) = delete;
    ~StoryWorld() {
        engine::Trace::StopCapture();
        engine::Trace::SetClock(nullptr);
        earshot::App::Clear();
        engine::Log::SetQuiet(false);
    }

    // A plain level: one elemental far down the middle lane, no intro lines.
    static earshot::Level SimpleLevel(int index = 4) {
        earshot::Level level;
        level.Name = "Test Level";
        level.Index = index;
        level.IntroVoiceLines = {""};
        level.OutroVoiceLines = {""};
        earshot::EnemySpawnData wave;
        wave.EnemiesToSpawn = {"Fire Elemental"};
        wave.Lanes = {earshot::Lane::Middle};
        wave.WaitTime = 0.5f;
        level.EnemySpawnData = {wave};
        return level;
    }

    // ---- the clock
    void Frames(int n) { engine::HeadlessDriver(world).Step(n, kStep); }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }
    // Steps until pred() holds; false after `limit` seconds.
    bool RunUntil(const std::function<bool()>& pred, double limit = 60) {
        for (int i = 0; i < static_cast<int>(limit / kStep); ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    // Through the intro into play.
    bool UntilPlaying(double limit = 60) {
        return RunUntil([this] { return Game() && Game()->InGameplay(); }, limit);
    }

    // ---- the run
    earshot::GameManager* Game() const { return earshot::GameManager::Instance(); }
    earshot::LevelManager& Level() const { return Game()->LevelManager(); }
    earshot::Player& Player() const { return Game()->Player(); }
    earshot::Commentator& Commentator() const { return Game()->Commentator(); }
    earshot::EnemyManager& Enemies() const { return Game()->EnemyManager(); }
    // Found while it is shown, and kept: once hidden it can no longer be found.
    earshot::IntroOverlay& Intro() {
        if (!intro.Get()) intro = world.FindObjectOfType<earshot::IntroOverlay>();
        return *intro.Get();
    }
    earshot::Preferences& Prefs() const { return earshot::App::Preferences(); }
    engine::ScreenReader& Reader() { return platform.Reader(); }
    engine::RecordingSpeechBackend& Voice() { return static_cast<engine::RecordingSpeechBackend&>(platform.Reader().Backend()); }
    float TimeScale() const { return world.Time().TimeScale(); }
    std::vector<earshot::Enemy*> LiveEnemies() const {
        return Enemies().EnemiesParent()->GetComponentsInChildren<earshot::Enemy>();
    }
    // Kills every live enemy with good hits, as spells of its weakness would.
    void KillAllLive() {
        for (auto* e : LiveEnemies()) e->TakeDamage(e->Lives(), true);
    }

    // ---- the trace
    static std::vector<nlohmann::json> Lines(const std::string& event) {
        std::vector<nlohmann::json> out;
        for (const auto& line : engine::Trace::Lines()) {
            if (line.value("event", "") == event) out.push_back(line);
        }
        return out;
    }
    // The values of one field of an event's lines since the given line count.
    static std::vector<std::string> Values(const std::string& event, const std::string& field, size_t since = 0) {
        return TraceValues(event, field, since);
    }
    static size_t Mark() { return engine::Trace::Lines().size(); }
    static std::vector<std::string> SfxSince(size_t mark) { return Values("sfx", "name", mark); }
    static std::vector<std::string> SnapshotsSince(size_t mark) { return Values("snapshot", "name", mark); }
    static std::vector<std::string> OverlaysSince(size_t mark) { return Values("overlay", "state", mark); }

    engine::World world;
    engine::AudioSystem audio{world, engine::AudioOptions{engine::AudioOutput::Offline}};
    engine::Platform platform{world, engine::PlatformOptions::ForTests()};

private:
    engine::Weak<earshot::IntroOverlay> intro;

    explicit StoryWorld(std::uint64_t seed) {
        engine::Log::SetQuiet(true);
        engine::Random::Seed(seed);
        if (const char* assets = std::getenv("EARSHOT_TEST_ASSETS")) engine::Resources::SetGlobalRoot(assets);
        engine::SettingsStore::ConfigureInMemory();
        engine::Trace::SetClock(&world.Time());
        engine::Trace::StartCapture();
        earshot::RegisterScenes(world);
        world.LoadSceneNow("_preload");
        Frames(2);
    }
    void Play(std::shared_ptr<const earshot::Level> level) {
        // As --level does: once the start-up's splash is in, the level is switched to.
        RunUntil([this] { return world.GetSceneByName("Splash") && !earshot::App::SceneSwitcher().Switching(); }, 10);
        earshot::App::SetSelectedLevel(level);
        earshot::App::SceneSwitcher().SwitchToGameScene(*level);
        RunUntil([this] { return Game() != nullptr && !earshot::App::SceneSwitcher().Switching(); }, 10);
    }
};

} // namespace testing_support
