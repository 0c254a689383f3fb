// The first lessons as a newcomer plays them: straight into a tutorial through the executable,
// swipes by keys at set times, and what comes back read from the trace (the sounds started, the
// teacher's lines, what the screen reader says) and from the recorded mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioFileReader.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

using testing_support::BakedAssets;
using testing_support::ShellRun;

constexpr const char* kSuperHint = "Press and hold anywhere to activate Super Mode";

nlohmann::json SpellcasterData() {
    std::ifstream in(BakedAssets() / "data" / "combat.json");
    return nlohmann::json::parse(in)["spellcaster"];
}

// The lines of an event whose field has that value, in order.
std::vector<nlohmann::json> Lines(const ShellRun& run, const std::string& event, const std::string& field,
                                  const std::string& value) {
    std::vector<nlohmann::json> out;
    for (const auto& line : run.Events(event)) {
        if (line.value(field, "") == value) out.push_back(line);
    }
    return out;
}

std::vector<std::string> Casts(const ShellRun& run) {
    std::vector<std::string> out;
    for (const auto& line : run.Events("spell_cast")) out.push_back(line["element"].get<std::string>() + " " + line["lane"].get<std::string>());
    return out;
}

// The teacher's lines asked for after game time `from`.
std::vector<std::string> VoiceLinesAfter(const ShellRun& run, double from) {
    std::vector<std::string> out;
    for (const auto& line : run.Events("voice_line")) {
        if (line["game"].get<double>() > from) out.push_back(line["name"]);
    }
    return out;
}

double SecondsOf(const std::filesystem::path& file) {
    std::string error;
    auto reader = engine::AudioFileReader::Open(file, error);
    if (!reader) {
        ADD_FAILURE() << file << " " << error;
        return 0;
    }
    return static_cast<double>(reader->Frames()) / reader->SampleRate();
}

struct Recording {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

Recording ReadRecording(const std::filesystem::path& file) {
    Recording r;
    std::string error;
    auto reader = engine::AudioFileReader::Open(file, error);
    if (!reader) {
        ADD_FAILURE() << file << " " << error;
        return r;
    }
    r.rate = reader->SampleRate();
    r.channels = reader->Channels();
    r.samples.resize(static_cast<size_t>(reader->Frames() * r.channels));
    r.samples.resize(static_cast<size_t>(reader->Read(r.samples.data(), reader->Frames()) * r.channels));
    return r;
}

class Tutorials : public ::testing::Test {
protected:
    ShellRun Earshot(const std::string& args, const std::string& name = "run") {
        const auto trace = dir.Path() / (name + ".jsonl");
        return testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" +
                                                      BakedAssets().string() + "' --data-dir '" +
                                                      (dir.Path() / name).string() + "' --trace '" + trace.string() +
                                                      "' " + args,
                                                  trace);
    }
    std::filesystem::path File(const std::string& name) const { return dir.Path() / name; }

    testing_support::TempDir dir;
};

TEST_F(Tutorials, AChoiceTheLessonDoesNotAllowYetIsHeardAndSaidAndLeavesNothingChosen) {
    // The first lesson has only fire (Up) and water (Right); play begins at 16 s.
    struct Case {
        const char* swipe;
        const char* said;
        bool screenReader;
    };
    const Case cases[] = {
        {"Down", "Lightning is not available yet", true},
        {"Left", "Earth is not available yet", true},
        {"Down", nullptr, false},
    };
    const std::string sound = SpellcasterData()["notAvailable"]["sfx"];
    for (const auto& c : cases) {
        const std::string what = std::string(c.swipe) + (c.screenReader ? "" : ", screen reader off");
        ShellRun run = Earshot(std::string("--level 1 --seconds 24 --screen-reader ") + (c.screenReader ? "on" : "off") +
                               " --keys 20:" + c.swipe + ",21:Up,22:Left");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto swipes = Lines(run, "gesture", "direction", c.swipe);
        const auto refusals = Lines(run, "sfx", "name", sound);
        ASSERT_FALSE(swipes.empty()) << what;
        ASSERT_EQ(refusals.size(), 1u) << what << ": the refused choice is heard once";
        EXPECT_EQ(refusals[0]["frame"], swipes[0]["frame"]) << what << ": heard at the swipe";
        const auto said = run.Field("speech", "text");
        if (c.said) {
            EXPECT_EQ(std::count(said.begin(), said.end(), c.said), 1) << what;
        } else {
            for (const auto& text : said) EXPECT_EQ(text.find("not available"), std::string::npos) << what << ": " << text;
        }
        // Nothing was half chosen: the next two swipes choose fire and cast it to the left.
        EXPECT_EQ(Casts(run), std::vector<std::string>{"Fire Left"}) << what;
    }
}

