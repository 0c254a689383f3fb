// What a player keeps from one start to the next, met as a player meets it: the executable started
// again and again on one data folder, driven by keys, its speech read back from the trace and its
// sound from the recorded mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/audio/AudioFileReader.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellRun;

// Stored as BuildVersion, this makes a prepared store look like one this build wrote. A store
// without it is saved as soon as the program starts, which some tests below want and others must
// rule out.
const std::string kVersion = engine::Application().Version();

// Wraps bare entries in the envelope a settings file carries; Saved() below takes it off again, so
// the tests deal in entries alone.
nlohmann::json SettingsText(const nlohmann::json& entries) {
    return nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}};
}

// Matches whole spoken texts: "70 percent" does not count "Speech rate, slider, 70 percent, 11 of
// 20".
long Count(const std::vector<std::string>& said, const std::string& text) {
    return std::count(said.begin(), said.end(), text);
}

bool SaidStartingWith(const std::vector<std::string>& said, const std::string& start) {
    // rfind with position 0 can only match at the very beginning, so a text holding the words
    // further on does not pass.
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; });
}

// Lines of the output that are the settings store's own warnings.
long SettingsWarnings(const std::string& output) {
    long n = 0;
    // Counts occurrences of the prefix rather than lines, stepping one character past each find so
    // that the search moves on.
    for (std::size_t at = output.find("Settings: "); at != std::string::npos; at = output.find("Settings: ", at + 1)) ++n;
    return n;
}

// Googletest builds a new fixture for each test, so each has its own temporary folder. Inside one
// test the data folder outlives a run: calling Earshot() twice is what makes the second call the
// player's next start. Tests that loop over cases therefore empty Data() first, or one case would
// inherit the progress of the case before.
class SavedProgress : public ::testing::Test {
protected:
    // A folder below the temporary one, so that the trace and the recordings lie beside the store:
    // emptying Data() leaves them alone, and a listing of it shows only what the program and the
    // test put there.
    fs::path Data() const { return dir.Path() / "data"; }
    void WriteSettings(const std::string& name, const nlohmann::json& entries) {
        fs::create_directories(Data());
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before a run starts.
        std::ofstream(Data() / name) << SettingsText(entries).dump(2);
    }
    void Save(const nlohmann::json& entries) { WriteSettings("player.json", entries); }
    // Gives null for a file that is missing, does not parse or has no entries. Looking up a key in
    // that null with [] gives null again, so a comparison fails as a plain expectation; value() on
    // it would throw.
    nlohmann::json Saved(const std::string& name = "player.json") const {
        std::ifstream in(Data() / name);
        if (!in) return nlohmann::json();
        // The false turns exceptions off: broken text comes back as a discarded value, which is no
        // object and so ends as null below.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        return doc.is_object() && doc.contains("entries") ? doc["entries"] : nlohmann::json();
    }
    // The fixed paths are quoted here for the shell, but args goes in as it is, so that one string
    // can carry several options. A caller quotes its own paths, as the recording test does.
    Outcome Earshot(const std::string& args) {
        const auto trace = dir.Path() / "trace.jsonl";
        return testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" +
                                                      testing_support::BakedAssets().string() + "' --data-dir '" +
                                                      Data().string() + "' --trace '" + trace.string() + "' " + args,
                                                  trace);
    }
    testing_support::TempDir dir;
};

// Splash, then Play and Story: the level select opens on the furthest level.
constexpr const char* kToTheLevels = "--seconds 6 --keys 2.5:Return,4:Return,5:Return";

