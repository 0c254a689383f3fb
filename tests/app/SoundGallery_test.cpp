// The sound gallery as a player meets it: the executable driven by keys, what it plays read from
// the trace and the recorded mix, what it says from the speech trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioFileReader.h"
#include "support/GameStart.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellRun;
using Texts = std::vector<std::string>;

class SoundGallery : public ::testing::Test {
protected:
    fs::path Data() const { return game.DataDir(); }
    void Save(nlohmann::json entries) {
        fs::remove_all(Data());
        game.SaveAsThisBuild(std::move(entries));
    }
    Outcome Earshot(const std::string& args) { return game.Run(args); }
    testing_support::GameStart game;
    testing_support::TempDir dir;   // what a test writes beside the game
};

// The story finished, the two announcements of that already heard, the music silent so that only
// the gallery's sounds are in the mix.
const nlohmann::json kFinished = {{"StoryModeProgress", 23},
                                  {"LevelsTriedProgress", 23},
                                  {"StoryModeFinishedPopUpShown", "True"},
                                  {"EndlessUnlockedPopUpShown", "True"},
                                  {"MusicVolume", 0.0}};

// The loudness of each channel of a recorded mix between two moments.
struct Balance {
    double left = 0, right = 0;
};
Balance ChannelRms(const fs::path& wav, double from, double to) {
    std::string error;
    auto reader = engine::AudioFileReader::Open(wav, error);
    if (!reader) {
        ADD_FAILURE() << error;
        return {};
    }
    const auto frames = static_cast<std::size_t>(reader->Frames());
    std::vector<float> samples(frames * 2);
    if (reader->Channels() != 2) {
        ADD_FAILURE() << "the mix is stereo";
        return {};
    }
    reader->Read(samples.data(), reader->Frames());
    const auto first = std::min(frames, static_cast<std::size_t>(from * reader->SampleRate()));
    const auto last = std::min(frames, static_cast<std::size_t>(to * reader->SampleRate()));
    Balance b;
    for (std::size_t i = first; i < last; ++i) {
        b.left += double(samples[2 * i]) * samples[2 * i];
        b.right += double(samples[2 * i + 1]) * samples[2 * i + 1];
    }
    const double n = double(std::max<std::size_t>(1, last - first));
    return {std::sqrt(b.left / n), std::sqrt(b.right / n)};
}

TEST_F(SoundGallery, AWalkByKeysPlaysEachSoundOnItsLaneAndThenSaysWhatItIs) {
    Save(kFinished);
    const auto wav = dir.Path() / "gallery.wav";
    // The main menu, S to the gallery, Enter; the first three entries, the fire elemental far away
    // on the left, in the middle and on the right, each pressed and left to sound.
    Outcome run = Earshot("--seconds 13.5 --record-audio '" + wav.string() +
                          "' --keys 2.5:Return,3.5:S,3.8:Return,4.5:Return,7.5:Down,7.7:Return,10.5:Down,10.7:Return");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto played = run.Events("gallery_sound");
    ASSERT_EQ(played.size(), 3u) << run.output;
    const char* lanes[] = {"Left", "Middle", "Right"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lanes[i]);
        EXPECT_EQ(played[i]["lane"], lanes[i]);
        EXPECT_EQ(played[i]["sound"], "Fire Loop");
        const double at = played[i]["real"].get<double>();
        const Balance b = ChannelRms(wav, at + 0.3, at + 2.3);
        ASSERT_GT(b.left + b.right, 1e-4) << "the sound is in the mix";
        // Louder on its own side than on the other by a factor, the middle alike on both.
        const double sideOverOther[] = {b.left / b.right, 1.0, b.right / b.left};
        if (i == 1) {
            EXPECT_NEAR(b.left / b.right, 1.0, 0.1);
        } else {
            EXPECT_GT(sideOverOther[i], 3.0);
        }
    }
    const Texts said = run.Field("speech", "text");
    EXPECT_EQ(std::count(said.begin(), said.end(), "Fire elemental. Beaten by water. It has just appeared."), 3)
        << testing::PrintToString(said);
    EXPECT_NE(std::find(said.begin(), said.end(), "Fire elemental, far, middle lane, 2 of 53"), said.end());
}

