#include "player/ElementClassifier.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "player/EarFeatures.h"

namespace earshot {

namespace {
constexpr int kPeakGuard = 300;          // hearing frames either side of a peak that belong to it (50 ms)
constexpr float kSecondPeakShare = 0.35f; // a further enemy of one kind is at least this loud beside the first
constexpr float kOneShotLead = 2.0f;      // how much better a one-shot must match than a loop to hide it
}

void ElementClassifier::LearnLoop(Element element, std::vector<float> hearingLoop, int windowFrames) {
    assert(windowFrames > 0 && "LearnLoop needs the window length Hear will be given");
    if (hearingLoop.empty()) return;
    window = windowFrames;
    Loop loop;
    loop.element = element;
    const size_t from = hearingLoop.size() / 3;
    Learn(std::move(loop), hearingLoop, from);
}

void ElementClassifier::LearnOneShot(std::vector<float> hearingClip, int windowFrames) {
    assert(windowFrames > 0 && "LearnOneShot needs the window length Hear will be given");
    if (hearingClip.empty()) return;
    window = windowFrames;
    // Followed by a window of silence, the clip can be matched as a loop: every offset, from the
    // window holding only its end to the window holding only its start, is one of the loop's.
    hearingClip.resize(hearingClip.size() + static_cast<size_t>(window), 0.0f);
    Loop loop;
    loop.enemy = false;
    Learn(std::move(loop), hearingClip, 0);
}

void ElementClassifier::Learn(Loop loop, const std::vector<float>& hearingLoop, size_t from) {
    loop.period = hearingLoop.size();
    loop.size = 1;
    while (loop.size < loop.period + static_cast<size_t>(window)) loop.size <<= 1;
    loop.spectrum.assign(loop.size, {0, 0});
    loop.energyBefore.assign(loop.period + static_cast<size_t>(window) + 1, 0.0);
    for (size_t i = 0; i < loop.period + static_cast<size_t>(window); ++i) {
        const float v = hearingLoop[i % loop.period];
        loop.spectrum[i] = {v, 0};
        loop.energyBefore[i + 1] = loop.energyBefore[i] + static_cast<double>(v) * v;
    }
    if (loop.energyBefore[loop.period] <= 0) return;   // a silent clip teaches nothing
    EarFeatures::Fft(loop.spectrum, false);

    // How far the loop stands out when heard alone: a noisy loop piles up at one offset only, a
    // loop with a steady buzz matches itself again every period of the buzz and so stands out
    // less. The loop needs half of its own clean height (and never more than kPeakRatio).
    std::vector<std::complex<float>> alone(loop.size, {0, 0});
    for (int i = 0; i < window; ++i) alone[static_cast<size_t>(i)] = {hearingLoop[(from + static_cast<size_t>(i)) % loop.period], 0};
    EarFeatures::Fft(alone, false);
    std::vector<std::complex<float>> product;
    std::vector<float> score;
    float rms = 0;
    Match(loop, alone, product, score, rms);
    if (rms > 0) loop.peakRatio = std::clamp(0.5f * *std::max_element(score.begin(), score.end()) / rms, kLowestPeakRatio, kPeakRatio);
    loops.push_back(std::move(loop));
}

void ElementClassifier::Match(const Loop& loop, const std::vector<std::complex<float>>& a,
                              std::vector<std::complex<float>>& product, std::vector<float>& score, float& rms) {
    product.resize(loop.size);
    for (size_t k = 0; k < loop.size; ++k) {
        const float ar = a[k].real(), ai = -a[k].imag();   // the conjugate
        const float br = loop.spectrum[k].real(), bi = loop.spectrum[k].imag();
        product[k] = {ar * br - ai * bi, ar * bi + ai * br};
    }
    EarFeatures::Fft(product, true);
    const float scale = 1.0f / static_cast<float>(loop.size);
    // The match at each offset into the loop, both ears together.
    score.resize(loop.period);
    double spread = 0;
    for (size_t k = 0; k < loop.period; ++k) {
        score[k] = (product[k].real() + product[k].imag()) * scale;
        spread += static_cast<double>(score[k]) * score[k];
    }
    rms = static_cast<float>(std::sqrt(spread / static_cast<double>(loop.period)));
}

std::vector<ElementClassifier::Detection> ElementClassifier::Hear(const std::vector<float>& left,
                                                                  const std::vector<float>& right,
                                                                  std::minstd_rand& guess) const {
    std::vector<Detection> heard;
    if (loops.empty() || left.size() != static_cast<size_t>(window) || right.size() != left.size()) return heard;

    // Both ears at once: the window as left - i right, so that one correlation gives the left ear's
    // match as its real part and the right ear's as its imaginary part.
    std::map<size_t, std::vector<std::complex<float>>> ears;   // by FFT size
    std::vector<std::complex<float>> product;
    std::vector<float> score;
    struct Peak {
        size_t lag;
        Detection d;
        float strength;   // how far past its loop's threshold
        float balance;
    };
    std::vector<Peak> peaks;
    for (size_t li = 0; li < loops.size(); ++li) {
        const Loop& loop = loops[li];
        auto& a = ears[loop.size];
        if (a.empty()) {
            a.assign(loop.size, {0, 0});
            for (int i = 0; i < window; ++i) a[static_cast<size_t>(i)] = {left[i], -right[i]};
            EarFeatures::Fft(a, false);
        }
        float rms = 0;
        Match(loop, a, product, score, rms);
        const float scale = 1.0f / static_cast<float>(loop.size);
        if (rms <= 0) continue;
        std::vector<float> balances;   // of the peaks of this loop kept so far
        float firstScore = 0;
        for (int n = 0; n < kMaxPerLoop * 4 && static_cast<int>(balances.size()) < kMaxPerLoop; ++n) {
            const auto best = std::max_element(score.begin(), score.end());
            const size_t lag = static_cast<size_t>(best - score.begin());
            Detection d;
            d.element = loop.element;
            d.loop = static_cast<int>(li);
            d.lag = lag;
            // The loop's own energy over the stretch it matched turns the match into a gain.
            const float energy = static_cast<float>(
                std::max(1e-9, loop.energyBefore[lag + static_cast<size_t>(window)] - loop.energyBefore[lag]));
            if (*best < loop.peakRatio * rms) break;
            if (!balances.empty() && *best < kSecondPeakShare * firstScore) break;
            if (balances.empty()) firstScore = *best;
            d.left = std::max(0.0f, product[lag].real() * scale / energy);
            d.right = std::max(0.0f, product[lag].imag() * scale / energy);
            for (int g = -kPeakGuard; g <= kPeakGuard; ++g) {
                const long period = static_cast<long>(loop.period);
                score[static_cast<size_t>(((static_cast<long>(lag) + g) % period + period) % period)] = 0;
            }
            // A loop with a steady pitch matches itself again a pitch period on: a second peak
            // heard the same way at the ears is the same enemy.
            const float balance = LaneEstimator().FromPowers(d.left * d.left, d.right * d.right).balance;
            if (std::any_of(balances.begin(), balances.end(), [&](float b) { return std::abs(b - balance) < 0.3f; })) continue;
            balances.push_back(balance);
            peaks.push_back({lag, d, *best / (loop.peakRatio * rms), balance});
        }
    }

    // One sound at one place, claimed by several loops, is one enemy: the loop it matches best
    // (the furthest past that loop's own threshold) has it. Loops that are alike match it equally,
    // and then the claim kept is a guess (the claims are shuffled before the stable sort).
    std::shuffle(peaks.begin(), peaks.end(), guess);
    std::stable_sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.strength > b.strength + 0.05f * b.strength; });
    std::vector<const Peak*> kept;
    for (const auto& p : peaks) {
        // A one-shot matches everything a little (a clip followed by silence has few offsets that
        // are all noise), so it hides a loop only where it is far the better match.
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const Peak* k) {
            const bool hides = loops[static_cast<size_t>(k->d.loop)].enemy || k->strength >= kOneShotLead * p.strength;
            return k->d.loop != p.d.loop && std::abs(k->balance - p.balance) < 0.3f && hides;
        });
        if (taken) continue;
        kept.push_back(&p);
        if (loops[static_cast<size_t>(p.d.loop)].enemy) heard.push_back(p.d);
    }
    std::stable_sort(heard.begin(), heard.end(), [](const Detection& a, const Detection& b) {
        return a.left + a.right > b.left + b.right;
    });
    return heard;
}

} // namespace earshot
