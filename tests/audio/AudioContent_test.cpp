// The audio service as configured on the real start-up object, over the baked assets: every sound
// the game asks for by name must resolve, or the game would go silent where it should speak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Audio.h"
#include "content/Level.h"
#include "content/Levels.h"
#include "game/App.h"
#include "core/SoundNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/root/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "scenes/Scenes.h"

using earshot::App;

namespace {

// Loads the real start-up scene once per test over the baked assets, then asks the audio service
// for sounds by name. SetUp keeps what was logged during that load in `log`, so a test can look
// for complaints about clips as well as play them. The tests reach the service through App, which
// TearDown clears while the world and platform still exist.
class ConfiguredAudio : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("EARSHOT_TEST_ASSETS");
        // Without baked assets the test is skipped, not failed; TearDown still runs after a skip.
        if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "Sfx")) GTEST_SKIP() << "no baked assets";
        // Capture, asset root and in-memory settings must be in place before the scene loads, or
        // the load would log, read and store elsewhere.
        engine::Log::SetCapture(true);
        engine::Resources::SetGlobalRoot(assets);
        engine::SettingsStore::ConfigureInMemory();
        earshot::RegisterScenes(world);
        world.LoadSceneNow("_preload");
        log = engine::Log::TakeCaptured();
    }
    void TearDown() override {
        App::Clear();
        engine::Resources::SetGlobalRoot(engine::Resources::ResolveRoot());
        engine::Log::SetCapture(false);
    }

    engine::World world;
    // Takes the world by reference, so it is declared after it and destroyed before it.
    engine::Platform platform{world, engine::PlatformOptions::ForTests()};
    std::string log;
};

TEST_F(ConfiguredAudio, StartUpLoadsEveryConfiguredClipWithoutAWarning) {
    // A bare mention of these words in the start-up log fails the test, whatever the message says.
    EXPECT_EQ(log.find("Sfx"), std::string::npos) << log;
    EXPECT_EQ(log.find("data/audio"), std::string::npos) << log;
    EXPECT_EQ(log.find("Two "), std::string::npos) << log;
    auto& audio = App::Audio();
    EXPECT_GT(audio.OstTrackCount(), 0);
    EXPECT_LE(audio.OstTrackCount(), static_cast<int>(audio.MusicTracks().size()));
}

TEST_F(ConfiguredAudio, TheSoundEffectVocabularyResolves) {
    auto& audio = App::Audio();
    std::vector<std::string_view> names{"Change Hat"};
    for (const auto& n : earshot::sfx::All) names.push_back(n.name);
    for (auto name : names) {
        EXPECT_TRUE(audio.HasSfx(name)) << name;
        // A known name is not enough: playing it must also return a value above zero.
        EXPECT_GT(audio.PlaySfx(name, 1.0f), 0.0f) << name;
    }
}

TEST_F(ConfiguredAudio, EveryLevelsMusicAndAmbienceAndTheNamedTracksResolve) {
    auto& audio = App::Audio();
    auto* music = audio.MusicPlayer();
    auto* ambience = audio.AmbiencePlayer();
    std::set<std::string> musicNames{"Main Theme", "Principal Prime"};
    std::set<std::string> ambienceNames(earshot::Level::Environments.begin(), earshot::Level::Environments.end());
    for (const auto& level : App::Levels().GetLevels()) {
        if (!level->Music.empty()) musicNames.insert(level->Music);
        // A level without its own ambience is checked under its environment's name; the set drops
        // repeats.
        ambienceNames.insert(level->Ambience.empty() ? level->Environment : level->Ambience);
    }
    // The endless level draws its track from a fixed list: a few draws find most of it.
    for (int i = 0; i < 200; ++i) musicNames.insert(earshot::Level::GenerateEndlessLevel().Music);
    for (const auto& name : musicNames) {
        audio.PlayMusic(name);
        ASSERT_TRUE(audio.GetCurrentMusicClip()) << name;
        // Comparing names catches a clip left over from the previous pass, which the null check
        // alone would accept.
        EXPECT_EQ(audio.GetCurrentMusicClip()->Name(), name);
    }
    for (const auto& name : ambienceNames) {
        audio.PlayAmbience(name);
        ASSERT_TRUE(ambience->Clip()) << name;
        EXPECT_EQ(ambience->Clip()->Name(), name);
    }
    // Looping is read after the last track has been played, so switching clips must not have
    // turned it off.
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(ambience->Loop());
}

} // namespace
