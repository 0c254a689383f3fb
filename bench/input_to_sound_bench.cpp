// From a key press to its sound, through the real windowed game: the game runs under its own Xvfb
// (a free display from -displayfd) with SDL's "disk" audio driver writing the mix to a file at the
// pace of a sound card, and this program presses keys on that display through XTest, as a keyboard
// would. Each cast is two presses: Up chooses a spell, then Left, Up or Right casts it into a lane.
// The time of a press is when its key event went to the X server; its sound is the cast clip's
// "sound_out" trace line, which tells when the buffer holding the clip's first sample left the
// mixer for the device (the game notes it off the audio thread's path: one clock read per buffer).
//
// Figures, at device buffers of 256 and 512 frames: p50 and p95 of press-to-sound over 200 heard casts,
// and the two halves: press-to-play (the input path and the game's frames) and play-to-out (the
// mixer and the device's buffer). Goal: 20 ms or less at p95.
//
//   build/bench/input_to_sound_bench
//   EARSHOT_BENCH_PRESSES=40 build/bench/input_to_sound_bench   # a shorter try
//
// A run the game ends (the player loses) is started again; presses whose cast found no sound (the
// game refused the swipe) are counted as lost and left out of the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultPresses = 200;
// Longer than the spellcaster's cooldown (half a second of game time) with room for a slow frame.
constexpr auto kCastSpacing = 650ms;
constexpr auto kChooseToCast = 180ms;
constexpr auto kKeyHeld = 40ms;
// The game is given this long to reach play after launch, and a cast this long to be heard.
constexpr auto kStartTimeout = 60s;
constexpr int64_t kHeardWithinNs = 1'000'000'000;
const char* const kCastClipSuffix = " Spell Cast";
// A story level with every element and a fixed spell order (Up chooses the first).
constexpr int kLevel = 4;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int Presses() {
    if (const char* n = std::getenv("EARSHOT_BENCH_PRESSES")) return std::max(1, std::atoi(n));
    return kDefaultPresses;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server on a display it picks itself, so runs at the same time never share one.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        // The write end is inherited; Xvfb writes the display's number to it once it listens.
        pid = bench_support::SpawnQuiet({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (number.empty()) return;
        name = ":" + number;
        display = XOpenDisplay(name.c_str());
        int event = 0, error = 0, major = 0, minor = 0;
        if (display && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            display = nullptr;
        }
    }
    ~PrivateDisplay() {
        if (display) XCloseDisplay(display);
        Stop(pid);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Ok() const { return display != nullptr; }

    // Presses the key and returns when its press went to the server.
    int64_t Press(KeySym key) {
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        const int64_t at = NowNs();
        std::this_thread::sleep_for(kKeyHeld);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        return at;
    }
    // The pointer over the window's middle: with no window manager the focus follows it.
    void PointAtMiddle() {
        XTestFakeMotionEvent(display, 0, 640, 512, CurrentTime);
        XFlush(display);
    }

    std::string name;

private:
    pid_t pid = -1;
    Display* display = nullptr;
};

// Follows the game's trace file as it is written.
class TraceFollower {
public:
    explicit TraceFollower(std::string path) : path(std::move(path)) {}
    // The lines written since the last call.
    std::vector<nlohmann::json> NewLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        in.seekg(static_cast<std::streamoff>(offset));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;   // a line still being written
            offset += line.size() + 1;
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) out.push_back(std::move(j));
        }
        return out;
    }

private:
    std::string path;
    size_t offset = 0;
};

struct Press {
    int64_t pressNs = 0;
    bool cast = false;   // else it chose the spell
    std::optional<int64_t> playedNs, leftNs;
};

struct Game {
    pid_t pid = -1;
    std::string dir;
    std::unique_ptr<TraceFollower> trace;
};

Game Launch(const PrivateDisplay& x, int bufferFrames) {
    Game g;
    char folder[] = "/tmp/earshot-latency-XXXXXX";
    if (!mkdtemp(folder)) return g;
    g.dir = folder;
    g.trace = std::make_unique<TraceFollower>(g.dir + "/trace.jsonl");
    g.pid = bench_support::SpawnQuiet({EARSHOT_EXECUTABLE, "--assets", EARSHOT_BUILD_ASSETS_DIR, "--data-dir", g.dir + "/data", "--trace",
                   g.dir + "/trace.jsonl", "--level", std::to_string(kLevel), "--seed", "4", "--audio-buffer",
                   std::to_string(bufferFrames)},
                  {"DISPLAY=" + x.name, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + g.dir + "/mix.raw",
                   "EARSHOT_SPEECH=espeak"});
    return g;
}

void End(Game& g) {
    Stop(g.pid);
    g.pid = -1;
    if (!g.dir.empty()) std::system(("rm -rf '" + g.dir + "'").c_str());
}