TEST_F(Tutorials, ACastInsideTheCoolDownTicksSoftlyAndTheSpellStaysChosen) {
    const std::string tick = SpellcasterData()["coolDown"]["sfx"];
    // Fire cast left at 21 s, fire chosen again, a cast at 21.3 s (too soon), then one at 22 s.
    ShellRun run = Earshot("--level 1 --seconds 23 --keys 20:Up,21:Left,21.2:Up,21.3:Up,22:Up");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto ticks = Lines(run, "sfx", "name", tick);
    ASSERT_EQ(ticks.size(), 1u) << "only the lost swipe ticks";
    const auto ups = Lines(run, "gesture", "direction", "Up");
    ASSERT_EQ(ups.size(), 4u);
    EXPECT_EQ(ticks[0]["frame"], ups[2]["frame"]) << "the tick comes with the swipe that did not go";
    EXPECT_LT(ticks[0]["volume"].get<double>(), 1.0) << "a soft tick";
    EXPECT_EQ(Casts(run), (std::vector<std::string>{"Fire Left", "Fire Middle"})) << "the spell stayed chosen";
}

TEST_F(Tutorials, BothRefusalsAreHeardInTheRecordedMixAtTheirSwipes) {
    // The same lesson played twice, the second time with one swipe more that is refused: the two
    // recordings are the same until that swipe, and differ by its sound from there on.
    struct Case {
        const char* what;
        const char* keys;
        const char* withRefusal;
        double refusedAt;   // the key's time
    };
    const Case cases[] = {
        {"a choice not allowed", "21:Up,22:Left", "20:Down,21:Up,22:Left", 20.0},
        {"a cast inside the cool-down", "20:Up,21:Left,21.2:Up", "20:Up,21:Left,21.2:Up,21.3:Up", 21.3},
    };
    for (const auto& c : cases) {
        const std::string common = "--level 1 --seconds 23 --screen-reader off --record-audio ";
        ASSERT_EQ(Earshot(common + "'" + File("plain.wav").string() + "' --keys " + c.keys, "plain").exitCode, 0);
        ShellRun refused = Earshot(common + "'" + File("refused.wav").string() + "' --keys " + c.withRefusal, "refused");
        ASSERT_EQ(refused.exitCode, 0) << refused.output;
        const Recording plain = ReadRecording(File("plain.wav"));
        const Recording other = ReadRecording(File("refused.wav"));
        ASSERT_GT(plain.rate, 0);
        ASSERT_EQ(plain.samples.size(), other.samples.size()) << c.what;
        size_t first = plain.samples.size();
        for (size_t i = 0; i < plain.samples.size(); ++i) {
            if (std::abs(plain.samples[i] - other.samples[i]) > 1e-6f) {
                first = i;
                break;
            }
        }
        ASSERT_LT(first, plain.samples.size()) << c.what << ": the refusal is not heard at all";
        const double at = static_cast<double>(first / static_cast<size_t>(plain.channels)) / plain.rate;
        EXPECT_GE(at, c.refusedAt) << c.what << ": the mixes differ before the swipe";
        EXPECT_LT(at, c.refusedAt + 0.1) << c.what << ": heard only at " << at << " s";
        // Loud enough to hear over the lesson: the difference's level over its first 50 ms.
        double sum = 0;
        const size_t window = static_cast<size_t>(0.05 * plain.rate) * static_cast<size_t>(plain.channels);
        for (size_t i = first; i < first + window && i < plain.samples.size(); ++i) {
            const double d = plain.samples[i] - other.samples[i];
            sum += d * d;
        }
        const double dbfs = 10 * std::log10(sum / static_cast<double>(window) + 1e-20);
        EXPECT_GT(dbfs, -50.0) << c.what;
    }
}

