/*
 * Turns measured head responses into the per-ear filter spectra and onset delays that a set holds.
 * Load reads a SOFA file through libmysofa, takes a response pair for each ring direction at ear
 * height, shifts each by the delay given with it and passes two flat tables to FromRing. FromRing
 * moves the onsets into a delay table, levels the ring, projects it onto circular harmonics and
 * stores one spectrum per ear and channel. Harmonics gives the matching weights for a direction,
 * so its channel order and FromRing's must change together.
 */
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
constexpr int kFadeTaps = 32;   // a response longer than the block fades out over its last taps
constexpr int kLead = 4;        // frames kept before a response's onset, so the onset stays whole
constexpr double kOnsetShare = 0.1;   // the onset: the first frame at a tenth of the response's peak

// The threshold follows each response's own peak: with a peak of 0.5, the first frame reaching
// 0.05 counts, so frame 20 gives 16 and frame 2 gives 0. The upper clamp matters because the
// renderer's bins keep just kMaxDelay frames of the past to read back into.
int Onset(const float* ir, int taps) {
    float peak = 0;
    for (int t = 0; t < taps; ++t) peak = std::max(peak, std::fabs(ir[t]));
    for (int t = 0; t < taps; ++t) {
        if (std::fabs(ir[t]) >= kOnsetShare * peak) return std::clamp(t - kLead, 0, HrtfSet::kMaxDelay);
    }
    // A silent response doesn't get here: its peak is 0, so frame 0 already passes the test above.
    return 0;
}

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

// Channel 0 is the constant, then each order k puts its cosine at 2k - 1 and its sine at 2k, so
// order 2 fills channels 3 and 4.
void HrtfSet::Harmonics(float azimuth, float out[kFieldChannels]) {
    out[0] = 1.0f;
    for (int k = 1; k <= kFieldOrder; ++k) {
        out[2 * k - 1] = std::cos(static_cast<float>(k) * azimuth);
        out[2 * k] = std::sin(static_cast<float>(k) * azimuth);
    }
}

// Both tables hold kRingDirections rows of `taps` frames, row d for azimuth 2 pi d /
// kRingDirections, turning to the left.
std::shared_ptr<HrtfSet> HrtfSet::FromRing(const float* left, const float* right, int taps) {
    auto set = std::make_shared<HrtfSet>();
    // Each response without its onset delay; the delay is kept apart and applied to the bins.
    std::vector<float> aligned[2] = {std::vector<float>(static_cast<size_t>(kRingDirections * taps)),
                                     std::vector<float>(static_cast<size_t>(kRingDirections * taps))};
    for (int d = 0; d < kRingDirections; ++d) {
        for (int ear = 0; ear < 2; ++ear) {
            const float* ir = (ear == 0 ? left : right) + d * taps;
            const int onset = Onset(ir, taps);
            set->delays_[static_cast<size_t>(d * 2 + ear)] = onset;
            // With 200 taps and an onset of 30, frames 30 to 199 land at 0 to 169 and the last 30
            // stay zero.
            for (int t = 0; t + onset < taps; ++t) aligned[ear][static_cast<size_t>(d * taps + t)] = ir[t + onset];
        }
    }
    // From here on both names mean the aligned copies; the caller's tables are only read.
    left = aligned[0].data();
    right = aligned[1].data();
    const int used = std::min(taps, kFilterTaps);
    // Loudness: on average over the ring the two ears together get the power of the stereo pan
    // law (1), so switching modes keeps the game's balance.
    double energy = 0;
    for (int d = 0; d < kRingDirections; ++d) {
        for (int t = 0; t < used; ++t) {
            const double l = left[d * taps + t], r = right[d * taps + t];
            energy += l * l + r * r;
        }
    }
    energy /= kRingDirections;
    // One factor serves both ears and every direction, which keeps the level differences that
    // place a sound. A mean energy of 4 gives 0.5; a silent ring gives 0 instead of a division by
    // zero.
    const double scale = energy > 0 ? 1.0 / std::sqrt(energy) : 0.0;

    Fft fft(kFftSize);
    std::vector<float> re(kFftSize), im(kFftSize);
    for (int ear = 0; ear < 2; ++ear) {
        const float* ir = ear == 0 ? left : right;
        for (int c = 0; c < kFieldChannels; ++c) {
            // Channels 0, 1, 2, 3, 4 belong to orders 0, 1, 1, 2, 2.
            const int k = (c + 1) / 2;
            // max-rE taper of the series, for a field of this order on a circle
            const double taper = std::cos(k * kPi / (2.0 * kFieldOrder + 2.0));
            // A squared cosine or sine averages one half round the ring, so orders above 0 need
            // the factor 2 for the encoded sum to give back the responses, taper aside.
            const double norm = (k == 0 ? 1.0 : 2.0) * taper / kRingDirections;
            // The transform works in place, so both arrays still hold the last channel's spectrum.
            // The zeros left after `used` are the padding fast convolution needs.
            std::fill(re.begin(), re.end(), 0.0f);
            std::fill(im.begin(), im.end(), 0.0f);
            for (int d = 0; d < kRingDirections; ++d) {
                const double phi = 2.0 * kPi * d / kRingDirections;
                const double y = k == 0 ? 1.0 : (c % 2 == 1 ? std::cos(k * phi) : std::sin(k * phi));
                const double w = norm * y * scale;
                for (int t = 0; t < used; ++t) {
                    double fade = 1.0;
                    if (taps > kFilterTaps && t >= used - kFadeTaps) {
                        // The weight falls from about 0.998 at the first faded tap to 0.002 at the
                        // last, so the cut makes no click. A response that fits whole is left
                        // alone.
                        fade = 0.5 + 0.5 * std::cos(kPi * (t - (used - kFadeTaps) + 1) / (kFadeTaps + 1));
                    }
                    re[static_cast<size_t>(t)] += static_cast<float>(w * fade * ir[d * taps + t]);
                }
            }
            fft.Forward(re.data(), im.data());
            auto& outRe = set->re_[Index(c, ear)];
            auto& outIm = set->im_[Index(c, ear)];
            for (int b = 0; b < kBins; ++b) {
                // Fft::Inverse is unscaled, so its division by the size is built into the filters
                // here.
                outRe[static_cast<size_t>(b)] = re[static_cast<size_t>(b)] / kFftSize;
                outIm[static_cast<size_t>(b)] = im[static_cast<size_t>(b)] / kFftSize;
            }
        }
    }
    return set;
}

