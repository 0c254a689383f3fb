#include "player/HeadphoneLanes.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <random>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/BinauralRenderer.h"
#include "player/EarFeatures.h"
#include "player/ElementClassifier.h"

namespace earshot {

namespace {
// Enemies are heard from afar most of their way: the loop is heard half darkened, as at mid-lane.
constexpr float kHalfFar = 0.5f;
// The ear listens once its window is full, and a little more: the renderer's start has faded.
constexpr int kSettleFrames = 4096;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
} // namespace

HeadphoneLanes::HeadphoneLanes(const engine::HrtfSet& s, float degrees, float pan)
    : set(s), panDegrees(degrees), sidePan(std::clamp(pan, 0.0f, 1.0f)) {}

void HeadphoneLanes::Render(const std::vector<float>& monoLoop, float pan, std::vector<float>& l, std::vector<float>& r) const {
    EarFeatures ear(engine::kMixRate);
    // The loop played on and on at the lane's direction, as the mixer places it (positive to the left).
    auto renderer = std::make_unique<engine::BinauralRenderer>();
    renderer->SetFilters(&set);
    const engine::BinauralVoice at{1.0f, -pan * panDegrees * kRadiansPerDegree, kHalfFar};
    engine::BinauralVoice reached;
    const int64_t total = static_cast<int64_t>(EarFeatures::kWindow) * EarFeatures::kDecimation + kSettleFrames;
    std::vector<float> source(static_cast<size_t>(engine::kMaxBlockFrames));
    std::vector<float> left(source.size()), right(source.size()), interleaved(2 * source.size());
    const size_t period = monoLoop.size();
    for (int64_t done = 0; done < total;) {
        const int n = static_cast<int>(std::min<int64_t>(engine::kMaxBlockFrames, total - done));
        for (int i = 0; i < n; ++i) source[static_cast<size_t>(i)] = monoLoop[static_cast<size_t>(done + i) % period];
        renderer->BeginVoice(reached, at, n);
        renderer->AddMono(source.data(), 0, n);
        renderer->EndVoice(reached);
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        renderer->Finish(n, left.data(), right.data());
        for (int i = 0; i < n; ++i) {
            interleaved[static_cast<size_t>(2 * i)] = left[static_cast<size_t>(i)];
            interleaved[static_cast<size_t>(2 * i + 1)] = right[static_cast<size_t>(i)];
        }
        ear.Push(interleaved.data(), n);
        done += n;
    }
    ear.Latest(l, r);
}

float HeadphoneLanes::RightEarLag(const std::vector<float>& left, const std::vector<float>& right) {
    const int n = static_cast<int>(std::min(left.size(), right.size()));
    std::array<double, 2 * kMostLag + 1> match{};
    for (int lag = -kMostLag; lag <= kMostLag; ++lag) {
        double sum = 0;
        for (int i = std::max(0, -lag); i < n && i + lag < n; ++i) {
            sum += static_cast<double>(left[static_cast<size_t>(i)]) * right[static_cast<size_t>(i + lag)];
        }
        match[static_cast<size_t>(lag + kMostLag)] = sum;
    }
    const size_t best = static_cast<size_t>(std::max_element(match.begin(), match.end()) - match.begin());
    float lag = static_cast<float>(static_cast<int>(best) - kMostLag);
    // Between frames: the top of the parabola through the peak and its neighbours.
    if (best > 0 && best + 1 < match.size()) {
        const double a = match[best - 1], b = match[best], c = match[best + 1];
        const double bend = a - 2 * b + c;
        if (bend < 0) lag += static_cast<float>(0.5 * (a - c) / bend);
    }
    return lag;
}

std::array<float, 3> HeadphoneLanes::RightEarLags(const std::vector<float>& monoLoop) const {
    std::array<float, 3> lags{};
    if (monoLoop.empty()) return lags;
    const std::array<float, 3> pans{-sidePan, 0.0f, sidePan};
    std::vector<float> l, r;
    for (size_t lane = 0; lane < pans.size(); ++lane) {
        Render(monoLoop, pans[lane], l, r);
        lags[lane] = RightEarLag(l, r);
    }
    return lags;
}

bool HeadphoneLanes::HeardBalance(Element element, const std::vector<float>& monoLoop, float pan, float& balance) const {
    if (monoLoop.empty()) return false;
    EarFeatures ear(engine::kMixRate);
    ElementClassifier alone;
    alone.LearnLoop(element, ear.DecimateLoop(monoLoop), EarFeatures::kWindow);
    if (!alone.Ready()) return false;
    std::vector<float> l, r;
    Render(monoLoop, pan, l, r);
    // Heard as the bot hears it: with the ears in step at this lane's delay.
    alone.SetEarDelays({RightEarLag(l, r)});
    std::minstd_rand guess;
    const auto& heard = alone.Hear(l, r, guess);
    if (heard.empty()) return false;
    balance = LaneEstimator::Balance(heard.front().left, heard.front().right);
    return true;
}

LaneEstimator::Balances HeadphoneLanes::Learn(Element element, const std::vector<float>& monoLoop) const {
    const float stereo = LaneEstimator::SideBalanceForPan(sidePan);
    LaneEstimator::Balances b{-stereo, 0.0f, stereo};
    float left = 0, middle = 0, right = 0;
    if (!HeardBalance(element, monoLoop, -sidePan, left) || !HeardBalance(element, monoLoop, 0.0f, middle) ||
        !HeardBalance(element, monoLoop, sidePan, right)) {
        return b;
    }
    // Lanes the filters leave on top of one another cannot be told apart by level: the stereo
    // field's balances are as good a guess as any.
    if (!(left < middle && middle < right)) return b;
    return {left, middle, right};
}

} // namespace earshot
