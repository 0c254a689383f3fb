#pragma once
// The ear-only bot's listening: it is handed the mix as it leaves the mixer (a MixTap), keeps the
// latest stretch of each ear (EarFeatures), picks the enemies' loops out of it (ElementClassifier)
// and places each on a lane from the difference of its loudness at the two ears (LaneEstimator), or,
// for a loop that carries a side lane's mark, on the lane its mark names.
// What it reports is what it heard a reaction time ago, as a person's answer lags what reaches
// their ears. It knows nothing of the game's state.
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "core/Element.h"
#include "core/Lane.h"
#include "engine/audio/MixTap.h"
#include "player/EarFeatures.h"
#include "player/ElementClassifier.h"
#include "player/LaneEstimator.h"

namespace earshot {

class EarListener : public engine::MixTap {
public:
    // What the guesses are seeded with when the run has no seed of its own.
    static constexpr std::uint32_t kDefaultGuessSeed = 20260101u;

    struct Settings {
        float reactionSeconds = 0.3f;   // from a sound reaching the ears to the bot knowing it
        float listenEverySeconds = 0.25f; // how often the ears pick the loops out of the mix
        float sideBalance = 1.0f;       // where the side lanes sound (LaneEstimator)
        // Where each learnt loop's lanes are heard, by loop, when that is not the stereo field's
        // (through headphones, see HeadphoneLanes). A loop beyond the list is heard by sideBalance.
        std::vector<LaneEstimator::Balances> lanesByLoop;
        // How many listens in a row must hear a sound alike (the same element on the same lane, as
        // far on in its loop as the time between them) before it counts as an enemy. A held note
        // of the music can pass for a moment of a loop over two listens; seldom over more.
        int listensAlike = 2;
        // After a herald is heard, how long an enemy of its element is awaited (heard after
        // two listens alike, however many listensAlike asks): the herald lasts about a second, and
        // the enemy comes as it ends.
        float heraldSeconds = 1.5f;
        // Seeds the guesses between sounds that are alike (ElementClassifier::Hear). A seeded run
        // hands in its own seed, so each seed guesses afresh and the same seed the same way.
        std::uint32_t guessSeed = kDefaultGuessSeed;
    };

    struct Heard {
        Element element = Element::Fire;
        Lane lane = Lane::Middle;
        float loudness = 0;     // both ears' amplitudes together, a share of the loop at full volume
        float balance = 0;
        float confidence = 0;   // of the lane
        int loop = 0;           // the learnt loop it matched, and where in it the ears were
        size_t lag = 0;
        int listens = 1;        // listens in a row that heard it alike
    };

    // The classifier must have learnt its loops with EarFeatures::kWindow as the window.
    EarListener(Settings settings, ElementClassifier classifier, int mixRate);

    void OnMixedFrames(const float* interleaved, int64_t frames) override;

    // Listens to what has arrived since the last call and returns what the bot knows now: the
    // enemies heard a reaction time ago, loudest first. An enemy's loop lasts and runs on with
    // time, so only what several listens in a row heard alike counts (Settings::listensAlike): the
    // same element on the same lane, each time as far on in its loop as the time between them.
    // Music and voices that pass for a loop for a moment match it at some other point each time,
    // and do not count.
    const std::vector<Heard>& Listen();
    const std::vector<Heard>& Known() const { return known; }
    // The lanes where the last Listen call came to know of an opening (a boss that can be struck
    // now), each once, a reaction time after it sounded.
    const std::vector<Lane>& OpeningsKnown() const { return opened; }
    double SecondsHeard() const { return features.SecondsHeard(); }
    const ElementClassifier& Classifier() const { return classifier; }

private:
    struct Moment {
        double seconds = 0;
        std::vector<Heard> heard;
        std::vector<Lane> openings;
    };

    // Whether a sound heard now is the one heard the listen before, `advance` hearing frames on.
    bool SameSound(const Heard& before, const Heard& now, int64_t advance) const;

    Settings settings;
    ElementClassifier classifier;
    LaneEstimator lanes;
    std::vector<LaneEstimator> lanesByLoop;   // from Settings::lanesByLoop
    EarFeatures features;
    double lastListen = -1e9;
    int64_t lastListenFrame = 0;   // hearing frames at the last listen
    std::deque<Moment> pending;   // heard, not yet known (younger than the reaction time)
    std::vector<Heard> known;
    std::vector<Lane> opened;
    std::vector<Heard> lastHeard;   // the listen before, for telling a sound that lasts from a flicker
    std::vector<Heard> lastOpenings;   // the openings the listen before heard, likewise
    std::vector<float> left, right;
    std::minstd_rand guess;
    std::array<double, 4> expectedUntil{-1e9, -1e9, -1e9, -1e9};   // by ElementClassifier::kElements
};

} // namespace earshot