bool IsCastSound(const nlohmann::json& line) {
    if (line.value("event", "") != "sound_out") return false;
    const std::string name = line.value("name", "");
    const std::string suffix = kCastClipSuffix;
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool RunOver(const nlohmann::json& line) { return line.value("event", "") == "run_ended"; }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void InputToSound(benchmark::State& state) {
    const int bufferFrames = static_cast<int>(state.range(0));
    const int wanted = Presses();
    PrivateDisplay x;
    if (!x.Ok()) {
        state.SkipWithError("no private X display with XTest (is Xvfb installed?)");
        return;
    }
    std::vector<Press> casts;
    int launches = 0;
    for (auto _ : state) {
        const KeySym lanes[] = {XK_Left, XK_Up, XK_Right};
        auto heard = [](const std::vector<Press>& v) {
            return static_cast<int>(std::count_if(v.begin(), v.end(), [](const Press& p) { return p.leftNs.has_value(); }));
        };
        while (heard(casts) < wanted) {
            Game g = Launch(x, bufferFrames);
            ++launches;
            if (g.pid <= 0) {
                state.SkipWithError("the game did not start");
                return;
            }
            // Play begins when the intro has finished and the spellcaster listens.
            bool playing = false, over = false;
            const auto start = Clock::now();
            std::vector<Press> mine;
            auto follow = [&](const std::vector<nlohmann::json>& lines) {
                for (const auto& line : lines) {
                    if (line.value("event", "") == "intro_finished") playing = true;
                    if (playing && RunOver(line)) over = true;
                    if (!IsCastSound(line)) continue;
                    const int64_t played = line.value("played_ns", int64_t{0});
                    // The press this sound answers is the last one before it was played. When that was
                    // a choosing press (a cast refused earlier left a spell chosen, so Up cast it), the
                    // sound is not counted.
                    for (auto it = mine.rbegin(); it != mine.rend(); ++it) {
                        if (it->pressNs > played) continue;
                        if (it->cast && !it->playedNs && played - it->pressNs < kHeardWithinNs) {
                            it->playedNs = played;
                            it->leftNs = line.value("left_ns", int64_t{0});
                        }
                        break;
                    }
                }
            };
            while (!playing && Clock::now() - start < kStartTimeout) {
                follow(g.trace->NewLines());
                std::this_thread::sleep_for(20ms);
            }
            if (!playing) {
                End(g);
                state.SkipWithError("the game never reached play (no intro_finished in its trace)");
                return;
            }
            x.PointAtMiddle();
            size_t lane = 0;
            while (!over && heard(casts) + heard(mine) < wanted) {
                const auto cycle = Clock::now();
                mine.push_back(Press{x.Press(XK_Up), false, {}, {}});
                std::this_thread::sleep_for(kChooseToCast);
                mine.push_back(Press{x.Press(lanes[lane++ % 3]), true, {}, {}});
                follow(g.trace->NewLines());
                std::this_thread::sleep_until(cycle + kCastSpacing);
            }
            const auto tail = Clock::now();
            while (Clock::now() - tail < 1s) {
                follow(g.trace->NewLines());
                std::this_thread::sleep_for(20ms);
            }
            End(g);
            if (heard(mine) == 0) {
                state.SkipWithError("a whole run went by without one cast heard");
                return;
            }
            for (const auto& p : mine) {
                if (p.cast) casts.push_back(p);
            }
        }
    }
    std::vector<double> total, input, output;
    for (const auto& c : casts) {
        if (!c.leftNs) continue;
        total.push_back(static_cast<double>(*c.leftNs - c.pressNs) * 1e-6);
        input.push_back(static_cast<double>(*c.playedNs - c.pressNs) * 1e-6);
        output.push_back(static_cast<double>(*c.leftNs - *c.playedNs) * 1e-6);
    }
    if (total.empty()) {
        state.SkipWithError("no cast was heard");
        return;
    }
    state.counters["p50_ms"] = Percentile(total, 0.50);
    state.counters["p95_ms"] = Percentile(total, 0.95);
    state.counters["max_ms"] = Percentile(total, 1.0);
    state.counters["press_to_play_p50_ms"] = Percentile(input, 0.50);
    state.counters["press_to_play_p95_ms"] = Percentile(input, 0.95);
    state.counters["play_to_out_p50_ms"] = Percentile(output, 0.50);
    state.counters["play_to_out_p95_ms"] = Percentile(output, 0.95);
    state.counters["heard"] = static_cast<double>(total.size());
    state.counters["lost"] = static_cast<double>(casts.size() - total.size());
    state.counters["launches"] = launches;
}

} // namespace

BENCHMARK(InputToSound)->ArgName("buffer")->Arg(256)->Arg(512)->Iterations(1)->Unit(benchmark::kSecond);
