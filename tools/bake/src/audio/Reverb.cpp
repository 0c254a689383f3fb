#include "audio/Reverb.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {
// Comb and all-pass lengths in samples at 48 kHz; mutually prime so that their echoes never
// line up into a flutter.
constexpr int kCombLengths[] = {1201, 1291, 1373, 1451, 1523, 1601, 1693, 1777};
constexpr int kPassLengths[] = {601, 467, 379, 241};
constexpr int kStereoSpread = 29;
}  // namespace

Reverb::Reverb(const ReverbSettings& settings, int sampleRate)
    : settings_(settings), sampleRate_(sampleRate) {
    const double scale = (0.6 + 0.8 * std::clamp(settings.size, 0.0, 1.0)) * sampleRate / 48000.0;
    feedback_ = static_cast<float>(0.72 + 0.26 * std::clamp(settings.size, 0.0, 1.0));
    damp_ = static_cast<float>(std::clamp(settings.damp, 0.0, 0.95));
    for (int len : kCombLengths) {
        combsL_.push_back({std::vector<float>(std::size_t(len * scale), 0.0f)});
        combsR_.push_back({std::vector<float>(std::size_t((len + kStereoSpread) * scale), 0.0f)});
    }
    for (int len : kPassLengths) {
        passL_.push_back({std::vector<float>(std::size_t(len * scale), 0.0f)});
        passR_.push_back({std::vector<float>(std::size_t((len + kStereoSpread) * scale), 0.0f)});
    }
    predelayLine_.assign(std::max<std::size_t>(1, std::size_t(settings.predelay * sampleRate)), 0.0f);
}

double Reverb::tailSeconds() const {
    // Each trip round the longest comb loses (1 - feedback); count trips to -60 dB.
    const double longest = double(combsR_.back().line.size()) / sampleRate_;
    const double trips = std::log(0.001) / std::log(double(feedback_));
    return longest * trips + settings_.predelay;
}

float Reverb::processSide(float in, std::vector<Comb>& combs, std::vector<AllPass>& passes) {
    float out = 0.0f;
    for (Comb& c : combs) {
        const float y = c.line[c.pos];
        c.store = y * (1.0f - damp_) + c.store * damp_;
        c.line[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.line.size()) c.pos = 0;
        out += y;
    }
    for (AllPass& a : passes) {
        const float buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * 0.5f;
        if (++a.pos == a.line.size()) a.pos = 0;
        out = buffered - out;
    }
    return out;
}

AudioBuffer Reverb::wet(const AudioBuffer& input, std::size_t extraFrames) {
    const std::size_t frames = input.frames() + extraFrames;
    AudioBuffer out(2, frames, input.sampleRate());
    const float gain = 0.015f * static_cast<float>(settings_.mix);
    const float w = static_cast<float>(std::clamp(settings_.width, 0.0, 1.0));
    const float sameSide = 0.5f + 0.5f * w, otherSide = 0.5f - 0.5f * w;
    for (std::size_t i = 0; i < frames; ++i) {
        float in = 0.0f;
        if (i < input.frames()) {
            for (int c = 0; c < input.channels(); ++c) in += input.at(i, c);
            in /= float(input.channels());
        }
        float& slot = predelayLine_[predelayPos_];
        const float delayed = slot;
        slot = in;
        if (++predelayPos_ == predelayLine_.size()) predelayPos_ = 0;
        const float l = processSide(delayed, combsL_, passL_);
        const float r = processSide(delayed, combsR_, passR_);
        out.at(i, 0) = gain * (l * sameSide + r * otherSide);
        out.at(i, 1) = gain * (r * sameSide + l * otherSide);
    }
    return out;
}

AudioBuffer Reverb::wetCyclic(const AudioBuffer& loop) {
    // Fill the room with the loop's last stretch first (as long as the tail, or the whole loop
    // repeated when it is shorter), then keep the pass over the loop itself: what a listener
    // hears once the loop has been playing for a while.
    const std::size_t n = loop.frames();
    if (n == 0) return AudioBuffer(2, 0, loop.sampleRate());
    const std::size_t tail = std::size_t(std::ceil(tailSeconds() * sampleRate_));
    AudioBuffer warm(loop.channels(), tail, loop.sampleRate());
    for (std::size_t i = 0; i < tail; ++i) {
        const std::size_t from = (n - (tail - i) % n) % n;
        for (int c = 0; c < loop.channels(); ++c) warm.at(i, c) = loop.at(from, c);
    }
    wet(warm, 0);
    return wet(loop, 0);
}

}  // namespace bake
