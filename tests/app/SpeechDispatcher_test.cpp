// The game against a speech-dispatcher of its own: a private daemon (its configuration, socket and
// log in the test's folder) whose only output module writes what it is asked to say to a file and
// plays no sound. The game runs windowed (off-screen video, the dummy audio driver) with the voice
// left to choose itself, as on a player's desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDaemon = "/usr/bin/speech-dispatcher";
constexpr const char* kGeneric = "/usr/lib/speech-dispatcher-modules/sd_generic";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line the module wrote after the one that starts with this text ("" when there is none).
std::string LineAfter(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    if (at == std::string::npos) return "";
    const size_t next = text.find('\n', at);
    if (next == std::string::npos) return "";
    return text.substr(next + 1, text.find('\n', next + 1) - next - 1);
}

size_t Count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Waits for a condition on a loaded machine: generous, and only ever a bound on a hang.
template <class F>
bool WaitFor(F done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class SpeechDispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kDaemon, X_OK) != 0 || access(kGeneric, X_OK) != 0)
            FAIL() << "speech-dispatcher is not installed (Debian's speech-dispatcher package; scripts/setup installs it)";
        const fs::path conf = dir.Path() / "conf";
        fs::create_directories(conf / "modules");
        fs::create_directories(dir.Path() / "log");
        // Every message is written when it starts ("said") and when it has been heard to its end
        // ("done"); a cancel kills the module's command in between, so a stopped message has no "done".
        // The module still opens an audio device at start: ALSA's null device takes it and plays nothing.
        dir.Write("conf/speechd.conf",
                  "AudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"null\"\n"
                  "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
                  "DefaultModule recorder\n"
                  "DefaultLanguage \"en\"\n"
                  "Timeout 0\n");
        dir.Write("conf/modules/recorder.conf",
                  "GenericExecuteSynth \"echo language $LANGUAGE >> '" + Spoken().string() +
                      "'; echo said \\'$DATA\\' >> '" + Spoken().string() + "'; sleep 4; echo done >> '" + Spoken().string() + "'\"\n"
                      "GenericCmdDependency \"sleep\"\n"
                      "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                      "GenericLanguage \"es\" \"es\" \"utf-8\"\n"
                      "AddVoice \"en\" \"MALE1\" \"default\"\n"
                      "AddVoice \"es\" \"MALE1\" \"default\"\n");
        daemon_ = fork();
        if (daemon_ == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string socket = Socket().string(), log = (dir.Path() / "log").string();
            const std::string confDir = conf.string(), pid = (dir.Path() / "pid").string();
            execl(kDaemon, "speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", socket.c_str(), "-C",
                  confDir.c_str(), "-L", log.c_str(), "-P", pid.c_str(), nullptr);
            _exit(127);
        }
        ASSERT_GT(daemon_, 0);
        bool exited = false;
        WaitFor([&] { return fs::exists(Socket()) || (exited = waitpid(daemon_, nullptr, WNOHANG) == daemon_); }, 60);
        if (exited) daemon_ = -1;
        ASSERT_TRUE(fs::exists(Socket())) << "the private speech-dispatcher did not start; its log: "
                                          << ReadFile(dir.Path() / "log" / "speech-dispatcher.log");
    }
    void TearDown() override { KillDaemon(); }

    void KillDaemon() {
        if (daemon_ <= 0) return;
        kill(daemon_, SIGKILL);
        waitpid(daemon_, nullptr, 0);
        daemon_ = -1;
    }

    fs::path Socket() const { return dir.Path() / "speechd.sock"; }
    fs::path Spoken() const { return dir.Path() / "spoken.txt"; }

    // Starts the game in the background; Finish waits for it. Under the address sanitizer the leak
    // check is off for it: the display's and the speech library's threads keep memory to the end.
    void StartGame(const std::string& args, const std::string& env = "") {
        const std::string command = "SPEECHD_ADDRESS='unix_socket:" + Socket().string() +
                                    "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy" +
                                    " env -u EARSHOT_SPEECH " + env + " '" +
                                    EARSHOT_EXECUTABLE + "' --assets '" + EARSHOT_BUILD_ASSETS_DIR + "' --data-dir '" +
                                    (dir.Path() / "data").string() + "' " + args +
                                    " > '" + (dir.Path() / "game.out").string() + "' 2>&1";
        game_ = fork();
        if (game_ == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
            _exit(127);
        }
        ASSERT_GT(game_, 0);
    }
    // The game's exit code, or -1 when it had not ended after a minute (then it is killed).
    int Finish() {
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(game_, &status, WNOHANG) == game_; }, 60);
        if (!ended) {
            kill(game_, SIGKILL);
            waitpid(game_, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // What the game printed (its log goes to stderr).
    std::string GameOutput() const { return ReadFile(dir.Path() / "game.out"); }

    testing_support::TempDir dir;
    pid_t daemon_ = -1;
    pid_t game_ = -1;
};

TEST_F(SpeechDispatcher, TheGameSpeaksThroughTheDesktopServiceAndSaysSoOnce) {
    StartGame("--seconds 7");
    const int code = Finish();
    ASSERT_EQ(code, 0) << GameOutput();
    const std::string spoken = ReadFile(Spoken());
    EXPECT_NE(spoken.find("said Earshot"), std::string::npos) << spoken;
    // Left alone, the title is heard to its end before the next line starts.
    EXPECT_EQ(LineAfter(spoken, "said Earshot"), "done") << spoken;
    EXPECT_EQ(Count(GameOutput(), "Screen reader voice: speech-dispatcher."), 1u) << GameOutput();
}

TEST_F(SpeechDispatcher, TheServiceIsToldTheLanguageOfTheTexts) {
    struct Case {
        const char* env;
        const char* title;
        const char* language;
    } cases[] = {
        {"-u LC_ALL -u LC_MESSAGES LANG=C", "said Earshot.", "language en"},
        {"-u LC_ALL -u LC_MESSAGES LANG=es_ES.UTF-8", "said Earshot.", "language es"},
    };
    for (const auto& c : cases) {
        fs::remove(Spoken());
        StartGame("--seconds 4", c.env);
        ASSERT_EQ(Finish(), 0) << c.env << "\n" << GameOutput();
        const std::string spoken = ReadFile(Spoken());
        EXPECT_NE(spoken.find(std::string(c.language) + "\n" + c.title), std::string::npos) << c.env << "\n" << spoken;
    }
}

TEST_F(SpeechDispatcher, ControlStopsWhatTheServiceIsSaying) {
    StartGame("--seconds 7 --keys 2:ctrl");
    ASSERT_EQ(Finish(), 0) << GameOutput();
    const std::string spoken = ReadFile(Spoken());
    EXPECT_NE(spoken.find("said Earshot"), std::string::npos) << spoken;
    // Control, two seconds into the title's four, cuts it off: it never reaches its end.
    EXPECT_NE(LineAfter(spoken, "said Earshot"), "done") << spoken;
}

TEST_F(SpeechDispatcher, KillingTheDaemonMidRunFallsBackToOurOwnVoiceWithoutACrashOrAHang) {
    // F2 switches the screen reader off and on again, and each switch is said: the game has
    // something to say after the daemon is gone.
    StartGame("--seconds 9 --keys 5:F2,6:F2,7:F2");
    ASSERT_TRUE(WaitFor([&] { return ReadFile(Spoken()).find("said") != std::string::npos; }, 60))
        << "the game said nothing through the daemon";
    KillDaemon();
    const int code = Finish();
    EXPECT_EQ(code, 0) << GameOutput();
    const std::string output = GameOutput();
    EXPECT_EQ(Count(output, "speech-dispatcher stopped answering; the screen reader goes on with espeak-ng."), 1u)
        << output;
}

} // namespace
