#pragma once
// The real "Game" scene in a headless world, for the combat tests: the services it needs on a
// stand-in start-up object (touch gestures on an injectable touch screen, the audio service, the
// preferences in memory), an offline audio system whose mix can be measured, and helpers that
// swipe and hold like a finger and step the game clock.
//
// The clock steps 1/64 s, a binary fraction, so that game-time sums are exact and "0.5 s after the
// last cast" is exactly 32 frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Preferences.h"
#include "game/App.h"
#include "game/GameManager.h"
#include "core/WizardingHat.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/app/Trace.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/TouchScreen.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/System.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "player/Performance.h"
#include "player/Player.h"
#include "player/Score.h"
#include "player/Spellcaster.h"
#include "player/SuperGauge.h"
#include "input/TouchInput.h"
#include "scenes/GameScene.h"

namespace testing_support {

inline constexpr double kStep = 1.0 / 64.0;

struct CombatOptions {
    bool endless = false;
    int hatId = 0;
    float hatScoreBonus = 0;
    bool enableSuperSpell = true;
    bool narrowStereo = false;
    bool startGameplay = true;   // enable the spellcaster and start the spawn queue
    std::uint64_t seed = 7;
    int levelIndex = 5;         // the story level's Index (ignored for endless runs)
};

class CombatWorld {
public:
    // Builds the touch list each frame, as the platform's input step does.
    struct TouchFrames : engine::System {
        explicit TouchFrames(engine::TouchScreen& s) : screen(s) {}
        void Input(engine::World&) override { screen.BeginFrame(); }
        engine::TouchScreen& screen;
    };

    explicit CombatWorld(const CombatOptions& options = {}) {
        engine::Log::SetQuiet(true);
        engine::Random::Seed(options.seed);
        if (const char* assets = std::getenv("EARSHOT_TEST_ASSETS")) engine::Resources::SetGlobalRoot(assets);
        if (!engine::Resources::Global().Find("templates", "enemies", engine::AssetKind::Data)) {
            std::fprintf(stderr, "The combat data (templates/enemies.json) is not under %s: build the assets "
                                 "(target earshot_assets) or set EARSHOT_TEST_ASSETS.\n",
                         engine::Resources::Global().Root().string().c_str());
            std::abort();
        }
        engine::SettingsStore::ConfigureInMemory();
        world.AddSystem(frames);
        engine::Trace::SetClock(&world.Time());
        engine::Trace::StartCapture();

        auto& preload = world.CreateObject("_preload");
        touch = &preload.AddComponent<earshot::TouchInput>(0.2f);
        earshot::Audio::Players players;
        players.sfx = &world.CreateObject("Sfx", &preload).AddComponent<engine::AudioSource>();
        audioService = &preload.AddComponent<earshot::Audio>(0, std::vector<earshot::Audio::Clip>{},
                                                             std::vector<earshot::Audio::Clip>{}, players);
        prefs = &preload.AddComponent<earshot::Preferences>();
        earshot::App::SetTouchInput(touch);
        earshot::App::SetAudio(audioService);
        earshot::App::SetPreferences(prefs);
        world.DontDestroyOnLoad(preload);
        prefs->SetNarrowStereoField(options.narrowStereo);

        auto level = std::make_shared<earshot::Level>();
        level->Index = options.endless ? earshot::Level::ENDLESS_INDEX : options.levelIndex;
        level->EnableSuperSpell = options.enableSuperSpell;
        level->EnemySpawnData.clear();
        earshot::App::SetSelectedLevel(level);
        auto hat = std::make_shared<earshot::WizardingHat>();
        hat->Id = options.hatId;
        hat->ScoreBonus = options.hatScoreBonus;
        earshot::App::SetSelectedHat(hat);

        world.RegisterScene("Game", earshot::BuildGameScene);
        world.LoadSceneNow("Game");
        gm = earshot::GameManager::Instance();
        player = &gm->Player();
        if (options.startGameplay) gm->StartGameplay();
        // Past the opening cool-down, so the first cast of a test is never refused by it.
        Seconds(1.0);
    }
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;
    ~CombatWorld() {
        engine::Trace::StopCapture();
        engine::Trace::SetClock(nullptr);
        earshot::App::Clear();
        engine::Log::SetQuiet(false);
    }

