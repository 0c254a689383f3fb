#include "player/ElementClassifier.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "engine/audio/AudioFormat.h"
#include "player/EarFeatures.h"

namespace earshot {

namespace {
constexpr int kPeakGuard = 300;          // hearing frames either side of a peak that belong to it (50 ms)
constexpr float kSecondPeakShare = 0.35f; // a further enemy of one kind is at least this loud beside the first
constexpr float kOneShotLead = 1.25f;     // how much better a one-shot must match than a loop to hide it
// Two learnt sounds this alike (a stretch of one matching the other this well, normalised) are one
// sound to the ears: a peak both claim is one enemy. Unlike sounds in one place are two enemies.
constexpr float kAlike = 0.8f;
// The newest part of the window (this share of it) must still hold a loop at this share of the gain
// heard over the whole window; a loop whose newest part is this much quieter than the average
// (a pause in it) is not checked.
constexpr int kRecentShare = 4;
constexpr double kStillPlaying = 0.4;
constexpr double kQuietShare = 0.3;
// How much better one enemy's claim on a place must be than an unlike loop's to hide it.
constexpr float kCrossLead = 2.0f;
// How much further past its threshold a lane-marked loop must stand out than a plain one.
constexpr float kMarkedPeakLead = 1.25f;
// The mix's spectrum is smoothed over this share of the bins before it weights the match: one
// window's spectrum is too ragged to divide by.
constexpr size_t kSmoothingShare = 512;
// How much of each new window goes into the average spectrum of the mix (four listens a second:
// the average spans a few seconds, long enough that an enemy's loop does not whiten itself away).
constexpr float kMixPowerShare = 0.08f;
// Below this share of the average bin's power a bin is not turned up any further: the filter's
// stop band holds next to nothing, and flattening it would turn up rounding noise.
constexpr float kWhitenFloor = 0.02f;

// An insertion sort: as stable as std::stable_sort, without the buffer that one asks for. The
// lists sorted while listening are a few dozen peaks long at most.
template <typename T, typename Before>
void StableSort(std::vector<T>& v, Before before) {
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t j = i; j > 0 && before(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }
}

double Energy(const std::vector<float>& v) {
    double e = 0;
    for (float x : v) e += static_cast<double>(x) * x;
    return e;
}
} // namespace

void ElementClassifier::LearnLoop(Element element, std::vector<float> hearingLoop, int windowFrames, std::optional<Lane> mark,
                                  float standOut) {
    assert(windowFrames > 0 && "LearnLoop needs the window length Hear will be given");
    if (hearingLoop.empty()) return;
    window = windowFrames;
    Loop loop;
    loop.element = element;
    loop.mark = mark;
    const size_t from = hearingLoop.size() / 3;
    Learn(std::move(loop), hearingLoop, from, standOut);
}

void ElementClassifier::LearnOneShot(std::vector<float> hearingClip, int windowFrames, std::optional<Element> announces,
                                     std::optional<Lane> mark) {
    assert(windowFrames > 0 && "LearnOneShot needs the window length Hear will be given");
    if (hearingClip.empty()) return;
    window = windowFrames;
    // Followed by a window of silence, the clip can be matched as a loop: every offset, from the
    // window holding only its end to the window holding only its start, is one of the loop's.
    hearingClip.resize(hearingClip.size() + static_cast<size_t>(window), 0.0f);
    Loop loop;
    loop.enemy = false;
    loop.announces = announces;
    loop.mark = mark;
    Learn(std::move(loop), hearingClip, 0);
}

void ElementClassifier::LearnOpening(std::vector<float> hearingClip, int windowFrames) {
    assert(windowFrames > 0 && "LearnOpening needs the window length Hear will be given");
    if (hearingClip.empty()) return;
    window = windowFrames;
    hearingClip.resize(hearingClip.size() + static_cast<size_t>(window), 0.0f);
    Loop loop;
    loop.enemy = false;
    loop.opens = true;
    Learn(std::move(loop), hearingClip, 0);
}

ElementClassifier::BySize& ElementClassifier::Size(size_t n) {
    auto it = sizes.find(n);
    if (it == sizes.end()) {
        it = sizes.emplace(n, BySize(n)).first;
        MakeTurns(n, it->second);
    }
    return it->second;
}

void ElementClassifier::MakeTurns(size_t n, BySize& at) const {
    at.turnCos.assign(earDelays.size(), {});
    at.turnSin.assign(earDelays.size(), {});
    for (size_t di = 0; di < earDelays.size(); ++di) {
        if (earDelays[di] == 0.0f) continue;   // in step already
        // R(t + d) has R's spectrum turned by 2 pi f d / n, f the bin's signed frequency.
        const double turn = 2.0 * std::numbers::pi * static_cast<double>(earDelays[di]) / static_cast<double>(n);
        at.turnCos[di].resize(n);
        at.turnSin[di].resize(n);
        for (size_t k = 0; k < n; ++k) {
            const double f = k <= n / 2 ? static_cast<double>(k) : static_cast<double>(k) - static_cast<double>(n);
            at.turnCos[di][k] = static_cast<float>(std::cos(turn * f));
            at.turnSin[di][k] = static_cast<float>(std::sin(turn * f));
        }
    }
}

void ElementClassifier::Transform(const std::vector<float>& samples, Split& out) {
    BySize& at = Size(out.re.size());
    const size_t count = std::min(samples.size(), out.re.size());
    std::fill(out.re.begin(), out.re.end(), 0.0f);
    std::fill(out.im.begin(), out.im.end(), 0.0f);
    std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count), out.re.begin());
    at.fft.Forward(out.re.data(), out.im.data());
}

