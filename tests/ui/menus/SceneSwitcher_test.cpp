/*
 * Checks how the game moves from one scene to another. A request to the switcher turns touch input
 * and reading off at once, covers the screen, waits for a level's packs, loads the main scene and
 * then its environment, and gives input and reading back at the end. The fixture builds a small
 * world with its own "_preload", and a listener notes the state at each load. Time moves only
 * through RunFrame with a fixed step, so waits are counted in frames. ScriptedPacks decides by
 * frame number whether a pack is in, late or failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Level.h"
#include "content/PackIndex.h"
#include "engine/resources/AssetPacks.h"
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
    // These three are read inside the load notification; after the frame they would show only how
    // the switch ended.
    bool switching;
    bool touchEnabled;
    bool readingPaused;
};

// A world with a stand-in "_preload" (touch input, switcher, fader template, DDOL) and plain scenes
// that hold one object named after them.
class SwitchWorld : public ::testing::Test {
protected:
    SwitchWorld() {
        // Quiet and capture are set on the log as a whole, not on this world, so the destructor
        // has to undo them. Capture keeps the text that TakeCaptured hands out later.
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
        // Built once: a later load of "_preload" (a test of the switcher's reset) adds nothing.
        world.RegisterScene("_preload", [this](engine::World& w, engine::Scene&) {
            if (switcher) return;
            auto& templ = w.CreateTemplate("Fader");
            templ.AddComponent<engine::OverlayGroup>(1.0f);
            templ.AddComponent<Fader>(kFadeDuration);
            // The switcher is given a pointer to this template and copies from it on later loads,
            // so it must outlive the scenes that come and go.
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
            // The name is captured by value because the scene is built long after this loop has
            // ended.
            world.RegisterScene(name, [name](engine::World& w, engine::Scene&) { w.CreateObject(name); });
        }
        world.RegisterScene("Has Fader", [](engine::World& w, engine::Scene&) {
            auto& own = w.CreateObject("Own Fader");
            own.AddComponent<engine::OverlayGroup>(0.0f);
            own.AddComponent<Fader>(kFadeDuration);
        });
        // This load comes before the listener is added: it creates the switcher and input that the
        // listener reads without a null check, and it must not show up among the recorded loads.
        world.LoadSceneNow("_preload");
        world.OnSceneLoaded.Add([this](engine::Scene& s, LoadMode m) {
            loads.push_back({s.Name(), m, switcher->Switching(), input->Enabled(), reader.IsReadingPaused()});
        });
    }
    ~SwitchWorld() override {
        // The body of a destructor runs before the members are destroyed, so App lets go of its
        // pointers while the world's components still exist.
        App::Clear();
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    // Runs frames until the switch is over (a safety cap keeps a broken switch from hanging).
    void FinishSwitch() {
        // At 16 frames a second the cap of 200 is 12.5 s. The ASSERT below leaves only this
        // helper, so the calling test runs on after a failure.
        for (int i = 0; i < 200 && switcher->Switching(); ++i) world.RunFrame(kFrame);
        ASSERT_FALSE(switcher->Switching());
    }
    void Start() {
        world.LoadScene("Splash");
        Frames(1);
        ASSERT_TRUE(world.GetSceneByName("Splash"));
        loads.clear();
    }
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> out;
        for (auto* s : world.LoadedScenes()) {
            // The persistent scene holds what survives loads and would otherwise appear in the
            // list; what is left comes in load order, the main scene before its environment.
            if (!s->IsPersistent()) out.push_back(s->Name());
        }
        return out;
    }
    // The template kept from "_preload" is not found by this search, so the count is that of the
    // faders in use.
    std::vector<Fader*> Faders() const { return world.FindObjectsOfType<Fader>(); }

    // The reader owns the backend through the unique_ptr; this plain pointer is only for reading
    // back what was said. It must be declared before the reader, which is initialised from it.
    engine::RecordingSpeechBackend* voice = new engine::RecordingSpeechBackend();
    engine::ScreenReader reader{std::unique_ptr<engine::SpeechBackend>(voice), true};
    engine::TouchScreen touches;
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
    EXPECT_FLOAT_EQ(overlay->Alpha(), 1.0f);
    // About six frames are left once the hold is over, 0.35 s at 1/16 s each, so 40 is just a cap.
    for (int i = 0; i < 40 && switcher->Fading(); ++i) Frames(1);
    EXPECT_FALSE(switcher->Fading());
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0f);
    EXPECT_FALSE(overlay->BlocksInput());
}

TEST_F(SwitchWorld, SecondRequestInTheSameFrameLeavesNoTrace) {
    Start();
    engine::Trace::StartCapture();
    switcher->SwitchToScene("Menu");
    // The first request wins. This one names an environment too, so a part of it left queued would
    // show up as an extra scene.
    switcher->SwitchToScene("Game", {"Forest"});
    switcher->SwitchToGameScene(earshot::Level{});
    FinishSwitch();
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
    // No frame has run yet: the call itself must set the switching state, or a touch in this frame
    // would still get through.
    EXPECT_TRUE(switcher->Switching());
    EXPECT_FALSE(input->Enabled());
    EXPECT_TRUE(reader.IsReadingPaused());
    FinishSwitch();

    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].scene, "Game");
    EXPECT_EQ(loads[0].mode, LoadMode::Single);
    EXPECT_TRUE(loads[0].switching);
    EXPECT_FALSE(loads[0].touchEnabled);
    EXPECT_TRUE(loads[0].readingPaused);
    EXPECT_EQ(loads[1].scene, "Forest");
    // Single replaced the splash; a second Single load would throw the game scene out again, so
    // the environment has to be added.
    EXPECT_EQ(loads[1].mode, LoadMode::Additive);
    // The loaded notifications of the game reach this listener after the switcher's own.
    EXPECT_FALSE(loads[1].switching);
    EXPECT_TRUE(loads[1].touchEnabled);
    EXPECT_FALSE(loads[1].readingPaused);

    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Game", "Forest"}));
    ASSERT_EQ(Faders().size(), 1u);
    // Two scenes were loaded but there is one fader, in the main scene: the additive load must not
    // bring another.
    EXPECT_EQ(Faders()[0]->Object().GetScene()->Name(), "Game");
}

TEST_F(SwitchWorld, EnvironmentWithoutASceneIsLoggedAndSkipped) {
    Start();
    earshot::Level level;
    level.Environment = "Moon Base";
    switcher->SwitchToGameScene(level);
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
    // The state is checked without running a frame: the name is refused in the call and leaves
    // input and reading as they were.
    EXPECT_FALSE(switcher->Switching());
    EXPECT_TRUE(input->Enabled());
    EXPECT_FALSE(reader.IsReadingPaused());
}

TEST_F(SwitchWorld, SceneLoadedActionRunsOnceAfterTheSwitchHasCompleted) {
    Start();
    std::vector<bool> switchingWhenRun;
    std::vector<std::string> scenesWhenRun;
    switcher->SwitchToScene("Menu");
    // The action is added after the request, while the switch is under way. Since each run appends
    // one value, the vectors also show how often it ran.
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
    Frames(40);   // the splash's fade-in is over
    // At scale 0 game time stands still, so a fade counted in it would never end and the switch
    // would hang.
    world.Time().SetTimeScale(0);
    const double start = world.Time().RealTime();
    switcher->SwitchToScene("Menu");
    double loadedAt = -1;
    world.OnSceneLoaded.Add([&](engine::Scene&, LoadMode) { loadedAt = world.Time().RealTime(); });
    FinishSwitch();
    // FadeOut(0): a frame for the zero delay, then 0.25 s of fading counted in real time; the load
    // follows between frames.
    EXPECT_GE(loadedAt - start, kFadeDuration);
    // That is 0.25 + 2 x 0.0625 = 0.375 s at most, six frames from the request to the load.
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
    EXPECT_TRUE(switcher->Fading());
    FinishSwitch();
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Menu"});
}

TEST_F(SwitchWorld, ReloadingThePreloadSceneMakesNoFaderAndResetsTheSwitchState) {
    // The three settings are put where a switch or a paused game may leave them; loading
    // "_preload" must bring them all back.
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

    fader.FadeOut(0.0f);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 0.0f);
    // Fading out blocks input from the call on, though the overlay is still clear. It has no
    // ten-frame hold like FadeIn, and the next frame reaches the full alpha.
    EXPECT_TRUE(overlay.BlocksInput());
    world.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 1.0f);
    EXPECT_FALSE(overlay.BlocksInput()) << "the overlay lets input through once a fade ends";
}

} // namespace

namespace {
// Packs whose state the test sets: each becomes what `after` says once its frames have passed.
class ScriptedPacks final : public engine::AssetPacks {
public:
    struct Script {
        engine::PackState after = engine::PackState::Ready;
        int framesLoading = 0;   // -1: never done
        std::string failure;
    };
    std::map<std::string, Script> scripts;
    std::vector<std::string> requested;
    // The test moves this on by hand before each RunFrame; without that, a slow pack would stay at
    // Loading.
    int frame = 0;
    std::map<std::string, int> askedAt;

    void Request(const std::string& pack) override {
        requested.push_back(pack);
        // emplace keeps the first frame for a pack, so asking again does not start its wait over.
        askedAt.emplace(pack, frame);
    }
    engine::PackState State(const std::string& pack) const override {
        auto asked = askedAt.find(pack);
        // A pack never asked for counts as failed, so a switch that waits for one it did not
        // request cannot pass unnoticed.
        if (asked == askedAt.end()) return engine::PackState::Failed;
        const Script& s = scripts.at(pack);
        // Asked at frame 0 with framesLoading 3, a pack is Loading at frames 0, 1 and 2 and takes
        // its final state at 3.
        if (s.framesLoading < 0 || frame - asked->second < s.framesLoading) return engine::PackState::Loading;
        return s.after;
    }
    std::string Failure(const std::string& pack) const override { return scripts.at(pack).failure; }
};

earshot::PackIndex IndexFor(int levelIndex, const std::string& levelPack, const std::string& musicPack) {
    earshot::PackIndex::Data data;
    data.levels.push_back({levelIndex, {levelPack}, ""});
    data.clips.push_back({"Music", "Tea Time", musicPack});
    return earshot::PackIndex(std::move(data));
}
} // namespace

// A level whose packs come late waits behind the covered screen (saying "Loading" only when the wait
// is longer than a moment), never for its music; one whose packs fail takes the player back to the
// menu, saying what failed.
TEST_F(SwitchWorld, ALevelWaitsForItsPacksAndGoesBackToTheMenuWhenTheyFail) {
    struct Case {
        const char* what;
        ScriptedPacks::Script level;
        std::string endsIn;
        bool saysLoading;
        std::string saysFailure;   // "" when none
    };
    // The waits are built from the switcher's own limits, turned into frames, so the cases follow
    // when the limits change: moment - 2 stays under the notice and moment * 4 goes past it.
    const int moment = static_cast<int>(SceneSwitcher::LOADING_NOTICE_AFTER / kFrame);
    const int deadline = static_cast<int>(SceneSwitcher::LOADING_DEADLINE / kFrame);
    const std::vector<Case> cases = {
        {"in at once", {engine::PackState::Ready, 0, ""}, "Game", false, ""},
        {"in within the moment", {engine::PackState::Ready, moment - 2, ""}, "Game", false, ""},
        {"slow but in", {engine::PackState::Ready, moment * 4, ""}, "Game", true, ""},
        {"a bad pack", {engine::PackState::Failed, 3, "the pack level-04 is damaged"}, "Menu", false,
         "Level 4 could not be loaded: the pack level-04 is damaged. Back to the menu."},
        {"offline, slow to fail", {engine::PackState::Failed, moment * 2, "this device is offline"}, "Menu", true,
         "Level 4 could not be loaded: this device is offline. Back to the menu."},
        {"never in", {engine::PackState::Ready, -1, ""}, "Menu", true,
         "Level 4 could not be loaded: its download took too long. Back to the menu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPacks packs;
        packs.scripts["level-04"] = c.level;
        packs.scripts["music-tea-time"] = {engine::PackState::Ready, -1, ""};   // never in: never waited for
        switcher->UsePacks(packs, IndexFor(4, "level-04", "music-tea-time"));
        Start();
        voice->Clear();
        earshot::Level level;
        level.Index = 4;
        level.Music = "Tea Time";
        level.Environment = "Forest";
        switcher->SwitchToGameScene(level);
        // Both packs are asked for in the call itself, the music too, although the switch will not
        // wait for it.
        EXPECT_EQ(packs.requested, (std::vector<std::string>{"level-04", "music-tea-time"}));
        // The 200 frames past the deadline leave room for the way back to the menu in the case
        // whose pack never comes.
        for (int i = 0; i < deadline + 200 && switcher->Switching(); ++i) {
            ++packs.frame;
            world.RunFrame(kFrame);
        }
        ASSERT_FALSE(switcher->Switching());
        EXPECT_EQ(LoadedNames().front(), c.endsIn);
        const auto said = voice->Texts();
        EXPECT_EQ(std::count(said.begin(), said.end(), std::string(SceneSwitcher::LOADING_TEXT)), c.saysLoading ? 1 : 0);
        if (!c.saysFailure.empty()) {
            EXPECT_NE(std::find(said.begin(), said.end(), c.saysFailure), said.end()) << "said: " << ::testing::PrintToString(said);
        }
        EXPECT_TRUE(input->Enabled()) << "the player can go on at once";
    }
}

// A level's voice lines in another language come in a pack of their own, asked for only by a
// player of that language.
TEST_F(SwitchWorld, ALevelAsksForItsVoiceLinesPackInThePlayersLanguageOnly) {
    struct Case {
        const char* language;
        std::vector<std::string> requested;
    };
    const Case cases[] = {
        {"en", {"level-04", "music-tea-time"}},
        {"es", {"level-04", "level-04-es", "music-tea-time"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ScriptedPacks packs;
        // Each case scripts all three packs, so asking for the wrong one fails on the list of
        // requests and not with an exception from at().
        for (const char* name : {"level-04", "level-04-es", "music-tea-time"}) packs.scripts[name] = {engine::PackState::Ready, 0, ""};
        earshot::PackIndex::Data data;
        // Both entries belong to level 4. The last field is the language: the "es" pack is asked
        // for on top of the common one, not in its place.
        data.levels = {{4, {"level-04"}, ""}, {4, {"level-04-es"}, "es"}};
        data.clips.push_back({"Music", "Tea Time", "music-tea-time"});
        const std::string language = c.language;
        switcher->UsePacks(packs, earshot::PackIndex(std::move(data)), [language] { return language; });
        Start();
        earshot::Level level;
        level.Index = 4;
        level.Music = "Tea Time";
        level.Environment = "Forest";
        switcher->SwitchToGameScene(level);
        EXPECT_EQ(packs.requested, c.requested);
        for (int i = 0; i < 400 && switcher->Switching(); ++i) {
            ++packs.frame;
            world.RunFrame(kFrame);
        }
        ASSERT_FALSE(switcher->Switching());
        EXPECT_EQ(LoadedNames().front(), "Game");
    }
}
