// The game against a speech daemon that misbehaves as one without a sound output does: it accepts
// the connection and then never answers, or stops answering part-way through, or answers late. The
// game runs windowed (an Xvfb server of the test's own, or SDL's off-screen video) with the voice
// left to choose itself, as on a player's desktop, and is played by keys; what it says is read
// from its trace, where each `speech` line names the voice that says it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/FakeSpeechDaemon.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeSpeechDaemon;
using testing_support::FakeSpeechDaemonBehaviour;
using testing_support::GameProcess;

constexpr const char* kLostNotice = "Speech service not answering; the game's own voice speaks.";
constexpr const char* kLostLog = "speech-dispatcher stopped answering; the screen reader goes on with espeak-ng.";
// A hang must be over, and the game's own voice speaking, this soon after it began.
constexpr double kHandOverSeconds = 2.0;
// The game ends this soon after a stop signal.
constexpr double kSignalEndSeconds = 1.0;
// A key's answer while the daemon is slow: a few frames, half of what waiting on its answers would cost.
constexpr double kKeyAnswerSeconds = 0.6;
// Bounds on a frozen game only: a run that works ends long before.
constexpr double kRunBoundSeconds = 60.0;

struct Spoken {
    std::string text;
    std::string voice;
    double real = 0;
};

std::vector<Spoken> SpeechOf(const fs::path& trace) {
    std::vector<Spoken> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("event", "") != "speech") continue;
        out.push_back({j.value("text", ""), j.value("voice", ""), j.value("real", 0.0)});
    }
    return out;
}

std::string Listing(const std::vector<Spoken>& spoken) {
    std::string s;
    for (const auto& u : spoken) s += "  " + std::to_string(u.real) + " [" + u.voice + "] " + u.text.substr(0, 60) + "\n";
    return s;
}

size_t Count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

enum class Screen { Xvfb, Offscreen };

class SpeechDaemonHang : public ::testing::Test {
protected:
    fs::path Socket() const { return dir.Path() / "speechd.sock"; }
    fs::path Trace() const { return dir.Path() / "trace.jsonl"; }
    fs::path Settings() const { return dir.Path() / "data" / "player.json"; }

    void StartDaemon(const FakeSpeechDaemonBehaviour& behaviour) {
        daemon = std::make_unique<FakeSpeechDaemon>(Socket(), behaviour);
        ASSERT_TRUE(daemon->Listening()) << "the fake speech daemon could not listen on " << Socket();
    }

    void StartGame(Screen screen, const std::vector<std::string>& args) {
        std::vector<std::pair<std::string, std::string>> env{
            {"SPEECHD_ADDRESS", "unix_socket:" + Socket().string()}, {"SDL_AUDIODRIVER", "dummy"}, {"EARSHOT_SPEECH", ""}};
        if (screen == Screen::Xvfb) {
            std::string why;
            ASSERT_TRUE(xvfb.Start(why)) << why;
            env.push_back({"DISPLAY", xvfb.Display()});
            env.push_back({"SDL_VIDEODRIVER", "x11"});
        } else {
            env.push_back({"SDL_VIDEODRIVER", "offscreen"});
        }
        std::vector<std::string> all{"--assets", EARSHOT_BUILD_ASSETS_DIR, "--data-dir", (dir.Path() / "data").string(),
                                     "--trace", Trace().string()};
        all.insert(all.end(), args.begin(), args.end());
        game = std::make_unique<GameProcess>(EARSHOT_EXECUTABLE, all, env, dir.Path() / "game.out");
        ASSERT_TRUE(game->Started());
    }

