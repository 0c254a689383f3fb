// Peak resident memory of the real game, as a player runs it: the menu, and a whole story level
// played by the autoplay bot, headless and windowed (off-screen video, the dummy audio driver).
// Each run is a child process; its peak comes from the kernel's own count (wait4's ru_maxrss).
// The goal is 100 MB or less in every case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameProcess.h"

namespace {

struct Peak {
    bool ok = false;
    double megabytes = 0;
};

Peak RunGame(const std::vector<std::string>& args, bool windowed) {
    char dataTemplate[] = "/tmp/earshot-memory-XXXXXX";
    const std::string dataDir = mkdtemp(dataTemplate) ? dataTemplate : "/tmp";
    std::vector<std::string> all{EARSHOT_EXECUTABLE, "--assets", EARSHOT_BUILD_ASSETS_DIR, "--data-dir", dataDir};
    all.insert(all.end(), args.begin(), args.end());
    Peak peak;
    const pid_t pid = bench_support::SpawnQuiet(all, windowed ? bench_support::WindowedWithoutDevices()
                                                              : std::vector<std::string>{});
    if (pid > 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            peak.ok = true;
            peak.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;   // ru_maxrss is in kB
        }
    }
    std::system(("rm -rf '" + dataDir + "'").c_str());
    return peak;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool windowed) {
    double worst = 0;
    for (auto _ : state) {
        const Peak p = RunGame(args, windowed);
        if (!p.ok) {
            state.SkipWithError("the game did not end cleanly");
            return;
        }
        worst = std::max(worst, p.megabytes);
    }
    state.counters["peak_rss_MB"] = worst;
}

// The splash, then the main menu and a walk down its buttons.
const std::vector<std::string> kMenu{"--seconds", "12", "--keys", "2.5:Return,4:Down,5:Down,6:Down,7:Up,8:Return"};
const std::vector<std::string> kLevel4{"--autoplay", "--level", "4"};

void BM_PeakRss_MenuHeadless(benchmark::State& s) {
    auto args = kMenu;
    args.insert(args.begin(), "--headless");
    Measure(s, args, false);
}
void BM_PeakRss_Level4Headless(benchmark::State& s) {
    auto args = kLevel4;
    args.insert(args.begin(), "--headless");
    Measure(s, args, false);
}
void BM_PeakRss_MenuWindowed(benchmark::State& s) { Measure(s, kMenu, true); }
// Windowed, the level plays in real time; 40 seconds take it through its intro and first waves.
void BM_PeakRss_Level4Windowed(benchmark::State& s) {
    auto args = kLevel4;
    args.insert(args.end(), {"--seconds", "40"});
    Measure(s, args, true);
}

BENCHMARK(BM_PeakRss_MenuHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRss_Level4Headless)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRss_MenuWindowed)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakRss_Level4Windowed)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
