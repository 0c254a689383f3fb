/*
 * Checks how a command line becomes Options. Parse turns a list of strings into an argv for
 * ParseOptions, and each test looks at exitCode first: when it is empty the parsed options are
 * read, 2 marks refused arguments, and 0 a request such as help or version that is answered on
 * stdout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/app/Application.h"

using earshot::app::Options;
using earshot::app::ParseOptions;
using earshot::app::ScreenReaderMode;

namespace {

earshot::app::ParseOutcome Parse(std::vector<std::string> args) {
    // The parser expects a program name at index 0, as main receives it. It goes in before any
    // pointer is taken, because inserting moves the strings.
    args.insert(args.begin(), "earshot");
    std::vector<const char*> argv;
    // The pointers borrow from args, which lives until Parse returns.
    for (auto& a : args) argv.push_back(a.c_str());
    // Keeps complaints about bad options out of the test output; the text is dropped. GoogleTest
    // allows one stderr capture at a time, so this one must end before the next Parse.
    testing::internal::CaptureStderr();
    auto out = ParseOptions(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStderr();
    return out;
}

TEST(Options, EveryOptionFillsItsField) {
    // --screenshot takes two values, a file and a time, and adds an entry each time it is given.
    auto out = Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--dev", "--data-dir", "/tmp/d", "--level", "7",
                      "--seed", "42", "--screen-reader", "off", "--screenshot", "a.png", "1.5", "--screenshot", "b.png",
                      "3", "--record-audio", "out.wav", "--trace", "t.jsonl", "--log", "l.txt"});
    ASSERT_FALSE(out.exitCode);
    const Options& o = out.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.level, 7);
    EXPECT_FALSE(o.endless);
    EXPECT_TRUE(o.GoesStraightToGame());
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenReader, ScreenReaderMode::Off);
    // Stops here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[0].atSeconds, 1.5);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_EQ(o.recordAudio, "out.wav");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.log, "l.txt");
}

TEST(Options, AutoplayPlaysByStateOrByEar) {
    // The word after --autoplay is optional. In the first row the next argument is another option,
    // which must not be swallowed: level still has to come out as 4. In the third row nothing
    // follows at all.
    const struct {
        std::vector<std::string> args;
        bool autoplay, byEar;
    } cases[] = {
        {{"--autoplay", "--level", "4"}, true, false},
        {{"--autoplay", "ears", "--level", "4"}, true, true},
        {{"--level", "4", "--autoplay"}, true, false},
        {{"--level", "4"}, false, false},
    };
    for (const auto& c : cases) {
        auto out = Parse(c.args);
        // The messages read args[1], so every row needs at least two arguments.
        ASSERT_FALSE(out.exitCode) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(out.options.autoplay, c.autoplay) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(out.options.autoplayByEar, c.byEar) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(out.options.level, 4);
    }
}

TEST(Options, NoOptionsPlayTheGameInAWindow) {
    auto out = Parse({});
    ASSERT_FALSE(out.exitCode);
    EXPECT_FALSE(out.options.headless);
    EXPECT_FALSE(out.options.GoesStraightToGame());
    EXPECT_EQ(out.options.screenReader, ScreenReaderMode::Default);
}

TEST(Options, BadOptionsEndWithCodeTwo) {
    const std::vector<std::vector<std::string>> bad{
        {"--bogus"},
        {"--frames", "0"},
        {"--frames", "many"},
        {"--seconds", "-1"},
        {"--level", "x"},
        {"--level", "3", "--endless"},
        {"--screen-reader", "maybe"},
        {"--screenshot", "a.png"},
        {"--screenshot", "a.png", "soon"},
        {"--screenshot", "a.png", "-2"},
        {"--assets", "/no/such/folder/anywhere"},
        {"--seed", "-4"},
        {"--trace"},
        {"--autoplay", "eyes"},
    };
    for (const auto& args : bad) {
        auto out = Parse(args);
        std::string joined;
        for (auto& a : args) joined += a + " ";
        // Must be an ASSERT: the next line dereferences the exit code.
        ASSERT_TRUE(out.exitCode) << joined;
        EXPECT_EQ(*out.exitCode, 2) << joined;
    }
}

TEST(Options, HelpEndsWithCodeZero) {
    // Stdout is captured apart from stderr, so this can wrap the capture inside Parse.
    testing::internal::CaptureStdout();
    auto out = Parse({"--help"});
    const std::string help = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(out.exitCode);
    EXPECT_EQ(*out.exitCode, 0);
    EXPECT_NE(help.find("--headless"), std::string::npos);
}

TEST(Options, VersionPrintsTheVersionTheAboutPageShowsAndEndsWithCodeZero) {
    testing::internal::CaptureStdout();
    auto out = Parse({"--version"});
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(out.exitCode);
    EXPECT_EQ(*out.exitCode, 0);
    // Compares the whole output, so any extra line fails too.
    EXPECT_EQ(printed, "earshot " + engine::Application().Version() + "\n");
}

} // namespace