void ElementClassifier::Learn(Loop loop, const std::vector<float>& hearingLoop, size_t from, float standOut) {
    loop.period = hearingLoop.size();
    loop.samples = hearingLoop;
    loop.size = 16;   // the transform's smallest size
    while (loop.size < loop.period + static_cast<size_t>(window)) loop.size <<= 1;
    loop.spectrum.Assign(loop.size);
    loop.energyBefore.assign(loop.period + static_cast<size_t>(window) + 1, 0.0);
    std::vector<float> extended(loop.period + static_cast<size_t>(window));
    for (size_t i = 0; i < extended.size(); ++i) {
        const float v = hearingLoop[i % loop.period];
        extended[i] = v;
        loop.energyBefore[i + 1] = loop.energyBefore[i] + static_cast<double>(v) * v;
    }
    if (loop.energyBefore[loop.period] <= 0) return;   // a silent clip teaches nothing
    BySize& at = Size(loop.size);
    {
        Split natural;
        natural.Assign(loop.size);
        Transform(extended, natural);
        for (size_t i = 0; i < loop.size; ++i) {
            const size_t k = at.fft.Reversed(static_cast<int>(i));
            loop.spectrum.re[i] = natural.re[k];
            loop.spectrum.im[i] = natural.im[k];
        }
    }
    score.reserve(std::max(score.capacity(), loop.period));

    // How far the loop stands out when heard alone: a noisy loop piles up at one offset only, a
    // loop with a steady buzz matches itself again every period of the buzz and so stands out
    // less. The loop needs half of its own clean height (and never more than kPeakRatio).
    // For a one-shot the stretch that tells it is where it is loudest, for a loop any stretch.
    if (!loop.enemy) {
        double best = -1, run = 0;
        for (size_t i = 0; i + static_cast<size_t>(window) <= loop.period; ++i) {
            run = loop.energyBefore[i + static_cast<size_t>(window)] - loop.energyBefore[i];
            if (run > best) {
                best = run;
                from = i;
            }
        }
    }
    loop.stretch.resize(static_cast<size_t>(window));
    for (int i = 0; i < window; ++i) loop.stretch[static_cast<size_t>(i)] = hearingLoop[(from + static_cast<size_t>(i)) % loop.period];
    Split alone;
    alone.Assign(loop.size);
    Transform(loop.stretch, alone);
    // Heard against the loop's own spectrum, as the ears hear it against the mix's.
    std::vector<float> power(loop.size), weight;
    for (size_t k = 0; k < loop.size; ++k) power[k] = alone.re[k] * alone.re[k] + alone.im[k] * alone.im[k];
    Whiten(power, weight, whitenSums);
    float rms = 0;
    Match(loop, at.fft, alone, weight, at.product, score, rms);
    if (rms > 0) loop.peakRatio = std::clamp(0.5f * *std::max_element(score.begin(), score.end()) / rms, kLowestPeakRatio, kPeakRatio);
    // A lane's marked loop is one more sound for the music and the voices to pass for, and in
    // mono nothing else places it: it must stand out further. Not the earth loop's: its rumble is
    // heard only faintly, a side lane's the faintest of all in mono (half its level in each ear),
    // and the voices do not pass for it.
    if (loop.mark && loop.enemy && loop.element != Element::Earth) loop.peakRatio *= kMarkedPeakLead;
    loop.peakRatio *= std::max(1.0f, standOut);

    // How alike it is to each sound learnt before (both ways round: a short sound may lie inside a
    // long one without the long one's stretch lying in the short one).
    const size_t me = loops.size();
    likeness.resize(me + 1);
    for (auto& row : likeness) row.resize(me + 1, 0.0f);
    likeness[me][me] = 1;
    for (size_t other = 0; other < me; ++other) {
        // Only a loop can be hidden by a sound like it; two one-shots need not be told apart.
        if (!loop.enemy && !loops[other].enemy) continue;
        const float alike = std::max(BestLikeness(loops[other], loop.stretch), BestLikeness(loop, loops[other].stretch));
        likeness[me][other] = likeness[other][me] = alike;
    }
    at.members.push_back(loops.size());
    scores.emplace_back(loop.period, 0.0f);
    if (delayScore.size() < loop.period) delayScore.resize(loop.period, 0.0f);
    spreads.push_back(0.0f);
    loops.push_back(std::move(loop));
    // Room for every peak Hear may keep, so that it never grows these while listening.
    const size_t most = loops.size() * static_cast<size_t>(kMaxPerLoop);
    peaks.reserve(most);
    kept.reserve(most);
    heard.reserve(most);
    openings.reserve(most);
    heralds.reserve(most);
    balances.reserve(static_cast<size_t>(kMaxPerLoop));
}

