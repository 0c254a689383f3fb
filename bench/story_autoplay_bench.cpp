// A whole story level played by the autoplay bot, headless, from the scene switch to the end of the
// run: the intro, every wave, the outro. Reports how many game seconds are played per wall second,
// and the CPU time of a frame (every thread of the process, the offline mixer's included).
// The offline mix is rendered only for someone listening, so the ear-only bot's own cost per frame
// is its CPU per frame less that of the sighted bot with the mix rendered for a listener that
// ignores it: BM_EarAutoplayLevel/4 against BM_AutoplayLevelMixed/4.
// Run with EARSHOT_TEST_ASSETS set to the baked assets (build/assets).
#include <benchmark/benchmark.h>

#include <ctime>

#include "../tests/support/StoryWorld.h"
#include "engine/audio/MixTap.h"
#include "game/Autoplay.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Hears the mix and does nothing with it: the mix is rendered as it is for the ear-only bot.
struct DeafTap : engine::MixTap {
    void OnMixedFrames(const float*, int64_t) override {}
};

void PlayLevel(benchmark::State& state, earshot::AutoplayMode mode, bool mixed = false) {
    const int index = static_cast<int>(state.range(0));
    double gameSeconds = 0, cpuSeconds = 0;
    long long frames = 0;
    bool won = true;
    for (auto _ : state) {
        testing_support::StoryWorld w(index);
        auto& bot = w.world.CreateObject("Autoplay");
        bot.AddComponent<earshot::Autoplay>(earshot::Autoplay::Settings::Load(), mode);
        DeafTap deaf;
        if (mixed) w.audio.AddTap(deaf);
        const double start = w.world.Time().GameTime();
        const long long firstFrame = w.world.Time().FrameCount();
        const double cpuStart = ProcessCpuSeconds();
        w.RunUntil([&] { return w.Game() && w.Game()->RunEnded(); }, 600);
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        won = won && w.Game() && w.Game()->Result() == earshot::RunResult::Won;
        gameSeconds += w.world.Time().GameTime() - start;
        frames += w.world.Time().FrameCount() - firstFrame;
        if (mixed) w.audio.RemoveTap(deaf);
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000.0 * cpuSeconds / static_cast<double>(frames) : 0.0;
    state.counters["won"] = won ? 1 : 0;
}

void BM_AutoplayLevel(benchmark::State& state) { PlayLevel(state, earshot::AutoplayMode::State); }
BENCHMARK(BM_AutoplayLevel)->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoplayLevelMixed(benchmark::State& state) { PlayLevel(state, earshot::AutoplayMode::State, true); }
BENCHMARK(BM_AutoplayLevelMixed)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The ear-only bot hears the offline mix; what it costs beyond the sighted bot is its ears.
void BM_EarAutoplayLevel(benchmark::State& state) { PlayLevel(state, earshot::AutoplayMode::Ears); }
BENCHMARK(BM_EarAutoplayLevel)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
