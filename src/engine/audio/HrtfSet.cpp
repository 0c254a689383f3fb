#include "engine/audio/HrtfSet.h"

#include <mysofa.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/audio/Fft.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kOnsetShare = 0.1;   // the onset: where the response first reaches a tenth of its peak
constexpr int kFadeTaps = 8;          // the cut filter fades out over its last taps
constexpr int kSpectrum = 1024;       // transform size for the minimum-phase form (twice the longest response)
constexpr double kFloor = 1e-5;       // the spectrum's floor, against the peak, before its logarithm
// The sample rates a set of head-related responses is measured at. Outside them the file is
// damaged, and resampling it to the mix rate could take the machine many seconds.
constexpr double kLowestRate = 8000, kHighestRate = 192000;

// Where the response starts, in frames with fractions: the first crossing of a tenth of its peak,
// between the two frames either side of it.
double Onset(const float* ir, int taps) {
    double peak = 0;
    for (int t = 0; t < taps; ++t) peak = std::max(peak, double(std::fabs(ir[t])));
    const double level = kOnsetShare * peak;
    for (int t = 0; t < taps; ++t) {
        const double here = std::fabs(ir[t]);
        if (here < level || peak == 0) continue;
        if (t == 0) return 0;
        const double before = std::fabs(ir[t - 1]);
        return t - 1 + (level - before) / (here - before);
    }
    return 0;
}

// The minimum-phase response with the same spectrum as ir, by the real cepstrum: the log of the
// spectrum's magnitude, folded onto positive times, exponentiated back.
std::vector<double> MinimumPhase(const Fft& fft, const float* ir, int taps) {
    std::vector<float> re(kSpectrum, 0.0f), im(kSpectrum, 0.0f);
    std::copy(ir, ir + taps, re.begin());
    fft.Forward(re.data(), im.data());
    double peak = 0;
    for (int k = 0; k < kSpectrum; ++k) peak = std::max(peak, std::hypot(double(re[k]), double(im[k])));
    if (peak == 0) return std::vector<double>(kSpectrum, 0.0);
    for (int k = 0; k < kSpectrum; ++k) {
        re[k] = static_cast<float>(std::log(std::max(std::hypot(double(re[k]), double(im[k])), kFloor * peak)));
        im[k] = 0;
    }
    fft.Inverse(re.data(), im.data());
    for (int t = 0; t < kSpectrum; ++t) {
        const double fold = t == 0 || t == kSpectrum / 2 ? 1.0 : t < kSpectrum / 2 ? 2.0 : 0.0;
        re[t] = static_cast<float>(fold * re[t] / kSpectrum);
        im[t] = 0;
    }
    fft.Forward(re.data(), im.data());
    for (int k = 0; k < kSpectrum; ++k) {
        const double m = std::exp(double(re[k]));
        const double phase = im[k];
        re[k] = static_cast<float>(m * std::cos(phase));
        im[k] = static_cast<float>(m * std::sin(phase));
    }
    fft.Inverse(re.data(), im.data());
    std::vector<double> out(kSpectrum);
    for (int t = 0; t < kSpectrum; ++t) out[t] = double(re[t]) / kSpectrum;
    return out;
}

struct HrtfFreer {
    void operator()(MYSOFA_HRTF* hrtf) const { mysofa_free(hrtf); }
};

// Closes the handle on each of Load's return paths, the early failures included.
struct SofaCloser {
    void operator()(MYSOFA_EASY* easy) const { mysofa_close(easy); }
};

// The first entry with that name and a value wins; a missing one gives an empty string, which Load
// treats as absent.
std::string Attribute(const MYSOFA_EASY& easy, const char* name) {
    for (const MYSOFA_ATTRIBUTE* a = easy.hrtf ? easy.hrtf->attributes : nullptr; a; a = a->next) {
        if (a->name && a->value && std::string(a->name) == name) return a->value;
    }
    return {};
}
} // namespace

std::shared_ptr<HrtfSet> HrtfSet::FromParts(const float* filters, const int* delays) {
    auto set = std::make_shared<HrtfSet>();
    for (size_t i = 0; i < set->filters_.size(); ++i) {
        std::copy_n(filters + i * kFilterTaps, kFilterTaps, set->filters_[i].begin());
    }
    std::copy_n(delays, set->delays_.size(), set->delays_.begin());
    return set;
}

