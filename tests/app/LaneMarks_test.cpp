// The side lanes' marks, met as a player meets them: the executable run headless on a story level,
// its mix recorded, and the first enemy's first seconds of that mix held against the enemy's loop
// as each lane plays it. In mono the lanes can be told only by their marks; the "Lane sounds"
// switch brings the marks to stereo too, and is kept from one start to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Lane.h"
#include "core/LaneMarkNames.h"
#include "engine/audio/AudioFileReader.h"
#include "engine/audio/Fft.h"
#include "player/EarFeatures.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using earshot::Lane;
using testing_support::BakedAssets;

constexpr int kMixRate = 48000;
constexpr double kHeardFor = 3.5;   // seconds after the enemy spawns: the ears hear the last second and a third
// Seeds of level Index 4 whose first enemy comes down the left, middle and right lane, alone.
constexpr int kSeeds[] = {1, 4, 8};
// How much better the lane's own loop must match the mix than the other two.
constexpr double kLead = 1.5;

struct Recording {
    std::vector<float> frames;   // interleaved stereo
    int channels = 0;
};

Recording Read(const fs::path& wav) {
    Recording r;
    std::string error;
    auto reader = engine::AudioFileReader::Open(wav, error);
    if (!reader) {
        ADD_FAILURE() << error;
        return r;
    }
    r.channels = reader->Channels();
    r.frames.resize(static_cast<size_t>(reader->Frames() * r.channels));
    reader->Read(r.frames.data(), reader->Frames());
    return r;
}

std::vector<float> MonoClip(const std::string& name) {
    const Recording clip = Read(BakedAssets() / "Sfx" / (name + ".wav"));
    std::vector<float> mono;
    if (clip.channels <= 0) return mono;
    for (size_t i = 0; i < clip.frames.size(); i += static_cast<size_t>(clip.channels)) {
        float sum = 0;
        for (int c = 0; c < clip.channels; ++c) sum += clip.frames[i + static_cast<size_t>(c)];
        mono.push_back(sum / static_cast<float>(clip.channels));
    }
    return mono;
}

std::string LoopOf(const std::string& kind) {
    std::ifstream in(BakedAssets() / "templates" / "enemies.json");
    const auto kinds = nlohmann::json::parse(in);
    for (const auto& k : kinds["enemies"]) {
        if (k["name"] == kind) return k["loop"];
    }
    ADD_FAILURE() << "no enemy kind " << kind;
    return {};
}

Lane LaneFromName(const std::string& name) { return name == "Left" ? Lane::Left : name == "Right" ? Lane::Right : Lane::Middle; }

struct Heard {
    Lane lane = Lane::Middle;   // where the enemy was, by the trace
    // How well the mix matches the kind's loop as each lane plays it (normalised, 1 for the very sound).
    double plain = 0, left = 0, right = 0;
    double sideDifference = 0;  // the two channels' difference over their sum, in the window

    // The lane the loop that matches best belongs to, if it matches this much better than the others.
    std::optional<Lane> Best(double lead) const {
        if (plain > lead * std::max(left, right)) return Lane::Middle;
        if (left > lead * std::max(plain, right)) return Lane::Left;
        if (right > lead * std::max(plain, left)) return Lane::Right;
        return std::nullopt;
    }
};

// A sound's changes from sample to sample: its rumble turned down against its detail, so that two
// loops of one low rumble at different pitches no longer pass for each other.
std::vector<float> Changes(const std::vector<float>& v, bool wraps) {
    std::vector<float> out(v.size(), 0.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        out[i] = i > 0 ? v[i] - v[i - 1] : wraps && !v.empty() ? v[0] - v.back() : 0.0f;
    }
    return out;
}

