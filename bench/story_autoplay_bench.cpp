// A whole story level played by the autoplay bot, headless, from the scene switch to the end of the
// run: the intro, every wave, the outro. Reports how many game seconds are played per wall second.
// Run with EARSHOT_TEST_ASSETS set to the baked assets (build/assets).
#include <benchmark/benchmark.h>

#include "../tests/support/StoryWorld.h"
#include "game/Autoplay.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    long long frames = 0;
    bool won = true;
    for (auto _ : state) {
        testing_support::StoryWorld w(index);
        auto& bot = w.world.CreateObject("Autoplay");
        bot.AddComponent<earshot::Autoplay>(earshot::Autoplay::Settings::Load());
        const double start = w.world.Time().GameTime();
        const long long firstFrame = w.world.Time().FrameCount();
        w.RunUntil([&] { return w.Game() && w.Game()->RunEnded(); }, 600);
        won = won && w.Game() && w.Game()->Result() == earshot::RunResult::Won;
        gameSeconds += w.world.Time().GameTime() - start;
        frames += w.world.Time().FrameCount() - firstFrame;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
