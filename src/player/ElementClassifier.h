#pragma once
// Tells which enemies an ear-only player hears, by element, from the loops the enemies carry. It
// learns each loop from its clip (brought down like the ears' input) and listens for it the way a
// person picks a known sound out of a noisy room: the latest stretch the two ears heard is matched
// against the loop at every offset (a cross-correlation, done with FFTs). An enemy playing that
// loop shows as a sharp peak at the offset its loop has reached, far above the rest (music,
// ambience, voices and feedback do not match the loop); the peak's height in each ear is how loud
// the loop arrives there, which the LaneEstimator turns into a lane.
//
// A lane mark (see LaneLoops) makes a side lane's loop a sound of its own: learnt from its marked
// clip with the lane it marks, it tells the lane where the ears cannot (mono sound, one ear), and
// sounds with different marks are never one sound at one place.
//
// Two loops that sound the same give the same peak: one sound can be only one enemy, so the
// classifier keeps one of the claims at random, and the bot guesses, as a person would.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "core/Element.h"
#include "core/Lane.h"
#include "engine/audio/Fft.h"
#include "player/LaneEstimator.h"

namespace earshot {

class ElementClassifier {
public:
    static constexpr int kMaxPerLoop = 3;       // enemies of one kind heard at once, at most
    // A peak this many times the match's spread over all offsets is a sound: what does not match
    // the loop spreads evenly over the offsets, a loop that is there piles up at one.
    static constexpr float kPeakRatio = 7.0f;
    // A loop with a steady buzz matches itself again every period of the buzz, so it stands out
    // less; its threshold is lowered to half its own clean height, but never below this, where the
    // music starts to pass for it.
    static constexpr float kLowestPeakRatio = 5.5f;

    // The four elements that enemies carry, and a place for each in tables kept by element.
    static constexpr std::array<Element, 4> kElements{Element::Fire, Element::Water, Element::Lightning,
                                                      Element::Earth};
    static int IndexOf(Element element) {
        for (size_t i = 0; i < kElements.size(); ++i) {
            if (kElements[i] == element) return static_cast<int>(i);
        }
        return -1;
    }

    struct Detection {
        Element element = Element::Fire;
        float left = 0;    // amplitude at each ear, as a share of the loop at full volume
        float right = 0;
        int loop = 0;      // which learnt loop, in the order learnt
        size_t lag = 0;    // where in that loop the window starts, in hearing frames
        std::optional<Lane> mark;   // the lane its loop's mark names, if it is a marked loop
    };

    // An enemy's loop (already brought down to the hearing rate, see EarFeatures::DecimateLoop).
    // `window` is how many frames each Hear call will be given.
    // `mark`: the side lane whose marked clip this is (none for the plain loop).
    // `standOut`: how much further past its threshold than a common loop's this one must stand out
    // (a rarer sound, which the music and the voices must not pass for).
    void LearnLoop(Element element, std::vector<float> hearingLoop, int window, std::optional<Lane> mark = std::nullopt,
                   float standOut = 1.0f);
    // A sound heard once that no enemy carries (a herald, a hit, a death), brought down the same
    // way. It is never reported; where it is what the ears hear best, the loops that it happens to
    // resemble (a spawn's low whump is very like the earth loop's rumble) are not heard there.
    // A herald (`announces`: the element of the enemy it brings) is heard as one too, and then an
    // enemy of that element may follow at once: a herald does not hide its own element's loop.
    void LearnOneShot(std::vector<float> hearingClip, int window, std::optional<Element> announces = std::nullopt,
                      std::optional<Lane> mark = std::nullopt);
    // A one-shot that says a foe can be struck now where it sounds (a boss's shield breaking, its
    // cry): heard, it is reported with where it was heard (OpeningsHeard), never as an enemy.
    void LearnOpening(std::vector<float> hearingClip, int window);
    // How much later than the left ear the right ear hears each place a sound may come from, in
    // hearing frames (through headphones the head delays the far ear: a side lane's sound reaches
    // it a few frames late, and the two ears summed as they are would blur its loop). The loops are
    // listened for in the ears' sum with the right ear brought into step at each of these, and a
    // sound's gain at the right ear is read where it is in step. None (or one of 0): the ears in step.
    void SetEarDelays(std::vector<float> rightEarLags);
    bool Ready() const { return std::any_of(loops.begin(), loops.end(), [](const Loop& l) { return l.enemy; }); }
    size_t LoopCount() const { return loops.size(); }
    // A learnt loop's length in hearing frames (a one-shot's with its trailing silence).
    size_t Period(int loop) const { return loops[static_cast<size_t>(loop)].period; }

