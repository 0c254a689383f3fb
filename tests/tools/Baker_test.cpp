// The bake is incremental: only what changed is baked again, a change to a base recipe or a
// voice reaches everything built on it, and outputs whose recipe or data file is gone leave
// the tree. A broken recipe is reported by name and does not stop the others.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bake/Baker.h"
#include "io/AudioFile.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kFixture = std::filesystem::path(EARSHOT_SOURCE_DIR) / "tests/tools/fixtures/bake";

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void replaceIn(const std::filesystem::path& p, const std::string& from, const std::string& to) {
    std::string text = readText(p);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    text.replace(at, from.size(), to);
    std::ofstream(p) << text;
}

class BakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.Path();
        std::filesystem::copy(kFixture, root / "assets", std::filesystem::copy_options::recursive);
        options.assets = root / "assets";
        options.out = root / "out";
        options.stamps = root / "stamps";
        options.threads = 2;
    }

    bake::BakeReport bake() { return bake::Baker(options).run(); }
    std::filesystem::path sfx(const std::string& name) { return options.out / "Sfx" / (name + ".wav"); }

    testing_support::TempDir dir;   // this test's own, removed with the fixture
    std::filesystem::path root;
    bake::BakeOptions options;
};

}  // namespace

TEST_F(BakerTest, FirstBakeMakesEverythingAndCopiesTheData) {
    const auto report = bake();
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(report.baked, 6);  // Beep, Boop, Hum, Dot, Hello, Lesson; never the base _Base
    for (const auto& p : {sfx("Beep"), sfx("Boop"), sfx("Hum"), options.out / "Pictures/Dot.png",
                          options.out / "Voice Lines/Hello.wav", options.out / "Voice Lines/Lesson.wav",
                          options.out / "Levels/Level 1.json",
                          options.out / "voice-lines.json"})
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_FALSE(std::filesystem::exists(sfx("_Base")));
    EXPECT_FALSE(std::filesystem::exists(options.out / "recipes"));
    EXPECT_EQ(bake::AudioFile::read(sfx("Beep")).sampleRate(), 48000);
}

TEST_F(BakerTest, NothingChangedBakesNothing) {
    bake();
    const auto again = bake();
    EXPECT_EQ(again.baked, 0);
    EXPECT_EQ(again.upToDate, 6);
    EXPECT_EQ(again.copied, 0);
}

TEST_F(BakerTest, AChangedBaseReBakesWhatExtendsIt) {
    bake();
    // Beep and Hum are built on _Base; Boop replaces its layers and does not change.
    replaceIn(options.assets / "recipes/sfx/beeps.json", "\"freq\": 440", "\"freq\": 660");
    const auto report = bake();
    EXPECT_EQ(report.baked, 2);
    EXPECT_EQ(report.upToDate, 4);
}

TEST_F(BakerTest, AChangedVoiceReBakesTheLinesItSpeaks) {
    bake();
    replaceIn(options.assets / "recipes/voices.json", "\"rate\": 170", "\"rate\": 150");
    EXPECT_EQ(bake().baked, 1);
}

TEST_F(BakerTest, RemovedRecipesAndDataFilesLeaveTheTree) {
    bake();
    replaceIn(options.assets / "recipes/sfx/beeps.json",
              ",\n    \"Hum\": {\"extends\": \"_Base\", \"addLayers\": [{\"osc\": \"sine\", \"freq\": 110, \"length\": 0.1}]}", "");
    std::filesystem::remove(options.assets / "Levels/Level 1.json");
    const auto report = bake();
    EXPECT_EQ(report.removed, 2);
    EXPECT_FALSE(std::filesystem::exists(sfx("Hum")));
    EXPECT_FALSE(std::filesystem::exists(options.out / "Levels/Level 1.json"));
    EXPECT_TRUE(std::filesystem::exists(sfx("Beep")));
}

TEST_F(BakerTest, ABrokenRecipeIsNamedAndTheRestStillBakes) {
    replaceIn(options.assets / "recipes/sfx/beeps.json", "\"osc\": \"triangle\"", "\"osc\": \"trianglee\"");
    const auto report = bake();
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Sfx/Boop"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("beeps.json"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("trianglee"), std::string::npos) << report.errors[0];
    EXPECT_TRUE(std::filesystem::exists(sfx("Beep")));
    // Once fixed, the broken one is baked on the next run.
    replaceIn(options.assets / "recipes/sfx/beeps.json", "\"osc\": \"trianglee\"", "\"osc\": \"triangle\"");
    EXPECT_EQ(bake().baked, 1);
}

// The speech engines carry state from one line to the next, so a line spoken again in the same
// bake came out a few samples different; a bake must give the same lines every time, whichever
// engine speaks them.
TEST_F(BakerTest, AVoiceLineComesOutTheSameOnEveryBake) {
    bake();
    std::map<std::string, std::string> first;
    for (const char* name : {"Hello", "Lesson"}) {
        const auto line = options.out / "Voice Lines" / (std::string(name) + ".wav");
        ASSERT_TRUE(std::filesystem::exists(line)) << name;
        first[name] = readText(line);
    }
    options.force = true;
    for (int again = 0; again < 2; ++again) {
        bake();
        for (const auto& [name, bytes] : first)
            EXPECT_EQ(readText(options.out / "Voice Lines" / (name + ".wav")), bytes)
                << "bake " << again + 2 << " spoke " << name << " differently";
    }
}

// A speaker the engines cannot voice fails its lines with a message naming the speaker, the voice
// and what would do; the other lines still bake.
TEST_F(BakerTest, AnUnknownVoiceOrEngineIsNamed) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"\"voice\": \"rms\"", "\"voice\": \"nobody\"", {"Teacher", "nobody", "rms, slt, awb"}},
        {"\"engine\": \"flite\"", "\"engine\": \"festival\"", {"Teacher", "festival", "espeak nor flite"}},
        {"\"stretch\": 1.1", "\"stretch\": 4", {"Teacher", "stretch"}},
    };
    for (const auto& c : cases) {
        std::filesystem::copy(kFixture / "recipes/voices.json", options.assets / "recipes/voices.json",
                              std::filesystem::copy_options::overwrite_existing);
        replaceIn(options.assets / "recipes/voices.json", c.from, c.to);
        const auto report = bake();
        ASSERT_FALSE(report.errors.empty()) << c.to;
        for (const auto& word : c.named)
            EXPECT_NE(report.errors[0].find(word), std::string::npos) << report.errors[0];
        EXPECT_TRUE(std::filesystem::exists(sfx("Beep"))) << c.to;
    }
}