float ElementClassifier::BestLikeness(const Loop& loop, const std::vector<float>& stretch) {
    const double stretchEnergy = Energy(stretch);
    if (stretchEnergy <= 0 || loop.spectrum.re.empty()) return 0;
    BySize& at = Size(loop.size);
    Split a;
    a.Assign(loop.size);
    Transform(stretch, a);
    float rms = 0;
    Match(loop, at.fft, a, {}, at.product, score, rms);
    float best = 0;
    for (size_t lag = 0; lag < loop.period; ++lag) {
        const double energy = loop.energyBefore[lag + stretch.size()] - loop.energyBefore[lag];
        if (energy <= 1e-6 * stretchEnergy) continue;
        best = std::max(best, static_cast<float>(score[lag] / std::sqrt(energy * stretchEnergy)));
    }
    return best;
}

void ElementClassifier::Whiten(const std::vector<float>& power, std::vector<float>& weight, std::vector<double>& before) {
    const size_t n = power.size();
    weight.assign(n, 0.0f);
    if (n == 0) return;
    // The ears hear nothing above their low-pass: those bins are left out, not turned up.
    constexpr double kHearingRate = static_cast<double>(engine::kMixRate) / EarFeatures::kDecimation;
    const size_t top = static_cast<size_t>(static_cast<double>(n) * EarFeatures::kCutoffHz / kHearingRate);
    double mean = 0;
    for (size_t k = 0; k <= std::min(top, n / 2); ++k) mean += 0.5 * (power[k] + power[(n - k) % n]);
    mean /= static_cast<double>(std::min(top, n / 2) + 1);
    if (mean <= 0) return;
    const double floor = kWhitenFloor * mean;
    // A running box over the positive bins (the negative ones mirror them).
    const size_t last = std::min(top, n / 2);
    const size_t half = std::max<size_t>(1, n / kSmoothingShare / 2);
    before.assign(last + 2, 0.0);
    for (size_t k = 0; k <= last; ++k) before[k + 1] = before[k] + 0.5 * (power[k] + power[(n - k) % n]);
    for (size_t k = 0; k <= last; ++k) {
        const size_t lo = k > half ? k - half : 0, hi = std::min(last, k + half);
        const double p = (before[hi + 1] - before[lo]) / static_cast<double>(hi + 1 - lo);
        const float w = static_cast<float>(mean / std::max(p, floor));
        weight[k] = w;
        weight[(n - k) % n] = w;
    }
}