TEST_F(SoundGallery, EveryEntryOfTheFinishedStoryIsPlayedOnItsLaneWithItsOwnSoundAndText) {
    std::ifstream in(testing_support::BakedAssets() / "data" / "sound-gallery.json");
    const auto data = nlohmann::json::parse(in);
    const auto& entries = data["entries"];
    ASSERT_FALSE(entries.empty());
    Save(kFinished);
    // Each entry pressed, given three seconds to sound and be explained, then Down to the next.
    std::string keys = "2.5:Return,3.5:S,3.8:Return";
    double t = 4.5;
    for (size_t i = 0; i < entries.size(); ++i, t += 3.2) {
        keys += "," + std::to_string(t) + ":Return," + std::to_string(t + 3.0) + ":Down";
    }
    Outcome run = Earshot("--seconds " + std::to_string(t + 1) + " --keys " + keys);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Sound gallery:"), std::string::npos) << "every entry's sound is baked: " << run.output;
    const auto played = run.Events("gallery_sound");
    ASSERT_EQ(played.size(), entries.size());
    const Texts said = run.Field("speech", "text");
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i]["label"].get<std::string>());
        EXPECT_EQ(played[i]["name"], entries[i]["label"]);
        EXPECT_EQ(played[i]["sound"], entries[i]["sound"]);
        EXPECT_EQ(played[i]["lane"], entries[i]["lane"]);
        EXPECT_NE(std::find(said.begin(), said.end(), entries[i]["text"].get<std::string>()), said.end());
    }
}

TEST_F(SoundGallery, EntriesComeAsTheStoryBringsThemIn) {
    const struct {
        const char* what;
        nlohmann::json entries;
        const char* first;   // said as the page opens
        const char* byLetterT;   // said after T: the first entry starting with it, or where the focus stays
    } cases[] = {
        {"a fresh player: nothing heard yet", nlohmann::json::object(), "Back, 1 of 1", "Back, 1 of 1"},
        {"the first tutorial tried: its two elements and the hits", {{"LevelsTriedProgress", 1}},
         "Fire elemental, far, left lane, 1 of 24", "Fire elemental, far, left lane, 1 of 24"},
        {"tricksters met, bosses not yet", {{"StoryModeProgress", 7}, {"LevelsTriedProgress", 8}},
         "Fire elemental, far, left lane, 1 of 48", "Tank, 25 of 48"},
        {"the story finished", kFinished, "Fire elemental, far, left lane, 1 of 53", "Tank, 25 of 53"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Save(c.entries);
        Outcome run = Earshot("--seconds 6 --keys 2.5:Return,3.5:S,3.8:Return,5:T");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Texts said = run.Field("speech", "text");
        const auto title = std::find_if(said.begin(), said.end(), [](const std::string& s) { return s.rfind("Sound gallery.", 0) == 0; });
        ASSERT_NE(title, said.end()) << testing::PrintToString(said);
        ASSERT_NE(std::next(title), said.end());
        EXPECT_EQ(*std::next(title), c.first);
        EXPECT_EQ(said.back(), c.byLetterT);
    }
}


// With the lane marks on (mono sound here), the gallery plays a side lane's sound with its lane's
// mark, as it is heard in play; in stereo as the settings come, the plain loop on every lane.
TEST_F(SoundGallery, ASideLanesSoundIsPlayedWithItsLanesMarkWhileTheMarksAreOn) {
    const struct {
        const char* what;
        bool mono;
        std::vector<std::string> clips;
    } cases[] = {
        {"stereo", false, {"Fire Loop", "Fire Loop", "Fire Loop"}},
        {"mono sound", true, {"Fire Loop Left Lane", "Fire Loop", "Fire Loop Right Lane"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json settings = kFinished;
        if (c.mono) settings["MonoAudio"] = "True";
        Save(settings);
        Outcome run = Earshot("--seconds 11 --keys 2.5:Return,3.5:S,3.8:Return,4.5:Return,7.5:Down,7.7:Return,10:Down,10.2:Return");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.Field("gallery_sound", "clip"), c.clips);
    }
}

} // namespace
