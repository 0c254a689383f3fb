// Two hours of game time of one endless run, headless, in the real game scene: the autoplay bot
// plays, and the player is given lives back whenever one is left, so the run goes on through the
// ever harder chunks (bosses, tricksters, the friend, hundreds of enemies and spells). Every five
// game-minutes it samples the process's resident memory and the wall-clock cost of a frame over
// the last five minutes. Memory must stay flat (within 5 % of the five-minute sample) and the
// frame cost must not grow; the table and both figures are printed.
// Run with EARSHOT_TEST_ASSETS set to the baked assets (build/assets), for example
//   EARSHOT_TEST_ASSETS=build/assets build/bench/endless_soak_bench
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "../tests/support/StoryWorld.h"
#include "game/Autoplay.h"
#include "game/EndlessManager.h"

namespace {

constexpr double kSoakGameSeconds = 2 * 3600.0;
constexpr double kSampleEvery = 5 * 60.0;
constexpr int kTopUpBelow = 5;    // lives: several enemies may strike in one frame
constexpr int kTopUpTo = 20;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    double gameMinutes;
    double rssMb;
    double frameMicros;
    int chunk;
    int enemiesDefeated;
};

void BM_EndlessSoak(benchmark::State& state) {
    std::vector<Sample> samples;
    int topUps = 0;
    for (auto _ : state) {
        samples.clear();
        engine::Random::Seed(11);
        testing_support::StoryWorld w(earshot::EndlessManager::NewChallenge(0), 11);
        engine::Trace::StopCapture();   // the trace would keep every line of two hours
        w.world.CreateObject("Autoplay").AddComponent<earshot::Autoplay>(earshot::Autoplay::Settings::Load());
        w.UntilPlaying();
        const double start = w.world.Time().GameTime();
        double nextSample = kSampleEvery;
        auto windowStart = std::chrono::steady_clock::now();
        long long windowFrames = 0;
        while (w.world.Time().GameTime() - start < kSoakGameSeconds) {
            auto* game = w.Game();
            if (!game || game->RunEnded()) break;
            if (game->Player().Lives() < kTopUpBelow) {
                game->Player().GiveLives(kTopUpTo - game->Player().Lives());
                ++topUps;
            }
            w.Frames(1);
            ++windowFrames;
            if (w.world.Time().GameTime() - start >= nextSample) {
                const auto now = std::chrono::steady_clock::now();
                const double micros = std::chrono::duration<double, std::micro>(now - windowStart).count();
                samples.push_back({nextSample / 60.0, ResidentMegabytes(), micros / static_cast<double>(windowFrames),
                                   game->EndlessManager()->ChunksCleared(), game->EnemyManager().EnemiesDefeated()});
                nextSample += kSampleEvery;
                windowStart = now;
                windowFrames = 0;
            }
        }
    }
    std::fprintf(stderr, "  game min  RSS MB  frame us  chunk  enemies defeated\n");
    for (const auto& s : samples)
        std::fprintf(stderr, "  %8.0f  %6.1f  %8.1f  %5d  %7d\n", s.gameMinutes, s.rssMb, s.frameMicros, s.chunk,
                     s.enemiesDefeated);
    if (samples.size() < 2) {
        state.SkipWithError("the run ended before ten game-minutes");
        return;
    }
    const double base = samples.front().rssMb;
    double worst = base;
    for (const auto& s : samples) worst = std::max(worst, s.rssMb);
    const double growth = (worst - base) / base * 100.0;
    // The frame cost of the first and the last half hour (six samples each).
    auto mean = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += samples[i].frameMicros;
        return sum / static_cast<double>(to - from);
    };
    const size_t part = std::min<size_t>(6, samples.size() / 2);
    const double early = mean(0, part), late = mean(samples.size() - part, samples.size());
    std::fprintf(stderr, "  RSS growth after the first five minutes: %.2f %% (limit 5 %%)\n", growth);
    std::fprintf(stderr, "  frame cost, first half hour %.1f us, last half hour %.1f us\n", early, late);
    std::fprintf(stderr, "  lives given back %d times\n", topUps);
    state.counters["rss_mb_5min"] = base;
    state.counters["rss_growth_pct"] = growth;
    state.counters["frame_us_early"] = early;
    state.counters["frame_us_late"] = late;
    state.counters["chunks"] = samples.back().chunk;
    state.counters["flat"] = growth <= 5.0 ? 1 : 0;
}
BENCHMARK(BM_EndlessSoak)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
