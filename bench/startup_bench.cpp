// Start-up as a player meets it: from launching the game to the splash's first sound and to its
// first spoken word, headless and windowed (off-screen video, the dummy audio driver, our own voice).
// The game writes its trace line by line; this watches the file from the moment of the launch, so
// the figures hold the process start, the asset scan and the first scene's build.
//
// Windowed, the first sound is what is heard: the moment the buffer holding the first sample of any
// sound (speech included) left the mixer for the sound card, from the trace's "sound_out" lines,
// whose steady-clock times this process shares. The goal there is 50 ms or less. Headless there is
// no sound card: the first sound and word are the frames they are started on (goal 300 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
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

int64_t SteadyNs(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The "left_ns" figure of a "sound_out" line; -1 when the line has none.
int64_t LeftNs(const std::string& line) {
    const std::string key = "\"left_ns\":";
    const size_t at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::strtoll(line.c_str() + at + key.size(), nullptr, 10);
}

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
            if (!sound && windowed && line.find("\"event\":\"sound_out\"") != std::string::npos) {
                if (const int64_t left = LeftNs(line); left > 0) {
                    sound = true;
                    t.firstSoundMs = static_cast<double>(left - SteadyNs(start)) / 1e6;
                }
            }
            if (!sound && !windowed && IsSound(line)) {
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
    // Windowed: the first sample out of the mixer; headless: the frame the first sound starts on.
    const std::string first = windowed ? "first_sound_out_ms" : "first_sound_ms";
    state.counters[first + "_p50"] = sound[sound.size() / 2];
    state.counters[first + "_min"] = sound.front();
    state.counters[first + "_max"] = sound.back();
    state.counters["first_speech_line_ms_p50"] = speech[speech.size() / 2];
    state.counters["first_speech_line_ms_max"] = speech.back();
}

void BM_StartUp_Headless(benchmark::State& s) { Measure(s, false); }
void BM_StartUp_Windowed(benchmark::State& s) { Measure(s, true); }
BENCHMARK(BM_StartUp_Headless)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_Windowed)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
