#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/audio/AudioFormat.h"

namespace engine {

namespace {
constexpr uint32_t kMask = 1023;
constexpr double kPi = 3.14159265358979323846;
constexpr double kKaiserBeta = 6.0;

double Bessel0(double v) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (v / (2 * k)) * (v / (2 * k));
        sum += term;
    }
    return sum;
}
} // namespace

MasterLimiter::MasterLimiter() {
    // Phase p is the signal p quarters of a frame after a frame c, from frames c - H + 1 to c + H:
    // tap t weighs frame c - H + 1 + t, at a distance of H - 1 - t + p / 4 from the point.
    for (int p = 0; p < kOversample; ++p) {
        double sum = 0;
        for (int t = 0; t < kTaps; ++t) {
            const double x = (kInterpolatorHalf - 1 - t) + static_cast<double>(p) / kOversample;
            const double u = x / kInterpolatorHalf;
            const double window = Bessel0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - u * u))) / Bessel0(kKaiserBeta);
            const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            taps_[p][t] = static_cast<float>(sinc * window);
            sum += sinc * window;
        }
        for (float& t : taps_[p]) t = static_cast<float>(t / sum);   // a constant passes at its level
    }
    Reset(lookahead_);
    Configure(settings_);
}

void MasterLimiter::Reset(int lookahead) {
    std::memset(in_, 0, sizeof in_);
    written_ = 0;
    lastBetween_ = 0;
    minHead_ = minTail_ = 0;
    envelope_ = 1;
    std::fill(std::begin(average_), std::end(average_), 1.0f);
    averageSum_ = lookahead;
    averagePos_ = 0;
    belowOne_ = 0;
}

void MasterLimiter::Configure(const LimiterSettings& settings) {
    const int lookahead = std::clamp(static_cast<int>(std::lround(settings.lookaheadMs * 0.001f * kMixRate)), 1, kMaxLookahead);
    if (lookahead != lookahead_ || settings.on != settings_.on) Reset(lookahead);
    settings_ = settings;
    lookahead_ = lookahead;
    ceiling_ = std::pow(10.0f, settings.ceilingDb / 20.0f);
    const float releaseFrames = std::max(1.0f, settings.releaseMs * 0.001f * kMixRate);
    release_ = 1.0f - std::exp(-1.0f / releaseFrames);
}

float MasterLimiter::PeakBetween(int ch, uint32_t first) const {
    const float* x = in_[ch];
    float peak = 0;
    for (int p = 1; p < kOversample; ++p) {
        float y = 0;
        for (int t = 0; t < kTaps; ++t) y += taps_[p][t] * x[(first - kInterpolatorHalf + 1 + static_cast<uint32_t>(t)) & kMask];
        peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

void MasterLimiter::Process(float* left, float* right, int n) {
    if (!settings_.on) return;
    float* io[2] = {left, right};
    const auto lookahead = static_cast<uint32_t>(lookahead_);
    for (int i = 0; i < n; ++i) {
        const uint32_t now = written_++;
        in_[0][now & kMask] = left[i];
        in_[1][now & kMask] = right[i];
        // The frame whose neighbours the interpolator has all of.
        const uint32_t c = now - kInterpolatorHalf;
        const float between = std::max(PeakBetween(0, c), PeakBetween(1, c));
        const float at = std::max(std::fabs(in_[0][c & kMask]), std::fabs(in_[1][c & kMask]));
        const float peak = std::max({at, between, lastBetween_});
        lastBetween_ = between;
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The lowest need of the last look-ahead frames.
        while (minTail_ != minHead_ && minGain_[(minTail_ - 1) & kMask] >= need) --minTail_;
        minFrame_[minTail_ & kMask] = c;
        minGain_[minTail_ & kMask] = need;
        ++minTail_;
        while (static_cast<int32_t>(c - minFrame_[minHead_ & kMask]) >= static_cast<int32_t>(lookahead)) ++minHead_;
        const float held = minGain_[minHead_ & kMask];

        envelope_ += (1.0f - envelope_) * release_;
        envelope_ = std::min(envelope_, held);
        if (envelope_ > 0.99999f && held >= 1.0f) envelope_ = 1.0f;

        // The moving average over the look-ahead: reaches the held gain by the time the frame
        // that needed it is out, since every envelope in the window is at most that gain.
        float& slot = average_[averagePos_];
        averagePos_ = averagePos_ + 1 == lookahead_ ? 0 : averagePos_ + 1;
        belowOne_ += (envelope_ < 1.0f) - (slot < 1.0f);
        averageSum_ += static_cast<double>(envelope_) - static_cast<double>(slot);
        slot = envelope_;
        if (belowOne_ == 0) averageSum_ = lookahead;   // no rounding drift while nothing is limited
        const float gain = static_cast<float>(averageSum_ / lookahead);
        lowest_ = std::min(lowest_, gain);

        const uint32_t out = c - lookahead + 1;
        for (int ch = 0; ch < 2; ++ch) io[ch][i] = in_[ch][out & kMask] * gain;
    }
}

float MasterLimiter::TakeLowestGain() {
    const float g = lowest_;
    lowest_ = 1;
    return g;
}

} // namespace engine
