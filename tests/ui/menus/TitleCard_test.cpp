/*
 * Runs the registered game scenes from preload to splash to menu and checks what the title cards
 * say and where a tap leads. Page texts and times come from a JSON file written to a temporary
 * directory, which must be the resource root before the scenes load. Taps enter through the
 * platform's touch screen, and speech is read back from its recording backend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/App.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/TouchScreen.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "ui/menus/SceneSwitcher.h"

using earshot::App;
using engine::Touch;
using engine::TouchPhase;

namespace {

// The real start-up and scenes, with stand-in pages configured for the test.
class TitleCards : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
        dir.Write("assets/data/title-cards.json", R"({
            "splash": {"title": "Earshot", "spokenText": "Earshot. Tap to go on.", "nextScene": "Menu", "minimumSeconds": 2.0},
            "menu": {"title": "Menu", "spokenText": "Menu.", "nextScene": "", "minimumSeconds": 0}})");
        engine::Resources::SetGlobalRoot(dir.Path() / "assets");
        earshot::RegisterScenes(world);
        world.LoadSceneNow("_preload");
        Frames(2);
        ASSERT_TRUE(world.GetSceneByName("Splash"));
    }
    void TearDown() override {
        App::Clear();
        // The root is global, so it is put back for tests that run later in the same process.
        engine::Resources::SetGlobalRoot(engine::Resources::ResolveRoot());
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    void Tap() {
        auto& touches = platform.Touches();
        // Both phases are queued before a frame runs, giving a tap with no movement.
        touches.Inject({Touch{{engine::TouchSource::Test, 1}, TouchPhase::Began, {100, 100}, {}}});
        touches.Inject({Touch{{engine::TouchSource::Test, 1}, TouchPhase::Ended, {100, 100}, {}}});
        Frames(2);
    }
    void FinishSwitch() {
        // Gives up after 300 frames, or 5 s, without failing; the caller's next check has to
        // notice.
        for (int i = 0; i < 300 && App::SceneSwitcher().Switching(); ++i) Frames(1);
    }
    engine::RecordingSpeechBackend& Voice() {
        // The cast is unchecked and relies on the test options installing a recording backend.
        return static_cast<engine::RecordingSpeechBackend&>(platform.Reader().Backend());
    }

    testing_support::TempDir dir;
    engine::World world;
    // Holds on to the world given here, so the world is declared first and destroyed last.
    engine::Platform platform{world, engine::PlatformOptions::ForTests()};
};

TEST_F(TitleCards, SplashSpeaksItsTitleAndATapAfterTheMinimumTimeGoesToTheMenu) {
    Frames(1);
    EXPECT_EQ(Voice().Texts(), std::vector<std::string>{"Earshot. Tap to go on."});
    Tap();
    EXPECT_FALSE(App::SceneSwitcher().Switching()) << "a tap in the first two seconds is ignored";
    // 120 frames at 60 a second add the full 2.0 s minimum to the frames already run.
    Frames(120);
    Tap();
    EXPECT_TRUE(App::SceneSwitcher().Switching());
    FinishSwitch();
    ASSERT_TRUE(world.GetSceneByName("Menu"));
    Frames(1);
    EXPECT_EQ(Voice().LastText(), "Menu.");
}

TEST_F(TitleCards, MenuWithoutANextSceneSaysItsTextAgainOnATap) {
    Frames(121);
    Tap();
    FinishSwitch();
    Frames(1);
    Voice().Clear();
    // The menu's minimum is 0 s, so this tap counts without further waiting.
    Tap();
    EXPECT_EQ(Voice().Texts(), std::vector<std::string>{"Menu."});
    EXPECT_FALSE(App::SceneSwitcher().Switching());
}

} // namespace