std::shared_ptr<HrtfSet> HrtfSet::FromRing(const float* left, const float* right, int taps) {
    taps = std::min(taps, kMaxResponseTaps);
    auto set = std::make_shared<HrtfSet>();
    Fft fft(kSpectrum);
    // Each direction's onsets and minimum-phase filters, cut to length.
    std::vector<double> onsets(kRingDirections * 2);
    std::vector<std::array<double, kFilterTaps>> cut(kRingDirections * 2);
    for (int d = 0; d < kRingDirections; ++d) {
        for (int ear = 0; ear < 2; ++ear) {
            const float* ir = (ear == 0 ? left : right) + static_cast<ptrdiff_t>(d) * taps;
            onsets[static_cast<size_t>(d * 2 + ear)] = Onset(ir, taps);
            const std::vector<double> minimum = MinimumPhase(fft, ir, taps);
            auto& filter = cut[static_cast<size_t>(d * 2 + ear)];
            for (int t = 0; t < kFilterTaps; ++t) {
                const int intoFade = t - (kFilterTaps - kFadeTaps) + 1;
                const double fade = intoFade <= 0 ? 1.0 : 0.5 + 0.5 * std::cos(kPi * intoFade / (kFadeTaps + 1));
                filter[static_cast<size_t>(t)] = fade * minimum[static_cast<size_t>(t)];
            }
        }
    }
    const double earliest = *std::min_element(onsets.begin(), onsets.end());
    for (size_t i = 0; i < onsets.size(); ++i) {
        const float frames = static_cast<float>(std::min(onsets[i] - earliest, double(kMaxDelay)));
        set->delays_[i] = std::clamp(static_cast<int>(std::lround(frames)), 0, kMaxDelay);
    }
    // Loudness: on average over the ring the two ears together get the power of the stereo pan
    // law (1), so switching modes keeps the game's balance.
    double energy = 0;
    for (const auto& filter : cut) {
        for (const double v : filter) energy += v * v;
    }
    energy /= kRingDirections;
    const double scale = energy > 0 ? 1.0 / std::sqrt(energy) : 0.0;
    for (int v = 0; v < kDirections; ++v) {
        const int d = kDirectionDegrees[static_cast<size_t>(v)] * kRingDirections / 360;
        for (int ear = 0; ear < 2; ++ear) {
            const auto& from = cut[static_cast<size_t>(d * 2 + ear)];
            auto& to = set->filters_[Index(v, ear)];
            for (int t = 0; t < kFilterTaps; ++t) to[static_cast<size_t>(t)] = static_cast<float>(scale * from[static_cast<size_t>(t)]);
        }
    }
    return set;
}

std::shared_ptr<const HrtfSet> HrtfSet::Load(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "The 3D sound file \"" + name + "\" was not found";
        return nullptr;
    }
    const std::string unreadable = "The 3D sound file \"" + name + "\" is not a SOFA file of head-related impulse responses that can be read";
    int length = 0, err = 0;
    {
        // Its sample rate first, before libmysofa resamples it to the mix rate.
        std::unique_ptr<MYSOFA_HRTF, HrtfFreer> raw(mysofa_load(name.c_str(), &err));
        if (!raw || err != MYSOFA_OK) {
            error = unreadable + " (error " + std::to_string(err) + ")";
            return nullptr;
        }
        const double rate = raw->DataSamplingRate.elements > 0 ? raw->DataSamplingRate.values[0] : 0.0;
        if (!(rate >= kLowestRate && rate <= kHighestRate)) {
            error = unreadable + " (its sample rate, " + std::to_string(std::lround(std::isfinite(rate) ? rate : 0)) +
                    " Hz, is outside " + std::to_string(int(kLowestRate)) + " to " + std::to_string(int(kHighestRate)) + " Hz)";
            return nullptr;
        }
    }
    std::unique_ptr<MYSOFA_EASY, SofaCloser> easy(mysofa_open(name.c_str(), static_cast<float>(kMixRate), &length, &err));
    if (!easy || err != MYSOFA_OK) {
        error = unreadable + " (error " + std::to_string(err) + ")";
        return nullptr;
    }
    if (length <= 0 || length > kMixRate) {
        error = "The 3D sound file \"" + name + "\" has impulse responses of an impossible length (" + std::to_string(length) + ")";
        return nullptr;
    }
    // Each direction's responses, moved by the delays the file gives beside them.
    const int taps = kMaxResponseTaps;
    std::vector<float> left(static_cast<size_t>(kRingDirections * taps)), right(left.size());
    std::vector<float> irL(static_cast<size_t>(length)), irR(static_cast<size_t>(length));
    for (int d = 0; d < kRingDirections; ++d) {
        const double phi = 2.0 * kPi * d / kRingDirections;
        float delayL = 0, delayR = 0;
        // SOFA's frame: x ahead, y to the left, z up.
        mysofa_getfilter_float(easy.get(), static_cast<float>(std::cos(phi)), static_cast<float>(std::sin(phi)), 0.0f,
                               irL.data(), irR.data(), &delayL, &delayR);
        const float delays[2] = {delayL, delayR};
        const std::vector<float>* irs[2] = {&irL, &irR};
        std::vector<float>* outs[2] = {&left, &right};
        for (int ear = 0; ear < 2; ++ear) {
            if (!std::isfinite(delays[ear]) || delays[ear] < 0 || delays[ear] > 0.01f) {
                error = "The 3D sound file \"" + name + "\" gives an impossible delay between the ears";
                return nullptr;
            }
            const int shift = static_cast<int>(std::lround(delays[ear] * kMixRate));
            for (int t = 0; t < taps; ++t) {
                const int from = t - shift;
                const float v = from >= 0 && from < length ? (*irs[ear])[static_cast<size_t>(from)] : 0.0f;
                if (!std::isfinite(v)) {
                    error = "The 3D sound file \"" + name + "\" holds responses that are not numbers";
                    return nullptr;
                }
                (*outs[ear])[static_cast<size_t>(d * taps + t)] = v;
            }
        }
    }
    auto set = FromRing(left.data(), right.data(), taps);
    set->path_ = path;
    std::string description = Attribute(*easy, "DatabaseName");
    const std::string listener = Attribute(*easy, "ListenerShortName");
    if (!listener.empty()) description += (description.empty() ? "" : ", ") + listener;
    set->description_ = description.empty() ? name : description;
    return set;
}

} // namespace engine
