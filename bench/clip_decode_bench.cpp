// What a sound effect or a voice line costs the frame that first asks for it: the game decodes
// those on first use (a run says only a few of the folder's lines), so the slowest file of each
// folder is the worst stall a frame can meet. Files are read warm, as a second run finds them.
// Run with EARSHOT_TEST_ASSETS set to the baked assets (build/assets).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

std::filesystem::path Assets() {
    const char* env = std::getenv("EARSHOT_TEST_ASSETS");
    return env ? std::filesystem::path(env) : std::filesystem::path(EARSHOT_BUILD_ASSETS_DIR);
}

void DecodeFolder(benchmark::State& state, const char* folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(Assets() / folder)) files.push_back(e.path());
    if (files.empty()) {
        state.SkipWithError("no files: set EARSHOT_TEST_ASSETS to the baked assets");
        return;
    }
    double slowestMs = 0, totalMs = 0;
    long decoded = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            const auto start = std::chrono::steady_clock::now();
            auto clip = engine::AudioClip::Load(f);
            benchmark::DoNotOptimize(clip);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowestMs = std::max(slowestMs, ms);
            totalMs += ms;
            ++decoded;
        }
    }
    state.counters["slowest_file_ms"] = slowestMs;
    state.counters["mean_file_ms"] = totalMs / static_cast<double>(decoded);
    state.counters["files"] = static_cast<double>(files.size());
}

void BM_FirstUseDecode_Sfx(benchmark::State& s) { DecodeFolder(s, "Sfx"); }
void BM_FirstUseDecode_VoiceLines(benchmark::State& s) { DecodeFolder(s, "Voice Lines"); }
BENCHMARK(BM_FirstUseDecode_Sfx)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseDecode_VoiceLines)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
