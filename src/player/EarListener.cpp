#include "player/EarListener.h"

#include <algorithm>
#include <utility>

namespace earshot {

namespace {
// Hearing frames a loop's point may be off between two listens and still be the same enemy (the
// peak of a noisy loop is a few frames wide).
constexpr int64_t kLagTolerance = 12;

// Small seeds one apart are spread over the generator's states first: seeded with them directly, a
// linear congruential generator's first draws are multiples of one another, and runs of neighbouring
// seeds would guess alike.
std::minstd_rand GuessGenerator(std::uint32_t seed) {
    std::seed_seq spread{seed, EarListener::kDefaultGuessSeed};
    return std::minstd_rand(spread);
}
} // namespace

EarListener::EarListener(Settings s, ElementClassifier c, int mixRate)
    : settings(s), classifier(std::move(c)), lanes(s.sideBalance), features(mixRate), guess(GuessGenerator(s.guessSeed)) {
    for (const auto& b : settings.lanesByLoop) lanesByLoop.emplace_back(b);
}

void EarListener::OnMixedFrames(const float* interleaved, int64_t frames) { features.Push(interleaved, frames); }

bool EarListener::SameSound(const Heard& before, const Heard& now, int64_t advance) const {
    // Two loops alike are one sound at one point: the lag is compared on the loop heard now.
    const int64_t period = static_cast<int64_t>(classifier.Period(now.loop));
    int64_t off = (static_cast<int64_t>(now.lag) - static_cast<int64_t>(before.lag) - advance) % period;
    if (off < 0) off += period;
    return std::min(off, period - off) <= kLagTolerance;
}

const std::vector<EarListener::Heard>& EarListener::Listen() {
    const double now = features.SecondsHeard();
    opened.clear();
    // The ears need a full window before their first listen; after that, one listen per period
    // however often they are asked (a frame is far shorter than the period).
    const double windowSeconds = static_cast<double>(EarFeatures::kWindow) / features.HearingRate();
    if (now >= windowSeconds && now - lastListen >= settings.listenEverySeconds) {
        lastListen = now;
        const int64_t frame = features.HearingFramesHeard();
        const int64_t advance = frame - lastListenFrame;
        lastListenFrame = frame;
        features.Latest(left, right);
        Moment moment{now, {}, {}};
        std::vector<Heard> heard;
        for (const auto& d : classifier.Hear(left, right, guess)) {
            const size_t loop = static_cast<size_t>(d.loop);
            const LaneEstimator& heardBy = loop < lanesByLoop.size() ? lanesByLoop[loop] : lanes;
            auto where = heardBy.FromPowers(d.left * d.left, d.right * d.right);
            // A marked loop says its lane itself; the ears' balance places only the plain ones.
            if (d.mark) where = {*d.mark, where.balance, 1.0f};
            heard.push_back({d.element, where.lane, d.left + d.right, where.balance, where.confidence, d.loop, d.lag});
        }
        // An opening is a long sound (a shield breaking, a cry): like a loop it must be heard on in
        // two listens running, as far on as the time between them, before it counts.
        std::vector<Heard> openings;
        for (const auto& d : classifier.OpeningsHeard()) {
            Heard o{d.element, lanes.FromPowers(d.left * d.left, d.right * d.right).lane, d.left + d.right, 0, 0, d.loop, d.lag};
            if (std::any_of(lastOpenings.begin(), lastOpenings.end(), [&](const Heard& before) {
                    return before.loop == o.loop && before.lane == o.lane && SameSound(before, o, advance);
                }) &&
                std::find(moment.openings.begin(), moment.openings.end(), o.lane) == moment.openings.end()) {
                moment.openings.push_back(o.lane);
            }
            openings.push_back(o);
        }
        lastOpenings = std::move(openings);
        for (Element e : classifier.HeraldsHeard()) {
            const int i = ElementClassifier::IndexOf(e);
            if (i >= 0) expectedUntil[static_cast<size_t>(i)] = now + settings.heraldSeconds;
        }
        for (auto& h : heard) {
            for (const Heard& before : lastHeard) {
                if (before.element != h.element || before.lane != h.lane) continue;
                if (SameSound(before, h, advance)) h.listens = std::max(h.listens, before.listens + 1);
            }
            // An enemy a herald has just announced is the sound the ears wait for: two listens are enough.
            const int i = ElementClassifier::IndexOf(h.element);
            const bool expected = i >= 0 && now <= expectedUntil[static_cast<size_t>(i)];
            if (h.listens >= (expected ? 2 : std::max(2, settings.listensAlike))) moment.heard.push_back(h);
        }
        lastHeard = std::move(heard);
        pending.push_back(std::move(moment));
    }
    while (!pending.empty() && pending.front().seconds <= now - settings.reactionSeconds) {
        known = std::move(pending.front().heard);
        for (Lane lane : pending.front().openings) {
            if (std::find(opened.begin(), opened.end(), lane) == opened.end()) opened.push_back(lane);
        }
        pending.pop_front();
    }
    return known;
}

} // namespace earshot