// The best normalised match of a window anywhere in a loop (which wraps around), on their changes.
double BestMatch(const std::vector<float>& heardWindow, const std::vector<float>& heardLoop) {
    const std::vector<float> window = Changes(heardWindow, false), loop = Changes(heardLoop, true);
    const size_t n = window.size(), period = loop.size();
    if (period == 0) return 0;
    size_t size = 16;   // the transform's smallest size
    while (size < period + n) size <<= 1;
    std::vector<float> aRe(size, 0.0f), aIm(size, 0.0f), bRe(size, 0.0f), bIm(size, 0.0f);
    for (size_t i = 0; i < n; ++i) aRe[i] = window[i];
    std::vector<double> energyBefore(period + n + 1, 0.0);
    for (size_t i = 0; i < period + n; ++i) {
        const float v = loop[i % period];
        bRe[i] = v;
        energyBefore[i + 1] = energyBefore[i] + double(v) * v;
    }
    double windowEnergy = 0;
    for (float v : window) windowEnergy += double(v) * v;
    const engine::Fft fft(static_cast<int>(size));
    fft.Forward(aRe.data(), aIm.data());
    fft.Forward(bRe.data(), bIm.data());
    for (size_t k = 0; k < size; ++k) {
        const std::complex<float> p = std::conj(std::complex<float>(aRe[k], aIm[k])) * std::complex<float>(bRe[k], bIm[k]);
        aRe[k] = p.real();
        aIm[k] = p.imag();
    }
    fft.Inverse(aRe.data(), aIm.data());
    double best = 0;
    for (size_t lag = 0; lag < period; ++lag) {
        const double e = energyBefore[lag + n] - energyBefore[lag];
        if (e <= 0 || windowEnergy <= 0) continue;
        best = std::max(best, double(aRe[lag]) / double(size) / std::sqrt(e * windowEnergy));
    }
    return best;
}

class LaneMarks : public ::testing::Test {
protected:
    // Plays level Index 4 on a seed with these stored settings, and listens to its first enemy's
    // first stretch in the recorded mix with that kind's loops: plain, and as each side lane marks it.
    Heard FirstEnemy(int seed, const nlohmann::json& settings) {
        const fs::path data = dir.Path() / ("data" + std::to_string(++runs));
        fs::create_directories(data);
        std::ofstream(data / "player.json")
            << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", settings}}.dump();
        const fs::path wav = dir.Path() / "mix.wav", trace = dir.Path() / "trace.jsonl";
        const auto run = testing_support::RunShellWithTrace(
            std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" + BakedAssets().string() + "' --data-dir '" +
                data.string() + "' --level 4 --seed " + std::to_string(seed) + " --seconds 16 --record-audio '" +
                wav.string() + "' --trace '" + trace.string() + "'",
            trace);
        Heard heard;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const auto spawned = run.Events("enemy_spawned");
        if (spawned.empty()) {
            ADD_FAILURE() << "no enemy came in 16 seconds";
            return heard;
        }
        const auto& first = spawned.front();
        heard.lane = LaneFromName(first["lane"]);
        const std::string loop = LoopOf(first["template"]);

        const Recording mix = Read(wav);
        EXPECT_EQ(mix.channels, 2);
        const double until = first["real"].get<double>() + kHeardFor;
        const auto frames = std::min<int64_t>(static_cast<int64_t>(mix.frames.size() / 2), static_cast<int64_t>(until * kMixRate));
        // What a listener with one speaker hears: the two channels together, brought down like the bot's ears.
        earshot::EarFeatures ears(kMixRate);
        std::vector<float> both(static_cast<size_t>(2 * frames));
        for (int64_t i = 0; i < frames; ++i) {
            const float m = 0.5f * (mix.frames[static_cast<size_t>(2 * i)] + mix.frames[static_cast<size_t>(2 * i + 1)]);
            both[static_cast<size_t>(2 * i)] = both[static_cast<size_t>(2 * i + 1)] = m;
        }
        ears.Push(both.data(), frames);
        std::vector<float> heardWindow, unused;
        ears.Latest(heardWindow, unused);
        heard.plain = BestMatch(heardWindow, ears.DecimateLoop(MonoClip(loop)));
        heard.left = BestMatch(heardWindow, ears.DecimateLoop(MonoClip(earshot::LaneMarkedName(loop, Lane::Left))));
        heard.right = BestMatch(heardWindow, ears.DecimateLoop(MonoClip(earshot::LaneMarkedName(loop, Lane::Right))));
        double difference = 0, sum = 0;
        for (int64_t i = frames - static_cast<int64_t>(kHeardFor * kMixRate); i < frames; ++i) {
            difference += std::abs(mix.frames[static_cast<size_t>(2 * i)] - mix.frames[static_cast<size_t>(2 * i + 1)]);
            sum += std::abs(mix.frames[static_cast<size_t>(2 * i)]) + std::abs(mix.frames[static_cast<size_t>(2 * i + 1)]);
        }
        heard.sideDifference = sum > 0 ? difference / sum : 0;
        return heard;
    }

    testing_support::TempDir dir;
    int runs = 0;
};