    // ---- the clock
    void Frames(int n) { engine::HeadlessDriver(world).Step(n, kStep); }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kStep))); }
    double Now() const { return world.Time().GameTime(); }

    // ---- the finger (pixels, y upward; the touch screen's size is the platform's)
    engine::Vec2 Centre() const { return {screen.ScreenWidth() / 2, screen.ScreenHeight() / 2}; }
    // A quick swipe: down, moved a third of the height, lifted. The gesture fires in the last frame.
    void Swipe(earshot::SwipeDirection d) {
        const float reach = screen.ScreenHeight() / 3;
        engine::Vec2 to = Centre();
        switch (d) {
        case earshot::SwipeDirection::Up: to.y += reach; break;
        case earshot::SwipeDirection::Down: to.y -= reach; break;
        case earshot::SwipeDirection::Left: to.x -= reach; break;
        case earshot::SwipeDirection::Right: to.x += reach; break;
        case earshot::SwipeDirection::None: break;
        }
        Touch(engine::TouchPhase::Began, Centre());
        Touch(engine::TouchPhase::Moved, to);
        Touch(engine::TouchPhase::Ended, to);
    }
    // Two swipes: choose, then cast.
    void ChooseAndCast(earshot::SwipeDirection choose, earshot::SwipeDirection cast) {
        Swipe(choose);
        Swipe(cast);
    }
    // A finger held still for the given time (not lifted).
    void PressAndHoldFor(double seconds) {
        Touch(engine::TouchPhase::Began, Centre());
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
            Touch(engine::TouchPhase::Stationary, Centre());
        }
    }
    void Lift() { Touch(engine::TouchPhase::Ended, Centre()); }

    // ---- the field
    earshot::EnemyManager& Enemies() { return gm->EnemyManager(); }
    earshot::Performance& Performance() { return gm->Performance(); }
    earshot::Spellcaster& Caster() { return player->Spellcaster(); }
    earshot::SuperGauge& Gauge() { return player->SuperGauge(); }
    // What the scene set-up handed to every combat component of this run.
    earshot::RunContext& Run() { return *Caster().GetSettings().run; }
    earshot::Enemy& Spawn(const std::string& kind, earshot::Lane lane, float distance = 1.0f, float multiplier = 1.0f) {
        return Enemies().SpawnEnemy(kind, lane, multiplier, distance);
    }
    std::vector<earshot::Enemy*> LiveEnemies() {
        return Enemies().EnemiesParent()->GetComponentsInChildren<earshot::Enemy>();
    }
    size_t Flying(const char* tag = "Spell") { return world.FindObjectsWithTag(tag).size(); }

    // ---- the trace: game times of the lines of an event, optionally with one field's value
    static std::vector<double> Traced(const std::string& event, const std::string& field = {},
                                      const std::string& value = {}) {
        std::vector<double> out;
        for (const auto& line : engine::Trace::Lines()) {
            if (line.value("event", "") != event) continue;
            if (!field.empty() && line.value(field, "") != value) continue;
            out.push_back(line.value("game", 0.0));
        }
        return out;
    }
    static std::vector<double> SfxPlayed(const std::string& name) { return Traced("sfx", "name", name); }

    engine::World world;
    engine::AudioSystem audio{world, engine::AudioOptions{engine::AudioOutput::Offline}};
    engine::TouchScreen screen;
    TouchFrames frames{screen};
    earshot::TouchInput* touch = nullptr;
    earshot::Audio* audioService = nullptr;
    earshot::Preferences* prefs = nullptr;
    earshot::GameManager* gm = nullptr;
    earshot::Player* player = nullptr;

private:
    void Touch(engine::TouchPhase phase, engine::Vec2 at) {
        engine::Touch t;
        t.id = {engine::TouchSource::Test, 1};
        t.phase = phase;
        t.position = at;
        screen.Inject({t});
        Frames(1);
    }
};

} // namespace testing_support
