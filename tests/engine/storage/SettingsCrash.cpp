// Kills a process that saves settings in a loop at random moments, hundreds of times, and checks
// that every reopen finds either the last state whose flush returned or the one after it: never a
// damaged, mixed or empty state, and never a damaged-file warning. (SIGKILL tests the rename
// protocol; power loss, which the fsyncs are for, cannot be simulated here.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SettingsCrashState.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace {

struct RunResult {
    int start = -3;      // the step the child found when it opened the store
    int confirmed = -3;  // the last step whose flush returned (or start)
};

// waitForSave: let at least one flush finish before the random wait, so that half the kills land
// deep inside the saving loop however slow the machine is.
RunResult RunAndKill(const std::string& dir, std::mt19937& rng, bool waitForSave) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(SETTINGS_CRASH_CHILD, SETTINGS_CRASH_CHILD, dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Wait for the child to have opened the store, then let it save for a random while (sometimes
    // not at all) so that kills land at every point of a flush.
    std::string out;
    char buf[4096];
    const std::size_t linesWanted = waitForSave ? 2 : 1;
    while (static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) < linesWanted) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the helper ended on its own: " << status << "\n" << out;

    RunResult r;
    std::istringstream lines(out);
    std::string word;
    if (lines >> word && word == "start") lines >> r.start;
    r.confirmed = r.start;
    int step;
    while (lines >> step) r.confirmed = step;
    return r;
}

} // namespace

TEST(SettingsCrash, EveryReopenAfterAKillFindsThePreviousOrTheNewCompleteState) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "player.json";
    std::mt19937 rng(20240611);
    engine::Log::SetQuiet(true);
    engine::Log::SetCapture(true);
    const int kills = 250;
    int newerThanConfirmed = 0, progressed = 0;
    int lastSeen = -1;
    for (int i = 0; i < kills; ++i) {
        RunResult r = RunAndKill(dir.Path().string(), rng, i % 2 == 1);
        ASSERT_EQ(r.start, lastSeen) << "kill " << i << ": the helper opened a different state than the test saw";
        engine::SettingsStore reopened(file);
        int step = crash_state::Step(reopened);
        ASSERT_NE(step, -2) << "kill " << i << ": a mixed or damaged state";
        const int next = r.confirmed < 1 ? 1 : r.confirmed + 1;   // the helper's steps start at 1
        ASSERT_TRUE(step == r.confirmed || step == next)
            << "kill " << i << ": found step " << step << ", last confirmed " << r.confirmed;
        if (r.confirmed >= 1) {
            ASSERT_NE(step, -1) << "kill " << i << ": an empty store after a flush";
        }
        ASSERT_EQ(engine::Log::TakeCaptured(), "") << "kill " << i;
        if (step == next) ++newerThanConfirmed;
        if (step > r.start) ++progressed;
        // The backup is always a complete state too.
        if (std::filesystem::exists(dir.Path() / "player.json.bak")) {
            engine::SettingsStore backup(dir.Path() / "player.json.bak");
            ASSERT_GE(crash_state::Step(backup), 1) << "kill " << i << ": the backup is damaged";
        }
        lastSeen = step;
    }
    engine::Log::SetCapture(false);
    engine::Log::SetQuiet(false);
    std::printf("%d kills; %d after progress; %d found a step saved but not yet reported; final step %d\n", kills,
                progressed, newerThanConfirmed, lastSeen);
    EXPECT_GE(progressed, kills / 2) << "half the kills wait for a save first";
}