TEST_F(Tutorials, AGuidedStepWhoseEnemyGetsThroughComesAgainWithAHintUntilItIsBeaten) {
    // Nothing is done about the first fire elemental; the second one is answered with water.
    ShellRun run = Earshot("--level 1 --seconds 75 --keys 62:Right,63:Up");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto strikes = run.Events("lives");
    ASSERT_GE(strikes.size(), 2u);
    ASSERT_EQ(strikes[1]["change"], -1) << "the first fire elemental strikes";
    const double struck = strikes[1]["game"];
    EXPECT_EQ(VoiceLinesAfter(run, struck).front(), "Tutorial 1 Retry Middle") << "a hint, not praise";
    const auto fires = Lines(run, "enemy_spawned", "template", "Fire Elemental");
    ASSERT_EQ(fires.size(), 2u) << "the step comes again";
    EXPECT_EQ(fires[1]["lane"], "Middle");
    EXPECT_GT(fires[1]["game"].get<double>(), struck);

    const auto died = run.Events("enemy_died");
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(VoiceLinesAfter(run, died[0]["game"].get<double>()).front(), "Tutorial 1 Earth Left")
        << "beaten, the lesson goes on";
    const auto praise = Lines(run, "voice_line", "name", "Tutorial 1 Earth Left");
    ASSERT_EQ(praise.size(), 1u);
    EXPECT_GT(praise[0]["game"].get<double>(), died[0]["game"].get<double>()) << "no praise before the win";
}

TEST_F(Tutorials, AGuidedStepThatIsNeverWonLosesTheLessonOnLivesWithoutPraise) {
    ShellRun run = Earshot("--level 1 --seconds 140");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto ended = run.Events("run_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["result"], "game_over");
    EXPECT_TRUE(Lines(run, "voice_line", "name", "Tutorial 1 Earth Left").empty()) << "never praised";
    // Every strike but the last is followed by the hint; the last one ends the lesson in silence.
    int strikes = 0;
    for (const auto& line : run.Events("lives")) strikes += line["change"] == -1 ? 1 : 0;
    const auto level = testing_support::ShippedLevels().front();
    ASSERT_EQ(level->Index, 1);
    EXPECT_EQ(strikes, level->PlayerLives);
    EXPECT_EQ(Lines(run, "voice_line", "name", "Tutorial 1 Retry Middle").size(),
              static_cast<size_t>(level->PlayerLives - 1));
    EXPECT_TRUE(VoiceLinesAfter(run, run.Events("lives").back()["game"].get<double>()).empty());
}

TEST_F(Tutorials, TheSuperHintWaitsForTheTeachersLineAndIsNotSaidOnceSuperModeHasBegun) {
    const double lineLength = SecondsOf(BakedAssets() / "Voice Lines" / "Tutorial 3 Hold Now.wav");
    ASSERT_GT(lineLength, 1.0);
    struct Case {
        const char* what;
        const char* keys;   // play begins at 16 s, the gauge is charged half a second later
        bool hinted;
    };
    const Case cases[] = {
        {"no hold", "", true},
        {"a hold during the line", " --keys 20:Space/1.5", false},
    };
    for (const auto& c : cases) {
        ShellRun run = Earshot(std::string("--level 3 --seconds 40") + c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto line = Lines(run, "voice_line", "name", "Tutorial 3 Hold Now");
        ASSERT_EQ(line.size(), 1u) << c.what;
        const auto hints = Lines(run, "speech", "text", kSuperHint);
        if (!c.hinted) {
            EXPECT_FALSE(Lines(run, "sfx", "name", "Super Activated").empty()) << c.what;
            EXPECT_TRUE(hints.empty()) << c.what << ": super mode needs no hint";
            continue;
        }
        ASSERT_EQ(hints.size(), 1u) << c.what;
        // The line starts playing the frame after it is asked for.
        EXPECT_GE(hints[0]["game"].get<double>(), line[0]["game"].get<double>() + lineLength) << c.what;
        EXPECT_LT(hints[0]["game"].get<double>(), line[0]["game"].get<double>() + lineLength + 0.5) << c.what;
    }
}

} // namespace
