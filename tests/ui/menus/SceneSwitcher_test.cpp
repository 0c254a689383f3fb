/*
 * Drives the scene switcher and the fader through an engine world, one fixed-length frame at a
 * time, and checks what is loaded, covered, paused and enabled along the way. The fixture builds
 * the switcher inside a small preload scene, then takes a snapshot of the switcher, touch input
 * and screen reader at each later load, so a test can ask what was true when a scene arrived. The
 * usual path is to start in the splash scene, request a switch, run frames until it is over and
 * compare the records and scene names. The preload reload and the fader test skip the splash; the
 * fader test builds its own world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Level.h"
#include "game/App.h"
#include "game/DDOL.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/app/Trace.h"
#include "engine/input/TouchScreen.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/OverlayGroup.h"
#include "input/TouchInput.h"
#include "ui/menus/Fader.h"
#include "ui/menus/SceneSwitcher.h"

using earshot::App;
using earshot::Fader;
using earshot::SceneSwitcher;
using engine::LoadMode;

namespace {
constexpr double kFrame = 1.0 / 16;      // exact in binary, so fade times add up exactly
constexpr float kFadeDuration = 0.25f;   // four frames

// What the world looked like when each scene finished loading.
struct LoadRecord {
    std::string scene;
    LoadMode mode;
    bool switching;
    bool touchEnabled;
    bool readingPaused;
};

// A world with a stand-in "_preload" (touch input, switcher, fader template, DDOL) and plain scenes
// that hold one object named after them.
class SwitchWorld : public ::testing::Test {
protected:
    SwitchWorld() {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
        // Built once: a later load of "_preload" (a test of the switcher's reset) adds nothing.
        world.RegisterScene("_preload", [this](engine::World& w, engine::Scene&) {
            // The pointer doubles as the "already built" mark: it is null on the first load and
            // set further down in this function.
            if (switcher) return;
            auto& templ = w.CreateTemplate("Fader");
            // Alpha 1 makes a new fader start opaque, so a freshly loaded scene stays covered
            // until its fade-in begins.
            templ.AddComponent<engine::OverlayGroup>(1.0f);
            templ.AddComponent<Fader>(kFadeDuration);
            // The switcher is given this object's address below, so the template has to outlive
            // the scene loads that clear everything else.
            w.DontDestroyOnLoad(templ);
            auto& app = w.CreateObject("App");
            input = &app.AddComponent<earshot::TouchInput>(0.2f);
            switcher = &app.AddComponent<SceneSwitcher>(&templ);
            app.AddComponent<earshot::DDOL>();
            switcher->UseTouchInput(*input);
            App::SetTouchInput(input);
            App::SetSceneSwitcher(switcher);
        });
        for (const char* name : {"Splash", "Menu", "Game", "Forest", "Caves"}) {
            // Capturing the pointer by value is enough, because it points to a string literal that
            // outlives the world.
            world.RegisterScene(name, [name](engine::World& w, engine::Scene&) { w.CreateObject(name); });
        }
        world.RegisterScene("Has Fader", [](engine::World& w, engine::Scene&) {
            auto& own = w.CreateObject("Own Fader");
            own.AddComponent<engine::OverlayGroup>(0.0f);
            own.AddComponent<Fader>(kFadeDuration);
        });
        world.LoadSceneNow("_preload");
        // Added after the preload has run, so the preload itself is not recorded and both pointers
        // read here are set. It also places this listener behind the switcher's own, so a record
        // shows the state the switcher left.
        world.OnSceneLoaded.Add([this](engine::Scene& s, LoadMode m) {
            loads.push_back({s.Name(), m, switcher->Switching(), input->Enabled(), reader.IsReadingPaused()});
        });
    }
    // App holds pointers to components that the world owns. This body runs before the members are
    // destroyed, so they are dropped while still valid.
    ~SwitchWorld() override {
        App::Clear();
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    // Runs frames until the switch is over (a safety cap keeps a broken switch from hanging).
    void FinishSwitch() {
        // 200 frames are 12.5 s of world time. A failed assertion below ends only this helper, and
        // the calling test goes on.
        for (int i = 0; i < 200 && switcher->Switching(); ++i) world.RunFrame(kFrame);
        ASSERT_FALSE(switcher->Switching());
    }
    // Loads the splash through the world, not the switcher, and forgets its record so that
    // loads[0] is the first scene of the test's own switch. The splash is still fading in when
    // this returns.
    void Start() {
        world.LoadScene("Splash");
        Frames(1);
        ASSERT_TRUE(world.GetSceneByName("Splash"));
        loads.clear();
    }
    // Names come in load order, which the two-stage test relies on, and the persistent scene is
    // left out.
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> out;
        for (auto* s : world.LoadedScenes()) {
            if (!s->IsPersistent()) out.push_back(s->Name());
        }
        return out;
    }
    std::vector<Fader*> Faders() const { return world.FindObjectsOfType<Fader>(); }

    // The reader below takes ownership, so this pointer is never deleted here. It must stay
    // declared before the reader, which is initialised from it.
    engine::RecordingSpeechBackend* voice = new engine::RecordingSpeechBackend();
    engine::ScreenReader reader{std::unique_ptr<engine::SpeechBackend>(voice), true};
    engine::TouchScreen touches;
    // Declared after the reader and touch screen, so it is destroyed before them.
    engine::World world;
    earshot::TouchInput* input = nullptr;
    SceneSwitcher* switcher = nullptr;
    std::vector<LoadRecord> loads;
};

TEST_F(SwitchWorld, DirectLoadOfTheSplashGetsAFaderThatFadesIn) {
    // The start-up loads the splash without the switcher; the switcher still completes it.
    EXPECT_TRUE(Faders().empty()) << "the start-up scene gets no fader";
    Start();
    ASSERT_EQ(Faders().size(), 1u);
    Fader* fader = switcher->FaderInScene();
    ASSERT_EQ(fader, Faders()[0]);
    EXPECT_EQ(fader->Object().GetScene()->Name(), "Splash");
    EXPECT_TRUE(switcher->Fading());
    auto* overlay = fader->Object().GetComponent<engine::OverlayGroup>();
    // The template's alpha holds until ten frames have been drawn, then the fade takes 0.1 s of
    // delay and 0.25 s of fading.
    Frames(9);
    // Nine frames are 0.5625 s, more than the 0.35 s of delay and fade together. A still opaque
    // overlay therefore shows that the wait counts frames, not time.
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.0f);
    for (int i = 0; i < 40 && switcher->Fading(); ++i) Frames(1);
    EXPECT_FALSE(switcher->Fading());
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
    EXPECT_FALSE(overlay->BlocksInput());
}

TEST_F(SwitchWorld, SecondRequestInTheSameFrameLeavesNoTrace) {
    Start();
    engine::Trace::StartCapture();
    // The first request wins; the two after it arrive while it is in progress and are dropped,
    // through either entry point.
    switcher->SwitchToScene("Menu");
    switcher->SwitchToScene("Game", {"Forest"});
    switcher->SwitchToGameScene(earshot::Level{});
    FinishSwitch();
    // Nearly two more seconds, so that a request wrongly kept in a queue would have time to show
    // up in the trace and the loads.
    Frames(30);
    int switchLines = 0;
    for (const auto& line : engine::Trace::Lines()) switchLines += line["event"] == "scene_switch";
    engine::Trace::StopCapture();
    EXPECT_EQ(switchLines, 1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, "Menu");
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Menu"});
    // Nothing of the dropped requests waits for the next switch either.
    switcher->SwitchToScene("Splash");
    FinishSwitch();
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Splash"});
}

TEST_F(SwitchWorld, GameSceneLoadsInTwoStagesWithInputOffUntilTheEnvironmentIsIn) {
    Start();
    earshot::Level level;
    level.Environment = "Forest";
    switcher->SwitchToGameScene(level);
    // No frame has run yet, so these three checks cover what the request does at the call itself.
    EXPECT_TRUE(switcher->Switching());
    EXPECT_FALSE(input->Enabled());
    EXPECT_TRUE(reader.IsReadingPaused());
    FinishSwitch();

    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].scene, "Game");
    EXPECT_EQ(loads[0].mode, LoadMode::Single);
    // The main scene alone does not end the switch: input stays off and reading stays paused until
    // the additive load is in.
    EXPECT_TRUE(loads[0].switching);
    EXPECT_FALSE(loads[0].touchEnabled);
    EXPECT_TRUE(loads[0].readingPaused);
    EXPECT_EQ(loads[1].scene, "Forest");
    EXPECT_EQ(loads[1].mode, LoadMode::Additive);
    // The loaded notifications of the game reach this listener after the switcher's own.
    EXPECT_FALSE(loads[1].switching);
    EXPECT_TRUE(loads[1].touchEnabled);
    EXPECT_FALSE(loads[1].readingPaused);

    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Game", "Forest"}));
    ASSERT_EQ(Faders().size(), 1u);
    EXPECT_EQ(Faders()[0]->Object().GetScene()->Name(), "Game");
}

TEST_F(SwitchWorld, EnvironmentWithoutASceneIsLoggedAndSkipped) {
    Start();
    earshot::Level level;
    level.Environment = "Moon Base";
    switcher->SwitchToGameScene(level);
    // No second load will arrive here, so the switch has to complete on the main scene alone.
    FinishSwitch();
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Game"});
    EXPECT_TRUE(input->Enabled());
    EXPECT_EQ(Faders().size(), 1u);
    EXPECT_NE(engine::Log::TakeCaptured().find("Moon Base"), std::string::npos);

    // An empty environment is no scene to load at all.
    level.Environment = "";
    switcher->SwitchToGameScene(level);
    FinishSwitch();
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Game"});
}

TEST_F(SwitchWorld, UnknownMainSceneIsRefusedWithoutCoveringTheScreen) {
    Start();
    switcher->SwitchToScene("Nowhere");
    // Checked without running a frame: a refused request must leave the state untouched, as no
    // later load would restore it.
    EXPECT_FALSE(switcher->Switching());
    EXPECT_TRUE(input->Enabled());
    EXPECT_FALSE(reader.IsReadingPaused());
}

TEST_F(SwitchWorld, SceneLoadedActionRunsOnceAfterTheSwitchHasCompleted) {
    Start();
    std::vector<bool> switchingWhenRun;
    std::vector<std::string> scenesWhenRun;
    switcher->SwitchToScene("Menu");
    // Registered while the switch is already under way. The lambda refers to the local vectors,
    // which outlive both switches.
    switcher->AddSceneLoadedAction([&] {
        switchingWhenRun.push_back(switcher->Switching());
        scenesWhenRun.push_back(LoadedNames().front());
    });
    FinishSwitch();
    EXPECT_EQ(switchingWhenRun, std::vector<bool>{false});
    EXPECT_EQ(scenesWhenRun, std::vector<std::string>{"Menu"});

    switcher->SwitchToScene("Splash");
    FinishSwitch();
    EXPECT_EQ(switchingWhenRun.size(), 1u) << "a scene-loaded action is consumed";
}

TEST_F(SwitchWorld, SwitchFromAPausedGameFadesInRealTimeAndArrivesAtNormalSpeed) {
    Start();
    // 40 frames are 2.5 s; the ten-frame wait, the delay and the fade need about 1 s.
    Frames(40);   // the splash's fade-in is over
    // Scaled time now stands still, so a fade that used it would never end and FinishSwitch would
    // hit its cap.
    world.Time().SetTimeScale(0);
    const double start = world.Time().RealTime();
    switcher->SwitchToScene("Menu");
    double loadedAt = -1;
    world.OnSceneLoaded.Add([&](engine::Scene&, LoadMode) { loadedAt = world.Time().RealTime(); });
    FinishSwitch();
    // FadeOut(0): a frame for the zero delay, then 0.25 s of fading counted in real time; the load
    // follows between frames.
    EXPECT_GE(loadedAt - start, kFadeDuration);
    // The load may come 0.25 to 0.375 s after the request; the tiny extra term absorbs rounding.
    EXPECT_LE(loadedAt - start, kFadeDuration + 2 * kFrame + 1e-9);
    EXPECT_FLOAT_EQ(world.Time().TimeScale(), 1.0f);
}

TEST_F(SwitchWorld, ScenesThatAlreadyHoldAFaderGetNoSecondOne) {
    Start();
    switcher->SwitchToScene("Has Fader");
    FinishSwitch();
    ASSERT_EQ(Faders().size(), 1u);
    EXPECT_EQ(Faders()[0]->Object().Name(), "Own Fader");
    // The next switch fades out through the scene's own fader.
    EXPECT_EQ(switcher->FaderInScene(), Faders()[0]);
    switcher->SwitchToScene("Menu");
    // True at the call, before any frame, which shows that the scene's own fader was found and
    // started.
    EXPECT_TRUE(switcher->Fading());
    FinishSwitch();
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Menu"});
}

TEST_F(SwitchWorld, ReloadingThePreloadSceneMakesNoFaderAndResetsTheSwitchState) {
    // Each value is set to the opposite of what the reset should leave, so an untouched one fails
    // its check.
    input->SetEnabled(false);
    reader.PauseReading();
    world.Time().SetTimeScale(0.5f);
    world.LoadScene("_preload", LoadMode::Additive);
    Frames(1);
    EXPECT_TRUE(Faders().empty());
    EXPECT_TRUE(input->Enabled());
    EXPECT_FALSE(reader.IsReadingPaused());
    EXPECT_FLOAT_EQ(world.Time().TimeScale(), 1.0f);
}

TEST(FaderTest, ZeroDurationSetsTheTargetAtTheFirstFrameAfterTheDelayAndFadingStartsAtTheCall) {
    engine::World world;
    auto& object = world.CreateObject("Fader");
    auto& overlay = object.AddComponent<engine::OverlayGroup>(1.0f);
    auto& fader = object.AddComponent<Fader>(0.0f);

    fader.FadeIn(0.0f);
    EXPECT_TRUE(fader.Fading());
    // The check comes before the frame, so pass i sees the overlay after i frames, 0 to 9.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(overlay.Alpha(), 1.0f) << "frame " << i;
        world.RunFrame(kFrame);
    }
    // The eleventh frame starts the fade; its zero delay ends at the frame after.
    world.RunFrame(kFrame);
    EXPECT_TRUE(fader.Fading());
    EXPECT_FLOAT_EQ(overlay.Alpha(), 1.0f);
    world.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 0.0f);
    EXPECT_FALSE(fader.Fading());

    // A fade-out has no ten-frame wait: input is blocked at the call, and with zero delay and
    // duration a single frame completes it.
    fader.FadeOut(0.0f);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 0.0f);
    EXPECT_TRUE(overlay.BlocksInput());
    world.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 1.0f);
    EXPECT_FALSE(overlay.BlocksInput()) << "the overlay lets input through once a fade ends";
}

} // namespace