void ElementClassifier::Match(const Loop& loop, const engine::Fft& fft, const Split& a, const std::vector<float>& weight,
                              Split& product, std::vector<float>& scores, float& rms) {
    const bool weighted = weight.size() == loop.size;
    const float* br = loop.spectrum.re.data();
    const float* bi = loop.spectrum.im.data();
    float* pr = product.re.data();
    float* pi = product.im.data();
    // The conjugate of the window's spectrum times the loop's, weighted, in the loop's (reversed) order.
    for (size_t i = 0; i < loop.size; ++i) {
        const size_t k = fft.Reversed(static_cast<int>(i));
        const float w = weighted ? weight[k] : 1.0f;
        const float ar = a.re[k], ai = a.im[k];
        pr[i] = w * (ar * br[i] + ai * bi[i]);
        pi[i] = w * (ar * bi[i] - ai * br[i]);
    }
    fft.InverseOfReversed(pr, pi);
    const float scale = 1.0f / static_cast<float>(loop.size);
    // The match at each offset into the loop, both ears together.
    scores.resize(loop.period);
    double spread = 0;
    for (size_t k = 0; k < loop.period; ++k) {
        scores[k] = (pr[k] + pi[k]) * scale;
        spread += static_cast<double>(scores[k]) * scores[k];
    }
    rms = static_cast<float>(std::sqrt(spread / static_cast<double>(loop.period)));
}