    // Waits until the trace has a speech line that passes the test (false after the bound).
    template <class F>
    bool WaitForSpeech(F match, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            for (const auto& u : SpeechOf(Trace())) {
                if (match(u)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    testing_support::TempDir dir;
    testing_support::XvfbServer xvfb;
    std::unique_ptr<FakeSpeechDaemon> daemon;
    std::unique_ptr<GameProcess> game;
};

struct HangCase {
    const char* name;
    Screen screen;
    FakeSpeechDaemonBehaviour daemon;
    // The text whose first speech line marks the hang's start (empty: the hang starts with the game).
    const char* hangsAt;
};

void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

class SpeechDaemonHangCases : public SpeechDaemonHang, public ::testing::WithParamInterface<HangCase> {};

// Past the splash (Enter from two seconds on), the main menu says its title, then its first control;
// when the hang began at the start, the notice comes between them.
TEST_P(SpeechDaemonHangCases, TheGamesOwnVoiceTakesOverWithinTwoSecondsAndTheMenuIsHeard) {
    const HangCase& c = GetParam();
    StartDaemon(c.daemon);
    StartGame(c.screen, {"--seconds", "9", "--keys", "2.5:Return"});
    const std::optional<int> code = game->Wait(kRunBoundSeconds);
    ASSERT_EQ(code, 0) << "the game froze or failed:\n" << game->Output();

    const auto spoken = SpeechOf(Trace());
    double hangStart = 0;
    if (*c.hangsAt) {
        auto at = std::find_if(spoken.begin(), spoken.end(), [&](const Spoken& u) { return u.text == c.hangsAt; });
        ASSERT_NE(at, spoken.end()) << "\"" << c.hangsAt << "\" was never said:\n" << Listing(spoken);
        EXPECT_EQ(at->voice, "speech-dispatcher") << Listing(spoken);
        hangStart = at->real;
    }
    auto own = std::find_if(spoken.begin(), spoken.end(), [](const Spoken& u) { return u.voice == "espeak-ng"; });
    ASSERT_NE(own, spoken.end()) << "the game's own voice never spoke:\n" << Listing(spoken) << game->Output();
    EXPECT_LT(own->real - hangStart, kHandOverSeconds) << Listing(spoken);
    EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(), [](const Spoken& u) { return u.text == "Play, 1 of 9" && u.voice == "espeak-ng"; }))
        << Listing(spoken);
    EXPECT_EQ(std::count_if(spoken.begin(), spoken.end(), [](const Spoken& u) { return u.text == kLostNotice; }), 1) << Listing(spoken);
    EXPECT_EQ(Count(game->Output(), kLostLog), 1u) << game->Output();
}

FakeSpeechDaemonBehaviour NeverAnswers() {
    FakeSpeechDaemonBehaviour b;
    b.neverAnswers = true;
    return b;
}
FakeSpeechDaemonBehaviour SilentAfter(const char* text) {
    FakeSpeechDaemonBehaviour b;
    b.silentAfter = text;
    return b;
}
FakeSpeechDaemonBehaviour AnswersLate(int milliseconds) {
    FakeSpeechDaemonBehaviour b;
    b.answerDelay = std::chrono::milliseconds(milliseconds);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Daemons, SpeechDaemonHangCases,
    ::testing::Values(HangCase{"NeverAnswersInAnXvfbWindow", Screen::Xvfb, NeverAnswers(), ""},
                      HangCase{"StopsAnsweringAfterTheMenuTitle", Screen::Offscreen, SilentAfter("Main menu"), "Play, 1 of 9"},
                      HangCase{"AnswersThreeSecondsLate", Screen::Offscreen, AnswersLate(3000), ""}),
    [](const ::testing::TestParamInfo<HangCase>& info) { return std::string(info.param.name); });

TEST_F(SpeechDaemonHang, ADaemonThatAnswersSlowlyKeepsItsVoiceAndEveryKeyIsAnsweredAtOnce) {
    // A third of a second an answer: a text costs the daemon four answers, so each would have held
    // the game for over a second had it waited; the bound below leaves a loaded machine room.
    StartDaemon(AnswersLate(300));
    const std::vector<double> downs = {3.5, 3.8, 4.1, 4.4};
    std::string keys = "2.5:Return";
    for (double t : downs) keys += "," + std::to_string(t) + ":Down";
    StartGame(Screen::Offscreen, {"--seconds", "7", "--keys", keys});
    ASSERT_EQ(game->Wait(kRunBoundSeconds), 0) << game->Output();

    const auto spoken = SpeechOf(Trace());
    const std::vector<std::string> places = {"Hats, 2 of 9", "Music Room, 3 of 9", "Options, 4 of 9", "Instructions, 5 of 9"};
    for (size_t i = 0; i < places.size(); ++i) {
        auto at = std::find_if(spoken.begin(), spoken.end(), [&](const Spoken& u) { return u.text == places[i]; });
        ASSERT_NE(at, spoken.end()) << places[i] << " was never said:\n" << Listing(spoken);
        EXPECT_EQ(at->voice, "speech-dispatcher") << Listing(spoken);
        // A frame or two after its key; a game waiting on the daemon would fall further behind at each.
        EXPECT_LT(at->real - downs[i], kKeyAnswerSeconds) << places[i] << "\n" << Listing(spoken);
    }
    const auto said = daemon->Said();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Instructions, 5 of 9") << "the newest focus is what the daemon says last";
    EXPECT_EQ(Count(game->Output(), "Screen reader voice: speech-dispatcher."), 1u) << game->Output();
    EXPECT_EQ(Count(game->Output(), "stopped answering"), 0u) << game->Output();
}

struct SignalCase {
    const char* name;
    FakeSpeechDaemonBehaviour daemon;
    int signal;
    // Keys before the signal, the text said just before it is sent, and the setting then stored.
    const char* keys;
    const char* sentAfter;
    const char* storedSetting;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SpeechDaemonHangSignals : public SpeechDaemonHang, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SpeechDaemonHangSignals, AStopSignalEndsTheGameWithinASecondWithTheSettingsKept) {
    const SignalCase& c = GetParam();
    StartDaemon(c.daemon);
    StartGame(Screen::Offscreen, {"--keys", c.keys});
    ASSERT_TRUE(WaitForSpeech([&](const Spoken& u) { return u.text.rfind(c.sentAfter, 0) == 0; }, kRunBoundSeconds))
        << "the game never said \"" << c.sentAfter << "\":\n" << Listing(SpeechOf(Trace())) << game->Output();
    const auto sent = std::chrono::steady_clock::now();
    game->Signal(c.signal);
    const std::optional<int> code = game->Wait(kRunBoundSeconds);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    ASSERT_EQ(code, 0) << "the game did not end by itself:\n" << game->Output();
    EXPECT_LT(took, kSignalEndSeconds);
    std::ifstream in(Settings());
    const std::string settings((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(settings.find(c.storedSetting), std::string::npos) << settings;
}

// Enter on the splash, Down three times to Options, Enter to open it, Enter on its first switch.
constexpr const char* kToggleIntroduction = "2.5:Return,3.5:Down,3.8:Down,4.1:Down,4.5:Return,5.5:Return";

INSTANTIATE_TEST_SUITE_P(
    Signals, SpeechDaemonHangSignals,
    ::testing::Values(
        // The connection itself unanswered, at the very start: the splash is being said.
        SignalCase{"TermWhileTheConnectionWaits", NeverAnswers(), SIGTERM, "", "Earshot", "\"BuildVersion\""},
        SignalCase{"TermOnAnOptionJustChanged", SilentAfter("Main menu"), SIGTERM, kToggleIntroduction,
                   "Spoken introduction, switch, off", "\"ShowIntroduction\": \"False\""},
        SignalCase{"InterruptOnAnOptionJustChanged", NeverAnswers(), SIGINT, kToggleIntroduction,
                   "Spoken introduction, switch, off", "\"ShowIntroduction\": \"False\""}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

} // namespace
