/*
 * Produces the repeats alone, without the dry input, from a pair of feedback delay lines.
 * `wetCyclic` puts a lead-in sized by `tailSeconds` before the loop, runs both through `wet` and
 * keeps the loop's part. The delay lines live inside `wet`, so each call starts from silence.
 * Delays are counted at the constructor's rate, so buffers need that same rate.
 */
#include "audio/Echo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bake {

Echo::Echo(const EchoSettings& settings, int sampleRate) : settings_(settings), sampleRate_(sampleRate) {
    // At a feedback of 1 the repeats would never fade and `tailSeconds` would divide by zero.
    settings_.feedback = std::clamp(settings_.feedback, 0.0, 0.9);
}

double Echo::tailSeconds() const {
    if (settings_.feedback <= 0.0) return settings_.time;
    // Time until a repeat is 60 dB down: 0.375 s at feedback 0.35 gives 0.375 * (1 + 6.58), about
    // 2.84 s.
    return settings_.time * (1.0 + std::log(0.001) / std::log(settings_.feedback));
}

AudioBuffer Echo::wet(const AudioBuffer& input, std::size_t extraFrames) const {
    const std::size_t frames = input.frames() + extraFrames;
    const std::size_t delay = std::max<std::size_t>(1, std::size_t(settings_.time * sampleRate_));
    AudioBuffer out(2, frames, input.sampleRate());
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    float lowL = 0.0f, lowR = 0.0f;
    const float fb = float(settings_.feedback), mix = float(settings_.mix), damp = float(settings_.damp);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        float inL = 0.0f, inR = 0.0f;
        if (i < input.frames()) {
            inL = input.at(i, 0);
            inR = input.at(i, input.channels() - 1);
        }
        const float outL = lineL[pos], outR = lineR[pos];
        lowL = outL * (1.0f - damp) + lowL * damp;
        lowR = outR * (1.0f - damp) + lowR * damp;
        if (settings_.pingPong) {
            // Input enters on the left alone and each line feeds the other, so repeats go left,
            // right, left.
            lineL[pos] = 0.5f * (inL + inR) + lowR * fb;
            lineR[pos] = lowL * fb;
        } else {
            lineL[pos] = inL + lowL * fb;
            lineR[pos] = inR + lowR * fb;
        }
        if (++pos == delay) pos = 0;
        out.at(i, 0) = outL * mix;
        out.at(i, 1) = outR * mix;
    }
    return out;
}

AudioBuffer Echo::wetCyclic(const AudioBuffer& loop) const {
    // Lead in with the loop's last stretch (as long as the repeats last) so that the repeats of
    // the end are already sounding when the loop starts again.
    const std::size_t n = loop.frames();
    if (n == 0) return AudioBuffer(2, 0, loop.sampleRate());
    const std::size_t tail = std::size_t(std::ceil(tailSeconds() * sampleRate_));
    AudioBuffer chain(loop.channels(), tail + n, loop.sampleRate());
    for (std::size_t i = 0; i < tail; ++i) {
        // Counts back from the loop's end, going round as often as needed: with n = 5 and tail = 7
        // the lead-in reads frames 3, 4, 0, 1, 2, 3, 4.
        const std::size_t from = (n - (tail - i) % n) % n;
        for (int c = 0; c < loop.channels(); ++c) chain.at(i, c) = loop.at(from, c);
    }
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < loop.channels(); ++c) chain.at(tail + i, c) = loop.at(i, c);
    AudioBuffer all = wet(chain, 0);
    AudioBuffer result(2, n, loop.sampleRate());
    for (std::size_t i = 0; i < n; ++i) {
        result.at(i, 0) = all.at(tail + i, 0);
        result.at(i, 1) = all.at(tail + i, 1);
    }
    return result;
}

}  // namespace bake
