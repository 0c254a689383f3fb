// How far the autoplay bot gets in the endless challenge: one run per seed, 20 seeds, at two
// speeds of play (no hesitation, and half a second of it after each gesture). Prints the chunk each
// run reached (the chunks cleared when the player fell) and the median and range; a run that is
// still going after two hours of game time is reported as not ended, which is a fault: the
// challenge must outgrow any player.
// Run with EARSHOT_TEST_ASSETS set to the baked assets (build/assets), for example
//   EARSHOT_TEST_ASSETS=build/assets build/bench/endless_bot_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../tests/support/StoryWorld.h"
#include "game/Autoplay.h"
#include "game/EndlessManager.h"

namespace {

constexpr int kSeeds = 20;
constexpr double kGameSecondsLimit = 2 * 3600.0;

struct Outcome {
    int chunks = 0;
    double gameSeconds = 0;
    bool ended = false;
};

Outcome PlayOne(std::uint64_t seed, float thinkSeconds) {
    engine::Random::Seed(seed);
    auto level = earshot::EndlessManager::NewChallenge(0);
    testing_support::StoryWorld w(level, seed);
    engine::Trace::StopCapture();   // a long run would keep every line
    auto settings = earshot::Autoplay::Settings::Load();
    settings.thinkSeconds = thinkSeconds;
    w.world.CreateObject("Autoplay").AddComponent<earshot::Autoplay>(settings);
    const double start = w.world.Time().GameTime();
    Outcome o;
    o.ended = w.RunUntil([&] { return w.Game() && w.Game()->RunEnded(); }, kGameSecondsLimit);
    if (auto* director = w.Game() ? w.Game()->EndlessManager() : nullptr) o.chunks = director->ChunksCleared();
    o.gameSeconds = w.world.Time().GameTime() - start;
    return o;
}

void BM_EndlessBotChunks(benchmark::State& state) {
    const float think = static_cast<float>(state.range(0)) / 1000.0f;
    std::vector<Outcome> outcomes;
    for (auto _ : state) {
        outcomes.clear();
        for (int seed = 1; seed <= kSeeds; ++seed) outcomes.push_back(PlayOne(static_cast<std::uint64_t>(seed), think));
    }
    std::vector<int> chunks;
    int notEnded = 0;
    std::fprintf(stderr, "thinkSeconds %.1f\n  seed  chunk  game s\n", think);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const auto& o = outcomes[i];
        chunks.push_back(o.chunks);
        if (!o.ended) ++notEnded;
        std::fprintf(stderr, "  %4zu  %5d  %6.0f%s\n", i + 1, o.chunks, o.gameSeconds, o.ended ? "" : "  (not ended)");
    }
    std::sort(chunks.begin(), chunks.end());
    const double median = chunks.size() % 2 ? chunks[chunks.size() / 2]
                                            : (chunks[chunks.size() / 2 - 1] + chunks[chunks.size() / 2]) / 2.0;
    std::fprintf(stderr, "  median %.1f, range %d to %d, not ended %d\n", median, chunks.front(), chunks.back(), notEnded);
    state.counters["median_chunk"] = median;
    state.counters["min_chunk"] = chunks.front();
    state.counters["max_chunk"] = chunks.back();
    state.counters["not_ended"] = notEnded;
}
BENCHMARK(BM_EndlessBotChunks)->Arg(0)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