    // The enemies heard in the ears' latest window (both the same length as learnt), loudest first.
    // It keeps a slow average of the mix's spectrum from call to call (see Whiten), so successive
    // calls should be successive windows of one mix. Once the sounds are learnt it works in buffers
    // of its own, made while learning: a call allocates nothing. The answer lasts until the next call.
    const std::vector<Detection>& Hear(const std::vector<float>& left, const std::vector<float>& right,
                                std::minstd_rand& guess);
    // The elements announced by the heralds heard in the last Hear call.
    const std::vector<Element>& HeraldsHeard() const { return heralds; }
    // The openings heard in the last Hear call, with their gains at the two ears.
    const std::vector<Detection>& OpeningsHeard() const { return openings; }
    // How alike two learnt sounds are: the best match of a stretch of one anywhere in the other,
    // 1 for the same sound, near 0 for unrelated ones.
    float Likeness(int a, int b) const { return likeness[static_cast<size_t>(a)][static_cast<size_t>(b)]; }

private:
    // A spectrum, or a signal about to become one, on split arrays as the engine's transform wants them.
    struct Split {
        std::vector<float> re, im;
        void Assign(size_t n) {
            re.assign(n, 0.0f);
            im.assign(n, 0.0f);
        }
    };
    struct Loop;
    void Learn(Loop loop, const std::vector<float>& samples, size_t aloneFrom, float standOut = 1.0f);
    // The transform and the buffers of one FFT size, made when the first sound of that size is learnt.
    struct BySize {
        explicit BySize(size_t n) : fft(static_cast<int>(n)) {
            ears.Assign(n);
            sum.Assign(n);
            product.Assign(n);
        }
        engine::Fft fft;
        Split ears;                     // the latest window as left - i right, transformed
        // Both ears' sum, weighted and conjugated, in the transform's bit-reversed order: what
        // each loop's spectrum is multiplied with.
        Split sum;
        Split product;                  // a match's working space
        // The mix's spectrum, averaged over the calls: what the loops are heard against.
        std::vector<float> mixPower;
        std::vector<float> weight;
        std::vector<size_t> members;    // the loops of this size, in the order learnt
        // By ear delay, each bin's turn that brings the right ear into step (cosines and sines, in
        // natural order): made when the delays are set or the size first learnt, never while listening.
        std::vector<std::vector<float>> turnCos, turnSin;
    };
    // Every loop's match against the window, into `scores` and `spreads`.
    void MatchAll(const std::vector<float>& left, const std::vector<float>& right);
    BySize& Size(size_t n);
    // The turns of one size's bins for each ear delay (BySize::turnCos, turnSin).
    void MakeTurns(size_t n, BySize& at) const;
    // The real signal `samples` (zero-padded to the size) transformed into `out`.
    void Transform(const std::vector<float>& samples, Split& out);
    // The best match of a loop against a window (left - i right already transformed, in natural
    // order), as scores by offset, both ears together. `weight`, by frequency bin, turns down where
    // the mix is loud (empty: no weighting).
    static void Match(const Loop& loop, const engine::Fft& fft, const Split& ears, const std::vector<float>& weight,
                      Split& product, std::vector<float>& score, float& rms);
    // The weights that flatten a spectrum of `power` by bin (even in frequency, so the two ears
    // packed in one transform stay apart), nothing above the ears' cut-off.
    static void Whiten(const std::vector<float>& power, std::vector<float>& weight, std::vector<double>& sums);
    // The best normalised match of `stretch` (a window's worth) anywhere in a learnt loop.
    float BestLikeness(const Loop& loop, const std::vector<float>& stretch);
    struct Loop {
        Element element = Element::Fire;
        size_t period = 0;                           // the loop's length in hearing frames
        size_t size = 0;                             // the FFT's size
        Split spectrum;                              // of the loop, extended by one window, bit-reversed
        std::vector<float> samples;                  // one period, for the gains at a peak
        std::vector<float> stretch;                  // a window from its middle, for telling sounds alike
        std::vector<double> energyBefore;            // the loop's energy before each frame (one window past a period)
        float peakRatio = kPeakRatio;                // what this loop needs to stand out (see LearnLoop)
        bool enemy = true;                           // false for a one-shot (LearnOneShot)
        std::optional<Element> announces;            // a herald's enemy element
        bool opens = false;                          // an opening (LearnOpening)
        std::optional<Lane> mark;                    // the side lane a marked clip belongs to
    };
    // A peak of one loop's match, on its way to being an enemy.
    struct Peak {
        size_t lag;
        Detection d;
        float strength;   // how far past its loop's threshold
        float balance;
    };
    std::vector<Loop> loops;
    std::vector<std::vector<float>> likeness;   // by pair of loops
    std::vector<Element> heralds;
    std::vector<Detection> openings;
    int window = 0;
    std::map<size_t, BySize> sizes;
    // Hear's working space, kept from call to call so that it allocates nothing.
    std::vector<float> score;                  // a learning match's
    std::vector<std::vector<float>> scores;    // each loop's match in the latest window, by offset
    std::vector<float> spreads;                // and its root mean square over the offsets
    std::vector<float> earDelays{0.0f};        // see SetEarDelays
    int widestShift = 0;                       // the largest delay, in whole frames
    std::vector<float> delayScore;             // with several delays, the match at one of them
    std::vector<double> whitenSums;
    std::vector<float> balances;
    std::vector<Peak> peaks;
    std::vector<const Peak*> kept;
    std::vector<Detection> heard;
};

} // namespace earshot
