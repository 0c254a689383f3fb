/*
 * Low-passes stereo input with one 63-tap filter and keeps every kDecimation-th result in a ring
 * per ear. The constructor must build the taps and zero the buffers before Push can fill them;
 * Latest unrolls the rings without changing them. DecimateLoop runs the same taps over a whole
 * clip, apart from the live state.
 */
#include "player/EarFeatures.h"

#include <cmath>
#include <numbers>

namespace earshot {

namespace {
constexpr int kTaps = 63;
}

EarFeatures::EarFeatures(int rate) : mixRate(rate) {
    // A windowed-sinc low-pass: the Hamming window keeps the stop band some 50 dB down.
    taps.resize(kTaps);
    // Cutoff in cycles per input frame: 2700 / 48000 = 0.05625.
    const double fc = kCutoffHz / rate;
    double sum = 0;
    for (int i = 0; i < kTaps; ++i) {
        const double m = i - (kTaps - 1) / 2.0;
        // At the centre tap the quotient would be 0/0, so its limit, 2 * fc, stands in.
        const double sinc = m == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * m) / (std::numbers::pi * m);
        const double hamming = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (kTaps - 1));
        taps[i] = static_cast<float>(sinc * hamming);
        sum += taps[i];
    }
    // Taps that add up to 1 leave a steady level unchanged.
    for (auto& t : taps) t = static_cast<float>(t / sum);
    for (auto& h : history) h.assign(kTaps, 0.0f);
    for (auto& r : ring) r.assign(kWindow, 0.0f);
}

void EarFeatures::Push(const float* interleaved, int64_t frames) {
    for (int64_t f = 0; f < frames; ++f) {
        history[0][historyPos] = interleaved[2 * f];
        history[1][historyPos] = interleaved[2 * f + 1];
        historyPos = (historyPos + 1) % kTaps;
        ++framesHeard;
        if (++phase < kDecimation) continue;
        phase = 0;
        for (int ear = 0; ear < 2; ++ear) {
            float acc = 0;
            // historyPos has already moved on, so it points at the oldest frame and i runs from
            // oldest to newest.
            for (int i = 0; i < kTaps; ++i) acc += taps[i] * history[ear][(historyPos + i) % kTaps];
            ring[ear][ringPos] = acc;
        }
        ringPos = (ringPos + 1) % kWindow;
    }
}

void EarFeatures::Latest(std::vector<float>& left, std::vector<float>& right) const {
    left.resize(kWindow);
    right.resize(kWindow);
    for (int i = 0; i < kWindow; ++i) {
        // ringPos is the next slot to overwrite, hence the oldest.
        left[i] = ring[0][(ringPos + i) % kWindow];
        right[i] = ring[1][(ringPos + i) % kWindow];
    }
}

std::vector<float> EarFeatures::DecimateLoop(const std::vector<float>& mono) const {
    std::vector<float> out;
    const int64_t n = static_cast<int64_t>(mono.size());
    if (n == 0) return out;
    out.reserve(static_cast<size_t>(n / kDecimation + 1));
    // The same alignment as Push: an output after every kDecimation-th frame, from the frames before it.
    for (int64_t end = kDecimation - 1; end < n; end += kDecimation) {
        float acc = 0;
        for (int i = 0; i < kTaps; ++i) {
            int64_t at = (end - (kTaps - 1) + i) % n;
            // % keeps the sign: with n = 1000, the first output's first tap gives 7 - 62 = -55,
            // which wraps to 945.
            if (at < 0) at += n;
            acc += taps[i] * mono[static_cast<size_t>(at)];
        }
        out.push_back(acc);
    }
    return out;
}

} // namespace earshot