void ElementClassifier::MatchAll(const std::vector<float>& left, const std::vector<float>& right) {
    for (auto& [n, at] : sizes) {
        if (at.members.empty()) continue;
        // Both ears in one transform, as left - i right: the left ear's spectrum is its even part,
        // the right ear's its odd part turned by i.
        auto& a = at.ears;
        std::fill(a.re.begin(), a.re.end(), 0.0f);
        std::fill(a.im.begin(), a.im.end(), 0.0f);
        for (size_t i = 0; i < static_cast<size_t>(window); ++i) {
            a.re[i] = left[i];
            a.im[i] = -right[i];
        }
        at.fft.Forward(a.re.data(), a.im.data());
        // The loops are listened for against the mix's spectrum of the last few seconds: where
        // the music is loud (its bass, say, under the earth loop's rumble) a match counts for
        // less, where it is quiet for more. Both ears' power, so the weights are even in
        // frequency.
        auto& average = at.mixPower;
        const bool first = average.empty();
        average.resize(n, 0.0f);
        for (size_t k = 0; k < n; ++k) {
            const size_t m = (n - k) % n;
            const float p = 0.5f * (a.re[k] * a.re[k] + a.im[k] * a.im[k] + a.re[m] * a.re[m] + a.im[m] * a.im[m]);
            average[k] = first ? p : average[k] + kMixPowerShare * (p - average[k]);
        }
        Whiten(average, at.weight, whitenSums);
        // A loop's match at the two ears together is its match with the ears' sum. The ears'
        // spectra, from the packed one: L = (A(k) + conj A(-k)) / 2, R = i (A(k) - conj A(-k)) / 2.
        // The right ear is brought into step by each ear delay in turn (a delay is a turn of each
        // bin's phase), then the sum is conjugated and weighted once, in reversed order, for every
        // loop of the size.
        const bool several = earDelays.size() > 1;
        for (size_t di = 0; di < earDelays.size(); ++di) {
            const bool inStep = earDelays[di] == 0.0f;
            const float* turnCos = at.turnCos[di].data();
            const float* turnSin = at.turnSin[di].data();
            for (size_t i = 0; i < n; ++i) {
                const size_t k = at.fft.Reversed(static_cast<int>(i));
                const size_t m = (n - k) % n;
                const float ar = a.re[k], ai = a.im[k], br = a.re[m], bi = a.im[m];
                float sr = 0.5f * (ar + br - ai - bi), si = 0.5f * (ai - bi + ar - br);
                if (!inStep) {
                    const float lr = 0.5f * (ar + br), li = 0.5f * (ai - bi);
                    const float rr = -0.5f * (ai + bi), ri = 0.5f * (ar - br);
                    const float c = turnCos[k], sn = turnSin[k];
                    sr = lr + rr * c - ri * sn;
                    si = li + rr * sn + ri * c;
                }
                at.sum.re[i] = at.weight[k] * sr;
                at.sum.im[i] = -at.weight[k] * si;
            }
            // The sum is real and so are the loops: two loops' matches come out of one inverse, the
            // first as its real part, the second as its imaginary part.
            const float scale = 1.0f / static_cast<float>(n);
            for (size_t pair = 0; pair < at.members.size(); pair += 2) {
                const size_t first = at.members[pair];
                const bool two = pair + 1 < at.members.size();
                const size_t second = two ? at.members[pair + 1] : first;
                const Split& b1 = loops[first].spectrum;
                const float* xr = at.sum.re.data();
                const float* xi = at.sum.im.data();
                float* pr = at.product.re.data();
                float* pi = at.product.im.data();
                if (two) {
                    const Split& b2 = loops[second].spectrum;
                    for (size_t i = 0; i < n; ++i) {
                        const float qr = b1.re[i] - b2.im[i], qi = b1.im[i] + b2.re[i];   // b1 + i b2
                        pr[i] = xr[i] * qr - xi[i] * qi;
                        pi[i] = xr[i] * qi + xi[i] * qr;
                    }
                } else {
                    for (size_t i = 0; i < n; ++i) {
                        pr[i] = xr[i] * b1.re[i] - xi[i] * b1.im[i];
                        pi[i] = xr[i] * b1.im[i] + xi[i] * b1.re[i];
                    }
                }
                at.fft.InverseOfReversed(pr, pi);
                for (int which = 0; which < (two ? 2 : 1); ++which) {
                    const size_t lo = which == 0 ? first : second;
                    const float* from = which == 0 ? pr : pi;
                    auto& out = scores[lo];
                    // With one delay the match is kept as it is; with several, each delay's match
                    // over its own spread, the best of them at each offset.
                    float* into = several ? delayScore.data() : out.data();
                    double spread = 0;
                    for (size_t k = 0; k < out.size(); ++k) {
                        into[k] = from[k] * scale;
                        spread += static_cast<double>(into[k]) * into[k];
                    }
                    const float rms = static_cast<float>(std::sqrt(spread / static_cast<double>(out.size())));
                    if (!several) {
                        spreads[lo] = rms;
                        continue;
                    }
                    spreads[lo] = 1.0f;
                    const float over = rms > 0 ? 1.0f / rms : 0.0f;
                    for (size_t k = 0; k < out.size(); ++k) {
                        const float v = into[k] * over;
                        if (di == 0 || v > out[k]) out[k] = v;
                    }
                }
            }
        }
    }
}

