/*
 * Runs the game's audio service against an engine audio system in offline mode and checks its
 * volume curve, track switching, effect caching, trace lines and late-arriving clips. The fixture
 * writes short WAV effects to a temporary folder, sets up a world of audio sources and joins them
 * to a service through Make. A test then calls the service and steps the world in fixed frames to
 * let playback time pass, reading back player positions, voice counts, the captured log or the
 * trace. Effect files written before Make are the ones the service knows at its start; the last
 * test adds its files later on purpose.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/Audio.h"
#include "engine/app/Trace.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetPacks.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/audio/AudioTestKit.h"

using earshot::Audio;
using earshot::MixerSnapshot;

namespace {

// The audio service on an offline mixer, with sound effects written to a temporary "Sfx" folder
// and music and ambience made in memory.
class AudioService : public ::testing::Test {
protected:
    // The effect files must be on disk before a test calls Make, because SfxCount is expected to
    // know them straight away. Capture is switched on so that tests can read logged errors back
    // with TakeCaptured.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::SetCapture(true);
        root = audiotest::TempDir();
        std::filesystem::create_directories(root / "Sfx");
        // The two lengths differ so that a returned length also tells which file was played.
        WriteSfx("Pause", 0.5);
        WriteSfx("Resume", 0.25);
        resources = std::make_unique<engine::Resources>(root);
    }
    // The log switches are set through static calls and outlive the fixture, so they are put back
    // for whatever test runs next in the same program.
    void TearDown() override {
        engine::Log::SetCapture(false);
        engine::Log::SetQuiet(false);
    }
    // The sample count is the length times the 48000 rate given to the file, so 0.25 seconds
    // becomes 12000 samples. It can also be called after Make, to stand for an effect that arrives
    // late.
    void WriteSfx(const std::string& name, double seconds) {
        audiotest::WriteClip(root / "Sfx" / (name + ".wav"), engine::AudioFileFormat::Wav16,
                             audiotest::Sine(440, static_cast<int64_t>(seconds * 48000)), 1, 48000);
    }
    // Puts the service on a new App object, with the music and ambience sources on child objects
    // of their own. An empty music list is replaced by two default tracks, so a test cannot get a
    // service without music this way. With withPlayers false the Players struct is passed on as it
    // was default-constructed.
    Audio& Make(std::vector<Audio::Clip> music = {}, bool withPlayers = true) {
        auto& app = world.CreateObject("App");
        Audio::Players players;
        if (withPlayers) {
            players.sfx = &app.AddComponent<engine::AudioSource>();
            players.music = &world.CreateObject("Music", &app).AddComponent<engine::AudioSource>();
            players.ambience = &world.CreateObject("Ambience", &app).AddComponent<engine::AudioSource>();
        }
        if (music.empty()) music = {Track("Main Theme"), Track("Sorcery")};
        // The service gets only a raw pointer to the resources; the fixture goes on owning them.
        return app.AddComponent<Audio>(1, std::move(music), std::vector<Audio::Clip>{Track("Caves")}, players,
                                       Audio::Snapshots{}, resources.get());
    }
    static Audio::Clip Track(const std::string& name) { return audiotest::SineClip(name, 220, 4.0); }
    // The step is fixed, so a count of frames is an exact stretch of game time on any machine: 30
    // frames are half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }

    // The order of these members matters, since they are destroyed from last to first. The audio
    // system refers to the world and so goes before it, and the world holds services that point to
    // the resources, so it goes before them.
    std::filesystem::path root;
    std::unique_ptr<engine::Resources> resources;
    engine::World world;
    engine::AudioSystem system{world, engine::AudioOptions{engine::AudioOutput::Offline}};
};

TEST_F(AudioService, MusicVolumeFollowsTheSquareOfTheSliderClampedToOne) {
    Audio& audio = Make();
    // A slider at 0.5 gives 0.5 * 0.5 = 0.25, and 0.9 gives 0.81. At 1.2 the square would be 1.44,
    // which must be held at 1.
    const std::vector<std::pair<float, float>> cases{{0.5f, 0.25f}, {1.0f, 1.0f}, {1.2f, 1.0f}, {0.0f, 0.0f}, {0.9f, 0.81f}};
    for (auto [slider, volume] : cases) {
        audio.SetMusicVolume(slider);
        EXPECT_FLOAT_EQ(audio.MusicPlayer()->Volume(), volume) << "slider " << slider;
    }
}

TEST_F(AudioService, PlayMusicRestartsTheSameTrackAndIgnoresNamesOutsideTheSet) {
    Audio& audio = Make();
    audio.PlayMusic("Main Theme");
    Frames(60);
    auto* player = audio.MusicPlayer();
    ASSERT_TRUE(player->IsPlaying());
    // After 60 frames the track is about a second in. Without this check the restart below could
    // pass on a player that had never moved.
    EXPECT_GT(player->Time(), 0.5f);

    // No frame runs between this call and the check, so the restart has to take effect inside the
    // call itself.
    audio.PlayMusic("Main Theme");
    EXPECT_LT(player->Time(), 0.05f) << "asking for the playing track starts it again";

    Frames(30);
    const float before = player->Time();
    // An unknown name and an index on either side of the valid range must leave the clip, the
    // playing state and the position as they were.
    audio.PlayMusic("No Such Track");
    audio.PlayMusic(-1);
    audio.PlayMusic(2);   // two tracks: index 2 is out of range
    EXPECT_EQ(audio.GetCurrentMusicClip()->Name(), "Main Theme");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GE(player->Time(), before);

    audio.PlayMusic(1);
    EXPECT_EQ(audio.GetCurrentMusicClip()->Name(), "Sorcery");
}

TEST_F(AudioService, PausedMusicGoesOnFromWhereItStopped) {
    Audio& audio = Make();
    audio.PlayMusic("Main Theme");
    Frames(30);
    audio.PauseMusic(true);
    // Read before another frame runs. The tolerance of 0.02 is a little more than one frame, 1/60
    // or about 0.0167 seconds, so the pause may take effect up to a frame late.
    const float at = audio.MusicPlayer()->Time();
    Frames(30);
    EXPECT_FALSE(audio.MusicPlayer()->IsPlaying());
    EXPECT_NEAR(audio.MusicPlayer()->Time(), at, 0.02) << "held within a frame of the pause";
    audio.PauseMusic(false);
    Frames(1);
    EXPECT_TRUE(audio.MusicPlayer()->IsPlaying());
    // A restart instead of a resume would show about 0.017 here, far from the half second already
    // played.
    EXPECT_NEAR(audio.MusicPlayer()->Time(), at + 1.0f / 60, 0.02);
}

TEST_F(AudioService, SoundEffectsComeFromTheSfxFolderAndReturnTheirLength) {
    Audio& audio = Make();
    EXPECT_EQ(audio.SfxCount(), 2u);
    EXPECT_FLOAT_EQ(audio.PlaySfx("Pause", 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(audio.PlaySfx("Resume", 0.2f), 0.25f) << "the length does not depend on the volume scale";
    // An empty name, a name in the wrong case and a null clip each return a length of zero and
    // start no voice, which is why the voice count below is still two.
    EXPECT_EQ(audio.PlaySfx("", 1.0f), 0.0f);
    EXPECT_EQ(audio.PlaySfx("pause", 1.0f), 0.0f) << "names are case-sensitive";
    EXPECT_EQ(audio.PlaySfx(Audio::Clip{}, 1.0f), 0.0f);
    // Both effects of this frame sound at once, on the one player.
    EXPECT_EQ(system.PlayingVoices(), 2);
    Frames(1);
    EXPECT_TRUE(audio.SfxPlayer()->IsPlaying());
}

TEST_F(AudioService, AnEffectIsDecodedOnceWhenFirstAskedForAndFreedWhenNoOneHoldsIt) {
    // Written before Make so that the service finds it among its files at start, although its
    // content cannot be decoded.
    std::ofstream(root / "Sfx" / "Broken.wav", std::ios::binary) << "RIFF, but not a sound";
    // A weak pointer can watch the clip without keeping it alive, so it can tell whether anyone
    // else still does.
    std::weak_ptr<const engine::AudioClip> pause;
    {
        Audio& audio = Make();
        // Throws away what was logged up to here, so the search further down sees only messages
        // caused by the calls in this test.
        engine::Log::TakeCaptured();
        EXPECT_EQ(audio.SfxCount(), 3u) << "every file is known at start, decoded or not";
        const Audio::Clip first = audio.GetSfx("Pause");
        ASSERT_TRUE(first);
        EXPECT_EQ(audio.GetSfx("Pause"), first);
        // The combat field asks the files by path; it gets the very same samples, not a second copy.
        EXPECT_EQ(engine::Resources::LoadCachedClip(root / "Sfx" / "Pause.wav"), first);
        pause = first;

        // A broken file is found out when it is first played: told once, then silent.
        EXPECT_EQ(audio.PlaySfx("Broken", 1.0f), 0.0f);
        EXPECT_EQ(audio.PlaySfx("Broken", 1.0f), 0.0f);
        const std::string log = engine::Log::TakeCaptured();
        const std::string file = (root / "Sfx" / "Broken.wav").string();
        ASSERT_NE(log.find(file), std::string::npos) << log;
        // The second search starts one character past the first hit, so finding nothing proves
        // that two failed plays named the file only once.
        EXPECT_EQ(log.find(file, log.find(file) + 1), std::string::npos) << log;
        EXPECT_FLOAT_EQ(audio.PlaySfx("Resume", 1.0f), 0.25f) << "the others play on";
        // The service goes first, and the test's own reference in first ends with this block. If
        // the clip cache held a strong reference of its own, the clip would outlive both and the
        // last check would fail.
        world.Destroy(audio);
        Frames(1);
    }
    EXPECT_TRUE(pause.expired()) << "the service was the last holder";
}

TEST_F(AudioService, WithoutPlayersEveryCallIsANoOp) {
    Audio& audio = Make({}, false);
    audio.SetMusicVolume(1);
    audio.PlayMusic("Main Theme");
    audio.PauseMusic(true);
    audio.PlayAmbience("Caves");
    audio.StopAmbience();
    // Pause is a real file in the Sfx folder, so the zero comes from the missing player and not
    // from an unknown name.
    EXPECT_EQ(audio.PlaySfx("Pause", 1.0f), 0.0f);
    EXPECT_EQ(audio.GetCurrentMusicClip(), nullptr);
    EXPECT_EQ(system.PlayingVoices(), 0);
}

TEST_F(AudioService, DuplicateClipNamesAreALoadingErrorAndTheFirstStays) {
    // Kept in a variable so that the clip itself can be compared below; the two tracks share a
    // name, so comparing names could not tell which one plays.
    auto first = Track("Main Theme");
    Audio& audio = Make({first, Track("Main Theme")});
    EXPECT_NE(engine::Log::TakeCaptured().find("Main Theme"), std::string::npos);
    audio.PlayMusic("Main Theme");
    EXPECT_EQ(audio.GetCurrentMusicClip(), first);
    EXPECT_EQ(audio.MusicTracks().size(), 2u) << "the configured list itself is kept as it is";
}

TEST_F(AudioService, AmbienceAndSnapshotsAreTracedByName) {
    Audio& audio = Make();
    // Started after Make, so that only the six calls below can add lines. Two of them must add
    // none: Nowhere is no ambience clip, and 7 is no snapshot. That leaves the four lines
    // expected.
    engine::Trace::StartCapture();
    audio.PlayAmbience("Caves");
    audio.PlayAmbience("Nowhere");
    audio.TransitionToMixerSnapshot(MixerSnapshot::Pause, 1.0f);
    audio.TransitionToMixerSnapshot(static_cast<MixerSnapshot>(7), 1.0f);
    audio.PlaySfx("Pause", 0.6f);
    audio.StopAmbience();
    const auto lines = engine::Trace::Lines();
    engine::Trace::StopCapture();

    EXPECT_TRUE(audio.AmbiencePlayer()->Clip());
    // Still Pause, so the invalid snapshot request after it did not change the target.
    EXPECT_EQ(system.Mix().Target(), earshot::MixerSnapshotIdOf(MixerSnapshot::Pause));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "ambience");
    EXPECT_EQ(lines[0]["action"], "play");
    EXPECT_EQ(lines[0]["name"], "Caves");
    EXPECT_EQ(lines[1]["event"], "snapshot");
    EXPECT_EQ(lines[1]["name"], "Pause");
    EXPECT_EQ(lines[1]["duration"], 1.0);
    EXPECT_EQ(lines[2]["event"], "sfx");
    EXPECT_EQ(lines[2]["name"], "Pause");
    // The float 0.6f widened to a double is about 0.60000002, which is not equal to 0.6. This
    // holds only if the trace writes the number rounded to a short decimal.
    EXPECT_EQ(lines[2]["volume"], 0.6);
    EXPECT_EQ(lines[2]["length"], 0.5);
    EXPECT_EQ(lines[3]["action"], "stop");
}

} // namespace

namespace {
// Packs that are in once the test says so; every other is never asked about.
class LatePacks final : public engine::AssetPacks {
public:
    // Keeps requests in order and with repeats, so comparing it with a one-entry list also shows
    // that the pack was asked for just once up to that point.
    std::vector<std::string> requested;
    std::set<std::string> ready;
    void Request(const std::string& pack) override { requested.push_back(pack); }
    // A pack counts as loading until the test puts its name in ready, so the test decides in which
    // frame it arrives.
    engine::PackState State(const std::string& pack) const override {
        return ready.count(pack) ? engine::PackState::Ready : engine::PackState::Loading;
    }
    std::string Failure(const std::string&) const override { return {}; }
};
} // namespace

// What comes in a pack after the start: the music room's list holds a track still coming, asked
// for when chosen; a sound effect written later is found.
TEST_F(AudioService, TracksAndEffectsThatComeInPacksAreListedAndAskedFor) {
    Audio& audio = Make({Track("Main Theme")});
    LatePacks packs;
    // The callback turns a folder and a clip name into the name of the pack that holds it, and an
    // empty string means that no pack does. Here only Tea Time in Music has one.
    audio.UseLateClips(
        packs,
        [](std::string_view folder, std::string_view name) -> std::string {
            if (folder == "Music" && name == "Tea Time") return "music-tea-time";
            return {};
        },
        *resources);
    // Main Theme is already configured and Tea Time has a pack, but Gone has neither and drops out
    // of the list. Being listed is not the same as being loaded, which is why HasTrack still says
    // no to Tea Time.
    audio.SetTrackNames({"Main Theme", "Tea Time", "Gone"});
    Frames(1);
    EXPECT_EQ(audio.TrackNames(), (std::vector<std::string>{"Main Theme", "Tea Time"})) << "a track that failed to load is left out";
    EXPECT_FALSE(audio.HasTrack("Tea Time"));

    audio.PlayMusic("Tea Time");
    EXPECT_EQ(packs.requested, std::vector<std::string>{"music-tea-time"});
    Frames(3);
    EXPECT_EQ(audio.GetCurrentMusicClip(), nullptr) << "nothing plays while the track is coming";
    // The file is put in place before the pack is reported ready, so the clip can be read as soon
    // as the service sees the new state.
    std::filesystem::create_directories(root / "Music");
    audiotest::WriteClip(root / "Music" / "Tea Time.wav", engine::AudioFileFormat::Wav16, audiotest::Sine(220, 48000), 1, 48000);
    packs.ready.insert("music-tea-time");
    Frames(2);
    ASSERT_NE(audio.GetCurrentMusicClip(), nullptr) << "the track plays once its pack is in";
    EXPECT_EQ(audio.GetCurrentMusicClip()->Name(), "Tea Time");

    // These two misses must not be remembered, or the same name would still fail after the file is
    // written below.
    EXPECT_FALSE(audio.HasSfx("Water Loop"));
    EXPECT_EQ(audio.GetSfx("Water Loop"), nullptr);
    WriteSfx("Water Loop", 0.5);
    ASSERT_NE(audio.GetSfx("Water Loop"), nullptr) << "an effect that came after the start is found on disk";
    EXPECT_EQ(audio.GetSfx("Water Loop")->Name(), "Water Loop");
}