TEST_F(LaneMarks, InMonoEachLanesEnemyIsHeardWithItsOwnMarkAndTheLaneSoundsSwitchBringsThemToStereo) {
    const struct {
        const char* what;
        nlohmann::json settings;
        bool marked;
        bool mono;
    } cases[] = {
        {"mono sound marks the lanes", {{"MonoAudio", "True"}}, true, true},
        {"mono sound marks the lanes even with the switch stored off", {{"MonoAudio", "True"}, {"LaneSounds", "False"}}, true, true},
        {"the switch marks them in stereo", {{"LaneSounds", "True"}}, true, false},
        {"stereo without the switch plays the plain loops", nlohmann::json::object(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Lane> lanes;
        for (int seed : kSeeds) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const Heard heard = FirstEnemy(seed, c.settings);
            lanes.insert(heard.lane);
            const Lane expected = c.marked ? heard.lane : Lane::Middle;
            EXPECT_EQ(heard.Best(kLead), expected) << "plain " << heard.plain << ", left " << heard.left << ", right " << heard.right;
            if (c.mono) {
                EXPECT_LT(heard.sideDifference, 1e-4) << "both channels carry one mix";
            }
        }
        EXPECT_EQ(lanes.size(), 3u) << "the seeds' first enemies no longer cover every lane: pick others";
    }
}

// The menu's speech of a start with these stored settings and keys, and the settings it left.
struct MenuRun {
    std::vector<std::string> said;
    nlohmann::json stored;
    std::string output;
};

MenuRun Menu(const fs::path& data, const std::string& keys) {
    const fs::path trace = data / "trace.jsonl";
    const auto run = testing_support::RunShellWithTrace(std::string("'") + EARSHOT_EXECUTABLE + "' --headless --assets '" +
                                                            BakedAssets().string() + "' --data-dir '" + data.string() +
                                                            "' --seconds 7 --keys " + keys + " --trace '" + trace.string() + "'",
                                                        trace);
    MenuRun out{run.Field("speech", "text"), nlohmann::json::object(), run.output};
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "player.json");
    if (in) out.stored = nlohmann::json::parse(in)["entries"];
    return out;
}

bool SaidInOrder(const std::vector<std::string>& said, const std::vector<std::string>& expected) {
    auto at = said.begin();
    for (const auto& e : expected) {
        at = std::find(at, said.end(), e);
        if (at == said.end()) return false;
        ++at;
    }
    return true;
}

// Splash, the options, then the letter L: the focus on "Lane sounds".
const std::string kToLaneSounds = "2.5:Return,3.5:O,3.7:Return,4.2:L";

TEST(LaneSoundsSwitch, IsKeptFromOneStartToTheNextAndStaysOnWhileMonoSoundIsOn) {
    const struct {
        const char* what;
        nlohmann::json stored;
        std::string keys;
        std::vector<std::string> said;
        const char* laneSoundsAfter;
        const char* monoAfter;   // null: never written
    } cases[] = {
        {"switched on", nlohmann::json::object(), ",4.4:Return,5:Escape",
         {"Lane sounds, switch, off, 6 of 20", "Lane sounds, switch, on, 6 of 20"}, "True", nullptr},
        {"mono sound holds it on, and the choice for stereo comes back with stereo",
         {{"MonoAudio", "True"}, {"LaneSounds", "False"}}, ",4.4:Return,4.6:Up,4.8:Return,5:Down,5.5:Escape",
         {"Lane sounds, switch, on, unavailable, 6 of 20", "Lane sounds, switch, on, unavailable, 6 of 20",
          "Mono sound, switch, off, 5 of 20", "Lane sounds, switch, off, 6 of 20"},
         "False", "False"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const fs::path data = dir.Path() / "data";
        fs::create_directories(data);
        std::ofstream(data / "player.json")
            << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", c.stored}}.dump();
        const MenuRun first = Menu(data, kToLaneSounds + c.keys);
        EXPECT_TRUE(SaidInOrder(first.said, c.said)) << first.output;
        EXPECT_EQ(first.stored.value("LaneSounds", ""), c.laneSoundsAfter);
        if (c.monoAfter) {
            EXPECT_EQ(first.stored.value("MonoAudio", ""), c.monoAfter);
        }

        // The next start finds the switch as it was left.
        const MenuRun second = Menu(data, kToLaneSounds + ",5:Escape");
        const std::string state = std::string(c.laneSoundsAfter) == "True" ? "on" : "off";
        EXPECT_TRUE(SaidInOrder(second.said, {"Lane sounds, switch, " + state + ", 6 of 20"})) << second.output;
    }
}

} // namespace