TEST_F(SavedProgress, AStoreRecoveredFromItsBackupIsWrittenAtOnceAndKeptAtEveryLaterStart) {
    const nlohmann::json progress = {{"StoryModeProgress", 12}, {"LevelsTriedProgress", 12}, {"HiScore", 5000},
                                     {"LEVEL 4 STAR RATING", 7}, {"EndlessUnlockedPopUpShown", "True"},
                                     {"BuildVersion", kVersion}};
    const struct {
        const char* what;
        bool mainFileCut;   // else the main file is gone
    } cases[] = {{"the main file cut short", true}, {"the main file gone", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        WriteSettings("player.json.bak", progress);
        if (c.mainFileCut) {
            const std::string whole = SettingsText(progress).dump(2);
            // The json type sorts its keys, so "entries" comes first and the cut falls among the
            // entries. No brace is closed, and the text cannot parse.
            std::ofstream(Data() / "player.json") << whole.substr(0, 100);
        }

        Outcome first = Earshot("--seconds 3");
        ASSERT_EQ(first.exitCode, 0) << first.output;
        EXPECT_EQ(SettingsWarnings(first.output), 1) << "one message says what happened: " << first.output;
        EXPECT_NE(first.output.find("player.json.bak"), std::string::npos) << "it names the backup: " << first.output;
        // A damaged copy is expected only where there was a damaged file to set aside; with the
        // main file gone there is nothing to keep.
        EXPECT_EQ(fs::exists(Data() / "player.json.damaged"), c.mainFileCut);
        // Read before the second start, so that a repair made only then could not pass for one
        // made at once.
        EXPECT_EQ(Saved()["StoryModeProgress"], 12) << "the recovered store is the main file again at once";
        EXPECT_EQ(Saved()["HiScore"], 5000);

        // The next start is a plain one; it opens the options and closes them (a save), then the
        // level select, which opens on the furthest level.
        Outcome second = Earshot("--seconds 8 --keys 2.5:Return,3.5:O,3.7:Return,4.5:Escape,5:P,5.3:Return,6.3:Return");
        ASSERT_EQ(second.exitCode, 0) << second.output;
        EXPECT_EQ(SettingsWarnings(second.output), 0) << second.output;
        const auto said = second.Field("speech", "text");
        // Progress names the last level won, so 12 opens on level 13. The three tutorials come
        // first in that numbering, which makes it "Level 10".
        EXPECT_TRUE(SaidStartingWith(said, "Level 10: The Principal's Hall")) << second.output;
        EXPECT_EQ(Count(said, "Tutorial 1: Listen, 1 of 3"), 0);
        // The second start has saved through the options by now, so both the main file and its
        // backup must still hold the recovered progress.
        for (const char* file : {"player.json", "player.json.bak"}) {
            EXPECT_EQ(Saved(file)["StoryModeProgress"], 12) << file;
            EXPECT_EQ(Saved(file)["HiScore"], 5000) << file;
        }
    }
}

// From the splash into the options, then up from the first control to the speech rate.
constexpr const char* kToTheSpeechRate = "2.5:Return,3.5:O,3.7:Return,4.2:Up,4.4:Up,4.6:Up,4.8:Up,5:Up,5.2:Up,5.3:Up,5.4:Up,5.5:Up,5.6:Up,5.7:Up";

TEST_F(SavedProgress, TheSpeechRateChosenIsTheRateOfTheNextStart) {
    // Two steps to the right take the rate from 50 to 60 to 70 percent, and Escape leaves the
    // options before the run ends.
    Outcome first = Earshot(std::string("--seconds 7.5 --keys ") + kToTheSpeechRate + ",6:Right,6.4:Right,6.9:Escape");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto said = first.Field("speech", "text");
    ASSERT_EQ(Count(said, "Speech rate, slider, 50 percent, 11 of 20"), 1) << first.output;
    ASSERT_EQ(Count(said, "70 percent"), 1) << "the second step said";

    // No Right is pressed this time, so the 70 percent heard can only come from what the first
    // start stored.
    Outcome second = Earshot(std::string("--seconds 6 --keys ") + kToTheSpeechRate);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    said = second.Field("speech", "text");
    EXPECT_EQ(Count(said, "Speech rate, slider, 70 percent, 11 of 20"), 1) << second.output;
}

TEST_F(SavedProgress, OnceOnlyAnnouncementsStayHeardOnceOverTwoStarts) {
    // Every hat these stores could earn is already there, so no hat unlocked on the way saves the
    // flags by chance.
    const std::string allHats = "0,5,1000,1001,20,99,1002,2000";
    // What a case leaves out of its entries is what it tests: the first stores neither
    // announcement's flag, while the second marks the endless unlocking as heard so that only the
    // page's own messages are left.
    const struct {
        const char* what;
        nlohmann::json entries;
        const char* firstKeys;
        std::vector<std::string> titles;   // said at the first start, never at the second
        const char* secondKeys;
        const char* secondReaches;         // said at the second start where the titles were
    } cases[] = {
        {"the story finished, then endless mode open, at the menu's start",
         {{"StoryModeProgress", 23}, {"LevelsTriedProgress", 23}, {"HatsUnlocked", allHats}, {"BuildVersion", kVersion}},
         "--seconds 7 --keys 2.5:Return,5:Return,6.5:Return",
         {"The story is finished", "Endless mode is open"},
         "--seconds 6 --keys 2.5:Return,3.5:Down,4:Return",
         "Game mode"},
        {"the endless page's explanation, then its spoiler warning",
         {{"StoryModeProgress", 10}, {"LevelsTriedProgress", 10}, {"EndlessUnlockedPopUpShown", "True"},
          {"HatsUnlocked", allHats}, {"BuildVersion", kVersion}},
         "--seconds 8 --keys 2.5:Return,3.2:Down,3.5:Return,4.5:Down,4.7:Return,6:Return,6.5:Return,7.5:Return",
         {"The endless challenge", "Before you begin"},
         "--seconds 7 --keys 2.5:Return,3.2:Down,3.5:Return,4.5:Down,4.7:Return,5.5:Return",
         "Endless challenge. Wave after wave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        Save(c.entries);
        Outcome first = Earshot(c.firstKeys);
        ASSERT_EQ(first.exitCode, 0) << first.output;
        auto said = first.Field("speech", "text");
        // Asserted, since silence at the second start would show nothing if the title had not been
        // heard at the first.
        for (const auto& title : c.titles) ASSERT_EQ(Count(said, title), 1) << title << "\n" << first.output;

        Outcome second = Earshot(c.secondKeys);
        ASSERT_EQ(second.exitCode, 0) << second.output;
        said = second.Field("speech", "text");
        for (const auto& title : c.titles) EXPECT_EQ(Count(said, title), 0) << title;
        // Shows that the second start's keys did arrive at the place where the titles would have
        // been said.
        EXPECT_TRUE(SaidStartingWith(said, c.secondReaches)) << second.output;
    }
}

// The loudness of a recorded run's last `seconds`.
double TailRms(const fs::path& wav, double seconds) {
    std::string error;
    auto reader = engine::AudioFileReader::Open(wav, error);
    if (!reader) {
        // ASSERT macros return without a value and cannot be used in a function giving a double,
        // so the failure is recorded and 0 returned.
        ADD_FAILURE() << error;
        return 0;
    }
    const auto frames = static_cast<std::size_t>(reader->Frames());
    const auto channels = static_cast<std::size_t>(reader->Channels());
    std::vector<float> samples(frames * channels);
    reader->Read(samples.data(), reader->Frames());
    // At 48000 frames a second, a 5 second recording has 240000 frames and its last 1.5 seconds
    // begin at 168000. The min makes a recording shorter than that count from its start instead of
    // wrapping below zero.
    const std::size_t from = frames - std::min(frames, static_cast<std::size_t>(seconds * reader->SampleRate()));
    double sum = 0;
    for (std::size_t i = from * channels; i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    // The mean is over samples of every channel, not frames; the max keeps an empty recording from
    // dividing by zero.
    return std::sqrt(sum / double(std::max<std::size_t>(1, samples.size() - from * channels)));
}

TEST_F(SavedProgress, AStoredMusicVolumeBelowZeroIsHeardAsSilenceAsOptionsShowIt) {
    // Each call records over the same file, so the loudness is measured before the next run. The
    // last 1.5 of 5 seconds begin a second after the key that leaves the splash.
    auto menuLoudness = [&](float volume) {
        fs::remove_all(Data());
        Save({{"MusicVolume", volume}, {"BuildVersion", kVersion}});
        const auto wav = dir.Path() / "menu.wav";
        Outcome run = Earshot("--seconds 5 --keys 2.5:Return --record-audio '" + wav.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return TailRms(wav, 1.5);
    };
    const double muted = menuLoudness(0.0f);
    // A gain of -1 would only turn the wave upside down, and squaring drops the sign: unclamped,
    // this would measure as loud as +1, not as silence.
    const double below = menuLoudness(-1.0f);
    const double normal = menuLoudness(0.8f);
    // Without this, a recording with no music at all would make the comparison below pass.
    ASSERT_GT(normal, 0.01) << "the menu music is heard at a normal volume";
    EXPECT_NEAR(below, muted, 1e-4) << "a volume below zero is no louder than zero";
}

TEST_F(SavedProgress, AStoredStarRatingCountsOnlyTheThreeStarsALevelCanGive) {
    // -1 holds every bit; 12 holds the performance star and one bit no star stands for.
    Save({{"StoryModeProgress", 5}, {"LEVEL 4 STAR RATING", -1}, {"LEVEL 5 STAR RATING", 12}, {"BuildVersion", kVersion}});
    // Progress 5 opens the list on level 6. The first Up reaches level 5, titled "Level 2", and
    // the second level 4, titled "Level 1". 12 is 8 + 4, two bits set yet one star said, so it is
    // star bits that count.
    Outcome run = Earshot("--seconds 7 --keys 2.5:Return,4:Return,5:Return,6:Up,6.5:Up");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto said = run.Field("speech", "text");
    EXPECT_TRUE(SaidStartingWith(said, "Level 2: Echoes in the Dark, 1 star")) << run.output;
    EXPECT_TRUE(SaidStartingWith(said, "Level 1: The Cave Mouth, 3 stars")) << run.output;
}

TEST_F(SavedProgress, ASaveThatFailsIsToldOnceByVoiceAndMadeAtTheNextChance) {
    const std::string notSaved = "Your progress could not be saved. It will be saved at the next chance.";
    const struct {
        const char* what;
        bool diskStaysFull;   // else only the win's save fails (the disk is full for one write)
    } cases[] = {{"the disk full at the win", false}, {"every save failing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        if (c.diskStaysFull) {
            // No level tried yet, so the level's start saves (and fails) before the win does.
            Save({{"BuildVersion", kVersion}});
            // A directory of that name cannot be opened as a file, and it stays in the way of each
            // later attempt.
            fs::create_directories(Data() / "player.json.tmp");   // the new file cannot be written
        } else {
            // With level 4 already marked as tried, its start has nothing new to save and the
            // win's save is the first to fail. Save() also creates the folder that the link below
            // needs.
            Save({{"BuildVersion", kVersion}, {"LevelsTriedProgress", 4}});
            // Linux answers every write to /dev/full with "no space left", so opening the file
            // works and writing it fails.
            ASSERT_EQ(::symlink("/dev/full", (Data() / "player.json.tmp").c_str()), 0);
        }
        Outcome run = Earshot("--level 4 --autoplay");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_FALSE(run.Events("stars").empty()) << "the level was won: " << run.output;
        // In the second case at least two saves fail, and the message must still come only once.
        EXPECT_EQ(Count(run.Field("speech", "text"), notSaved), 1) << run.output;
        EXPECT_NE(run.output.find("player.json"), std::string::npos) << "the log names the file: " << run.output;
        if (!c.diskStaysFull) {
            EXPECT_EQ(Saved()["StoryModeProgress"], 4) << "saved when the game ended";
            // The default of 0 makes a missing rating fail here as a rating without stars would.
            EXPECT_GT(Saved().value("LEVEL 4 STAR RATING", 0), 0);
            for (const auto& e : fs::directory_iterator(Data())) {
                const auto name = e.path().filename().string();
                EXPECT_TRUE(name == "player.json" || name == "player.json.bak") << "nothing else is left: " << name;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(SavedProgress, AStoredValueOfTheWrongTypeIsToldOnceAndKeptThroughASaveThatDoesNotSetIt) {
    // The text "7" looks like a number but must not be taken for one, and 1e20 is beyond even a
    // 64-bit integer, whose limit is about 9.2e18.
    const struct {
        const char* what;
        nlohmann::json stored;
        const char* held;   // how the warning names the value
    } cases[] = {
        {"a text", "7", "the text \"7\""},
        {"a number far beyond any level", 1e20, "the number 1e+20"},
        {"a list", nlohmann::json::array({7}), "the value [7]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        // No build version stored: the start saves at once, then the level select reads the progress.
        Save({{"StoryModeProgress", c.stored}, {"HiScore", 5000}});
        Outcome run = Earshot(kToTheLevels);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string warning = "player.json: key \"StoryModeProgress\" holds " + std::string(c.held);
        const auto at = run.output.find(warning);
        EXPECT_NE(at, std::string::npos) << run.output;
        // The first and the last find being the same place means one occurrence. Both would also
        // agree on npos, which is why the check above comes first.
        EXPECT_EQ(at, run.output.rfind(warning)) << "told once: " << run.output;
        EXPECT_EQ(Count(run.Field("speech", "text"), "Tutorial 1: Listen, 1 of 3"), 1)
            << "the story starts from its default, the first tutorial alone: " << run.output;
        EXPECT_EQ(Saved()["BuildVersion"], kVersion) << "the start saved";
        // The comparison minds the type: the text "7" turned into the number 7 by the save would
        // fail. It means something only because the build version above proves that a save took
        // place.
        EXPECT_EQ(Saved()["StoryModeProgress"], c.stored) << "the stored value is still there";
        EXPECT_EQ(Saved()["HiScore"], 5000);
    }
}

} // namespace
