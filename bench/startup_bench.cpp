// Start-up as a player meets it: from launching the game to the splash's first sound and to its
// first spoken word, headless and windowed (off-screen video, the dummy audio driver, our own voice).
// The game writes its trace line by line; this watches the file from the moment of the launch, so
// the figures hold the process start, the asset scan and the first scene's build. The first sound
// is the frame it is started on: the device's buffer (about 10 ms at 512 frames) comes on top.
// The goal is 300 ms or less to each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "GameProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    bool ok = false;
    double firstSoundMs = 0;
    double firstSpeechMs = 0;
};

// The splash's first sound is whatever starts first: music, an effect, ambience or its spoken title.
bool IsSound(const std::string& line) {
    for (const char* event : {"\"event\":\"music\"", "\"event\":\"sfx\"", "\"event\":\"ambience\"", "\"event\":\"speech\""}) {
        if (line.find(event) != std::string::npos) return true;
    }
    return false;
}

Times Launch(bool windowed) {
    char folder[] = "/tmp/earshot-startup-XXXXXX";
    if (!mkdtemp(folder)) return {};
    const std::string dir = folder, trace = dir + "/trace.jsonl";
    std::vector<std::string> args{EARSHOT_EXECUTABLE, "--assets", EARSHOT_BUILD_ASSETS_DIR, "--data-dir", dir + "/data",
                                  "--trace", trace, "--seconds", "3"};
    if (!windowed) args.emplace_back("--headless");

    Times t;
    const auto start = Clock::now();
    const pid_t pid =
        bench_support::SpawnQuiet(args, windowed ? bench_support::WindowedWithoutDevices() : std::vector<std::string>{});
    if (pid <= 0) return t;
    bool sound = false, speech = false;
    std::string seen;
    int status = 0;
    for (;;) {
        const bool ended = waitpid(pid, &status, WNOHANG) == pid;
        std::ifstream in(trace);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        size_t from = 0;
        for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
            const std::string line = text.substr(from, nl - from);
            if (!sound && IsSound(line)) {
                sound = true;
                t.firstSoundMs = ms;
            }
            if (!speech && line.find("\"event\":\"speech\"") != std::string::npos) {
                speech = true;
                t.firstSpeechMs = ms;
            }
        }
        if ((sound && speech) || ended) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    std::system(("rm -rf '" + dir + "'").c_str());
    t.ok = sound && speech;
    return t;
}

void Measure(benchmark::State& state, bool windowed) {
    std::vector<double> sound, speech;
    for (auto _ : state) {
        const Times t = Launch(windowed);
        if (!t.ok) {
            state.SkipWithError("the splash made no sound or said nothing");
            return;
        }
        sound.push_back(t.firstSoundMs);
        speech.push_back(t.firstSpeechMs);
    }
    std::sort(sound.begin(), sound.end());
    std::sort(speech.begin(), speech.end());
    state.counters["first_sound_ms_p50"] = sound[sound.size() / 2];
    state.counters["first_speech_ms_p50"] = speech[speech.size() / 2];
    state.counters["first_sound_ms_max"] = sound.back();
    state.counters["first_speech_ms_max"] = speech.back();
}

void BM_StartUp_Headless(benchmark::State& s) { Measure(s, false); }
void BM_StartUp_Windowed(benchmark::State& s) { Measure(s, true); }
BENCHMARK(BM_StartUp_Headless)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_Windowed)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