void ElementClassifier::SetEarDelays(std::vector<float> rightEarLags) {
    assert(rightEarLags.size() < 256 && "a few ear delays, one for each place a sound may come from");
    // The match buffers were made with the loops (Learn); the bins' turns are made here.
    earDelays = rightEarLags.empty() ? std::vector<float>{0.0f} : std::move(rightEarLags);
    for (auto& [n, at] : sizes) MakeTurns(n, at);
    widestShift = 0;
    for (float d : earDelays) widestShift = std::max(widestShift, static_cast<int>(std::lround(std::abs(d))));
}

const std::vector<ElementClassifier::Detection>& ElementClassifier::Hear(const std::vector<float>& left,
                                                                         const std::vector<float>& right,
                                                                         std::minstd_rand& guess) {
    heard.clear();
    heralds.clear();
    openings.clear();
    peaks.clear();
    kept.clear();
    if (loops.empty() || left.size() != static_cast<size_t>(window) || right.size() != left.size()) return heard;

    MatchAll(left, right);
    for (size_t li = 0; li < loops.size(); ++li) {
        const Loop& loop = loops[li];
        std::vector<float>& score = scores[li];
        const float rms = spreads[li];
        if (rms <= 0) continue;
        balances.clear();   // of the peaks of this loop kept so far
        float firstScore = 0;
        for (int n = 0; n < kMaxPerLoop * 4 && static_cast<int>(balances.size()) < kMaxPerLoop; ++n) {
            const auto best = std::max_element(score.begin(), score.end());
            const size_t lag = static_cast<size_t>(best - score.begin());
            // Read before the guard below clears the peak's neighbourhood (the peak with it).
            const float top = *best;
            Detection d;
            d.element = loop.element;
            d.loop = static_cast<int>(li);
            d.lag = lag;
            d.mark = loop.mark;
            // The loop's own energy over the stretch it matched turns the match into a gain.
            const float energy = static_cast<float>(
                std::max(1e-9, loop.energyBefore[lag + static_cast<size_t>(window)] - loop.energyBefore[lag]));
            if (top < loop.peakRatio * rms) break;
            if (!balances.empty() && top < kSecondPeakShare * firstScore) break;
            if (balances.empty()) firstScore = top;
            // The gains are the plain (unweighted) match at that point, worked out directly.
            // Each ear's gain is its plain (unweighted) match at that point, worked out directly. With
            // the ears in step at one delay, the right ear is read that far on; with several, the
            // sum of the ears is matched where neither need be quite in step, so each ear is read
            // where it matches best, no further off than the largest delay.
            const int recentFrom = window - window / kRecentShare;
            auto gain = [&](const std::vector<float>& ear, int shift, double& recentPart) {
                double at = 0;
                recentPart = 0;
                const int from = std::max(0, -shift);
                size_t p = (lag + static_cast<size_t>(from)) % loop.period;   // where in the loop, wrapping
                for (int i = from; i < window && i + shift < window; ++i) {
                    const double x = static_cast<double>(ear[static_cast<size_t>(i + shift)]) * loop.samples[p];
                    if (++p == loop.period) p = 0;
                    at += x;
                    if (i >= recentFrom) recentPart += x;
                }
                return at;
            };
            double atLeft = 0, atRight = 0, recentLeft = 0, recentRight = 0;
            if (earDelays.size() == 1) {
                atLeft = gain(left, 0, recentLeft);
                atRight = gain(right, static_cast<int>(std::lround(earDelays[0])), recentRight);
            } else {
                atLeft = atRight = -1e30;
                for (int shift = -widestShift; shift <= widestShift; ++shift) {
                    double r = 0;
                    const double l = gain(left, shift, r);
                    if (l > atLeft) {
                        atLeft = l;
                        recentLeft = r;
                    }
                    const double g = gain(right, shift, r);
                    if (g > atRight) {
                        atRight = g;
                        recentRight = r;
                    }
                }
            }
            const double recent = recentLeft + recentRight;
            d.left = std::max(0.0f, static_cast<float>(atLeft) / energy);
            d.right = std::max(0.0f, static_cast<float>(atRight) / energy);
            // A loop that has stopped (its enemy died) still fills most of the window for a while:
            // it is heard only while the window's newest part holds it too.
            const double recentEnergy = loop.energyBefore[lag + static_cast<size_t>(window)] -
                                        loop.energyBefore[lag + static_cast<size_t>(recentFrom)];
            const bool stopped = recentEnergy > kQuietShare * energy / kRecentShare &&
                                 recent / recentEnergy < kStillPlaying * (d.left + d.right);
            for (int g = -kPeakGuard; g <= kPeakGuard; ++g) {
                const long period = static_cast<long>(loop.period);
                score[static_cast<size_t>(((static_cast<long>(lag) + g) % period + period) % period)] = 0;
            }
            // A loop with a steady pitch matches itself again a pitch period on: a second peak
            // heard the same way at the ears is the same enemy.
            const float balance = LaneEstimator().FromPowers(d.left * d.left, d.right * d.right).balance;
            if (stopped) continue;
            if (std::any_of(balances.begin(), balances.end(), [&](float b) { return std::abs(b - balance) < 0.3f; })) continue;
            balances.push_back(balance);
            peaks.push_back({lag, d, top / (loop.peakRatio * rms), balance});
        }
    }

    // One sound at one place, claimed by several loops, is one enemy: the loop it matches best
    // (the furthest past that loop's own threshold) has it. Loops that are alike match it equally,
    // and then the claim kept is a guess (the claims are shuffled before the stable sort).
    std::shuffle(peaks.begin(), peaks.end(), guess);
    StableSort(peaks, [](const Peak& a, const Peak& b) { return a.strength > b.strength + 0.05f * b.strength; });
    for (const auto& p : peaks) {
        // Unlike sounds in one place, both heard well, are two enemies (a fire and an earth
        // elemental may share a lane).
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const Peak* k) {
            if (k->d.loop == p.d.loop || std::abs(k->balance - p.balance) >= 0.3f) return false;
            // Sounds of different lane marks are on different lanes, wherever the ears place them;
            // but a marked loop matches the plain one (and the other lane's) a little, as it matches
            // the other elements: a far weaker claim beside a stronger one is that, not an enemy.
            if (k->d.mark != p.d.mark) return k->strength >= kCrossLead * p.strength;
            const bool alike = Likeness(k->d.loop, p.d.loop) >= kAlike;
            // A one-shot heard clearly better than a loop in its place is what the loop matched
            // there (a herald or the bot's own cast in the centre passes for a loop of the middle
            // lane); a loop heard about as well is an enemy beside it (the earth loop's rumble
            // is heard only faintly, and a one-shot just ahead of it must not hide it).
            const Loop& other = loops[static_cast<size_t>(k->d.loop)];
            if (!other.enemy) return k->strength >= kOneShotLead * p.strength;
            // Two loops of one element in one place (an elemental's and a tank's share much of
            // their sound) are one enemy: two would send two spells where one is needed.
            if (loops[static_cast<size_t>(p.d.loop)].enemy && k->d.element == p.d.element) return true;
            // An enemy's loop matches the other loops a little too: a far weaker claim in its place
            // is that, not a second enemy.
            return alike || k->strength >= kCrossLead * p.strength;
        });
        if (taken) continue;
        kept.push_back(&p);
        const Loop& loop = loops[static_cast<size_t>(p.d.loop)];
        if (loop.enemy) heard.push_back(p.d);
        if (loop.announces) heralds.push_back(*loop.announces);
        if (loop.opens) openings.push_back(p.d);
    }
    StableSort(heard, [](const Detection& a, const Detection& b) {
        return a.left + a.right > b.left + b.right;
    });
    return heard;
}

} // namespace earshot