std::shared_ptr<const HrtfSet> HrtfSet::Load(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing; a directory is refused
    // too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "The 3D sound file \"" + name + "\" was not found";
        return nullptr;
    }
    int length = 0, err = 0;
    std::unique_ptr<MYSOFA_EASY, SofaCloser> easy(
        mysofa_open(name.c_str(), static_cast<float>(kMixRate), &length, &err));
    if (!easy || err != MYSOFA_OK) {
        error = "The 3D sound file \"" + name + "\" is not a SOFA file of head-related impulse responses that can be read (error " +
                std::to_string(err) + ")";
        return nullptr;
    }
    // `length` is in frames at kMixRate, so the limit is one second; it is checked before it sizes
    // the buffers.
    if (length <= 0 || length > kMixRate) {
        error = "The 3D sound file \"" + name + "\" has impulse responses of an impossible length (" + std::to_string(length) + ")";
        return nullptr;
    }
    // Each direction's responses, moved by the delays the file gives beside them.
    // Room for the latest onset; FromRing takes the onsets out and keeps kFilterTaps after each.
    const int taps = kMaxDelay + kFilterTaps + kFadeTaps;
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
            // Delays are in seconds, at most 10 ms. A NaN would pass both comparisons, hence the
            // isfinite test, which must come before the rounding to an integer.
            if (!std::isfinite(delays[ear]) || delays[ear] < 0 || delays[ear] > 0.01f) {
                error = "The 3D sound file \"" + name + "\" gives an impossible delay between the ears";
                return nullptr;
            }
            const int shift = static_cast<int>(std::lround(delays[ear] * kMixRate));
            for (int t = 0; t < taps; ++t) {
                // A shift of 24 leaves frames 0 to 23 silent and puts the response's first frame
                // at 24; past its end the row is filled with zeros.
                const int from = t - shift;
                const float v = from >= 0 && from < length ? (*irs[ear])[static_cast<size_t>(from)] : 0.0f;
                // A single NaN would spread through the sums and the transform into all of that
                // ear's channels.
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
    // The comma goes in only when both parts exist; with neither, the path serves as the
    // description.
    if (!listener.empty()) description += (description.empty() ? "" : ", ") + listener;
    set->description_ = description.empty() ? name : description;
    return set;
}

} // namespace engine
