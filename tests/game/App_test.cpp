/*
 * Starts the whole game on a test platform and checks what start-up does: the stored version, the
 * voice's language and rate, the music volume, the notice about failed saves and the services
 * reached through App. The fixture prepares a temporary folder; a Start then points the resources
 * and the settings store at it, loads the start-up scene and steps frames by hand. These settings
 * and App's services are shared by the whole process, so one Start must end before the next
 * begins, and TearDown puts the shared settings back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "audio/Audio.h"
#include "content/Hats.h"
#include "content/Levels.h"
#include "content/Preferences.h"
#include "content/Unlocks.h"
#include "game/App.h"
#include "game/SaveFailureNotice.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/root/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "input/TouchInput.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"
#include "ui/menus/SceneSwitcher.h"

using earshot::App;

namespace {

// One start of the game: the real scenes and start-up object over a temporary assets folder and
// data folder, with the test platform (no window, a recording voice).
struct Start {
    // Both folders and the version are set before the scene is loaded, because the start-up steps
    // read them. The body runs after the members are built, so the world and its platform are
    // ready by then.
    Start(const std::filesystem::path& root, const std::string& version) {
        engine::Resources::SetGlobalRoot(root / "assets");
        engine::SettingsStore::Configure(root / "data");
        world.App().SetVersion(version);
        earshot::RegisterScenes(world);
        world.LoadSceneNow("_preload");
    }
    // Runs before the members are destroyed, so App lets go of the services while the world that
    // holds them still exists.
    ~Start() { App::Clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
    engine::RecordingSpeechBackend& Voice() {
        // The cast is unchecked and relies on ForTests giving the platform a recording backend.
        return static_cast<engine::RecordingSpeechBackend&>(platform.Reader().Backend());
    }

    engine::World world;
    // Declared after the world because it is built from it: members are created in this order and
    // destroyed in reverse.
    engine::Platform platform{world, engine::PlatformOptions::ForTests()};
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
        // The music volume test depends on this 0.5.
        dir.Write("assets/data/preferences-defaults.json", R"({"musicVolume": 0.5})");
        // The hats the unlock rules name: the start-up unlocks what has been earned, and a rule's
        // hat that is missing from the content would be stored again at every start.
        for (int id : {0, 3, 7, 12, 13, 666}) {
            dir.Write("assets/Wizarding Hats/" + std::to_string(id) + ".json",
                      R"({"Id": )" + std::to_string(id) + R"(, "Name": "Hat )" + std::to_string(id) + R"("})");
        }
    }
    // Runs before dir is destroyed, so the store and the resources stop using the temporary folder
    // first.
    void TearDown() override {
        engine::SettingsStore::ConfigureInMemory();
        engine::Resources::SetGlobalRoot(engine::Resources::ResolveRoot());
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }
    // Asks the shared store for its path, so it is meaningful only once a Start has configured
    // that store. It stays valid after the Start has ended.
    std::filesystem::path StoreFile() const { return engine::SettingsStore::Instance().File(); }
    // Opens a second store on the same file, so the tests see what is on disk and not what the
    // running game holds in memory.
    std::string StoredVersion() const { return engine::SettingsStore(StoreFile()).GetString("BuildVersion"); }

    testing_support::TempDir dir;
};

TEST_F(Startup, FirstRunStoresTheVersionAndALaterStartWithTheSameVersionWritesNothing) {
    {
        Start first(dir.Path(), "1.4.0");
        EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "nothing is written before the first frame";
        first.Frames(1);
        ASSERT_TRUE(std::filesystem::exists(StoreFile()));
        EXPECT_EQ(StoredVersion(), "1.4.0");
    }
    // Dating the file a day back makes any later write visible. Two saves close together could
    // otherwise carry the same time.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(StoreFile(), past);
    {
        Start again(dir.Path(), "1.4.0");
        // Several frames, so that a save made later than the first frame would show as well.
        again.Frames(5);
    }
    EXPECT_EQ(std::filesystem::last_write_time(StoreFile()), past) << "the same version saves nothing";
    {
        Start update(dir.Path(), "1.5.0");
        update.Frames(1);
    }
    EXPECT_EQ(StoredVersion(), "1.5.0");
    EXPECT_NE(std::filesystem::last_write_time(StoreFile()), past);
}

TEST_F(Startup, StepsRunBeforeTheFirstFrameAndTheSplashFollows) {
    Start start(dir.Path(), "1.0.0");
    // Audio is available before any frame has run: loading the start-up scene creates it.
    ASSERT_TRUE(App::HasAudio());
    start.Frames(1);
    EXPECT_EQ(start.Voice().Language(), "en");
    // 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(App::Audio().MusicPlayer()->Volume(), 0.25f) << "the stored volume 0.5 on the square law";
    EXPECT_EQ(start.world.App().GetScreenSleep(), engine::ScreenSleep::NeverSleep);
    // The splash scene takes a second frame, and by then the start-up scene is gone.
    start.Frames(1);
    ASSERT_TRUE(start.world.GetSceneByName("Splash"));
    EXPECT_FALSE(start.world.GetSceneByName("_preload")) << "the start-up scene is unloaded";
}

TEST_F(Startup, TheStoredSpeechRateIsTheVoicesPaceFromTheFirstWord) {
    // The file must exist before the Start, so that the steps of the first frame find the rate in
    // it.
    dir.Write("data/player.json", R"({"format": "earshot settings", "version": 1, "entries": {"SpeechRate": 70}})");
    Start start(dir.Path(), "1.0.0");
    start.Frames(1);
    EXPECT_EQ(start.platform.Reader().SpeechRate(), 70);
    EXPECT_EQ(start.Voice().Rate(), 70) << "the voice itself is told";
}

TEST_F(Startup, ASaveThatFailsIsToldOnceUntilASaveWorksAgain) {
    Start start(dir.Path(), "1.0.0");
    start.Frames(1);
    const std::string notSaved = earshot::SaveFailureNotice::Settings{}.notSaved;
    auto told = [&] {
        const auto texts = start.Voice().Texts();
        // Counts exact matches among everything spoken so far, so the number carries on through
        // the whole test: 1 after the first failure, 2 after the later one.
        return std::count(texts.begin(), texts.end(), notSaved);
    };
    auto& prefs = App::Preferences();
    const auto blocker = dir.Path() / "data" / "player.json.tmp";   // the new file cannot be written
    // A folder now occupies the name of the temporary file that a save writes first, so the save
    // fails until the folder is removed.
    std::filesystem::create_directories(blocker);
    prefs.SetHiScore(1);
    EXPECT_FALSE(prefs.SaveChanges());
    // Nothing was changed in between: the score from the failed save is still waiting and is tried
    // again.
    EXPECT_FALSE(prefs.SaveChanges());
    EXPECT_EQ(told(), 1) << "told at the first failure only";
    std::filesystem::remove(blocker);
    EXPECT_TRUE(prefs.SaveChanges()) << "the next chance saves what was kept";
    EXPECT_EQ(engine::SettingsStore(StoreFile()).GetInt("HiScore"), 1);
    std::filesystem::create_directories(blocker);
    prefs.SetHiScore(2);
    EXPECT_FALSE(prefs.SaveChanges());
    EXPECT_EQ(told(), 2) << "a failure after a save that worked is told again";
    std::filesystem::remove(blocker);
}

TEST_F(Startup, TheSevenServicesStayReachableInEveryLaterScene) {
    Start start(dir.Path(), "1.0.0");
    engine::SceneObject* app = start.world.Find("App");
    // Stops the test here if the object is missing, since the checks below go through this
    // pointer.
    ASSERT_TRUE(app);
    EXPECT_EQ(&App::TouchInput(), app->GetComponent<earshot::TouchInput>());
    EXPECT_EQ(&App::Levels(), app->GetComponent<earshot::Levels>());
    EXPECT_EQ(&App::Hats(), app->GetComponent<earshot::Hats>());
    EXPECT_EQ(&App::SceneSwitcher(), app->GetComponent<earshot::SceneSwitcher>());
    EXPECT_EQ(&App::Audio(), app->GetComponent<earshot::Audio>());
    EXPECT_EQ(&App::Preferences(), app->GetComponent<earshot::Preferences>());
    EXPECT_EQ(&App::Unlocks(), app->GetComponent<earshot::Unlocks>());
    ASSERT_TRUE(App::SelectedHat());
    EXPECT_EQ(App::SelectedHat()->Id, 0) << "the hat catalogue selects hat 0 when it is created";

    // Lets start-up hand over to the splash scene before another switch is requested.
    start.Frames(2);
    App::SceneSwitcher().SwitchToScene("Menu");
    // At most 300 frames, five seconds of game time, so a switch that never finishes fails the
    // next check and does not hang the test.
    for (int i = 0; i < 300 && App::SceneSwitcher().Switching(); ++i) start.Frames(1);
    ASSERT_TRUE(start.world.GetSceneByName("Menu"));
    // The same object, not a new one of the same name: it lives in a persistent scene, so the
    // switch to the menu leaves it and its services in place.
    EXPECT_EQ(start.world.Find("App"), app);
    EXPECT_TRUE(app->GetScene()->IsPersistent());
    EXPECT_EQ(&App::SceneSwitcher(), app->GetComponent<earshot::SceneSwitcher>());
    EXPECT_TRUE(App::TouchInput().Enabled());
}

} // namespace
