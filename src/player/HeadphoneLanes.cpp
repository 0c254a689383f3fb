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

bool HeadphoneLanes::HeardBalance(Element element, const std::vector<float>& monoLoop, float pan, float& balance) const {
    if (monoLoop.empty()) return false;
    EarFeatures ear(engine::kMixRate);
    ElementClassifier alone;
    alone.LearnLoop(element, ear.DecimateLoop(monoLoop), EarFeatures::kWindow);
    if (!alone.Ready()) return false;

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
    std::vector<float> l, r;
    ear.Latest(l, r);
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
