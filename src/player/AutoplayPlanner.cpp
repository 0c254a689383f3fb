#include "player/AutoplayPlanner.h"

#include <algorithm>

#include "player/SwipeMap.h"

namespace earshot {

namespace {

bool WeakTo(const std::vector<Element>& weaknesses, Element e) {
    return std::find(weaknesses.begin(), weaknesses.end(), e) != weaknesses.end();
}

bool Allowed(Element set, Element e) { return HasFlag(set, e); }

// The element to choose against a target: the first of its weaknesses that may be chosen and has a
// direction in the spell order (the super spell is never chosen by a swipe).
bool PickElement(const AutoplayView& view, const AutoplayTarget& target, Element& out) {
    for (Element w : target.weaknesses) {
        if (w == Element::Elementless || !Allowed(view.allowed, w)) continue;
        if (std::find(view.spellOrder.begin(), view.spellOrder.end(), w) == view.spellOrder.end()) continue;
        out = w;
        return true;
    }
    return false;
}

} // namespace

SwipeDirection AutoplayPlanner::CastSwipe(Lane lane) { return SwipeMap::CastingSwipe(lane); }

SwipeDirection AutoplayPlanner::ChooseSwipe(const std::array<Element, 4>& order, Element element) {
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == element) return SwipeMap::ChoosingSwipe(i);
    }
    return SwipeDirection::None;
}

std::vector<AutoplayTarget> AutoplayPlanner::Targets(const AutoplayView& view) {
    std::vector<AutoplayTarget> targets;
    for (Lane lane : {Lane::Left, Lane::Middle, Lane::Right}) {
        float friendAt = 2;   // beyond the lane's far end: no friend
        for (auto& e : view.enemies) {
            if (e.lane == lane && e.lives > 0 && e.friendly) friendAt = std::min(friendAt, e.distance);
        }
        std::vector<const AutoplayEnemy*> enemies;
        for (auto& e : view.enemies) {
            if (e.lane == lane && e.lives > 0 && !e.friendly && e.strikable && e.distance < friendAt) enemies.push_back(&e);
        }
        if (enemies.empty()) continue;
        std::stable_sort(enemies.begin(), enemies.end(),
                         [](auto* a, auto* b) { return a->distance < b->distance; });
        std::vector<int> remaining;
        for (auto* e : enemies) {
            remaining.push_back(e->hitsBeforeSwitch > 0 ? std::min(e->lives, e->hitsBeforeSwitch) : e->lives);
        }

        std::vector<const AutoplaySpell*> spells;
        for (auto& s : view.spells) {
            if (s.lane == lane) spells.push_back(&s);
        }
        // The spell furthest out arrives first.
        std::stable_sort(spells.begin(), spells.end(), [](auto* a, auto* b) { return a->distance > b->distance; });
        for (auto* s : spells) {
            for (size_t i = 0; i < enemies.size(); ++i) {
                if (remaining[i] <= 0 || enemies[i]->distance < s->distance) continue;
                if (WeakTo(enemies[i]->weaknesses, s->element)) remaining[i] -= std::max(1, s->damage);
                break;  // struck: a wrong element is spent without damage
            }
        }
        for (size_t i = 0; i < enemies.size(); ++i) {
            if (remaining[i] > 0) {
                targets.push_back({lane, enemies[i]->secondsToArrive, enemies[i]->weaknesses});
                break;
            }
        }
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](const AutoplayTarget& a, const AutoplayTarget& b) { return a.secondsToArrive < b.secondsToArrive; });
    return targets;
}

AutoplayMove AutoplayPlanner::Decide(const AutoplayView& view, double leadSeconds) {
    const auto targets = Targets(view);
    const bool cooled = view.secondsSinceCast + leadSeconds >= view.castCooldown + TIMING_MARGIN;

    if (view.superModeOn) {
        for (auto& t : targets) {
            if (!WeakTo(t.weaknesses, Element::Elementless)) continue;
            return cooled ? AutoplayMove::Swipe(CastSwipe(t.lane)) : AutoplayMove::Wait();
        }
        return AutoplayMove::Wait();
    }

    if (view.superReady) {
        for (auto& t : targets) {
            if (WeakTo(t.weaknesses, Element::Elementless)) return AutoplayMove::Hold();
        }
    }

    if (!view.choosing) {
        // A spell about to cancel itself would be gone before the swipe lands, and the swipe
        // would choose an element instead: wait for the cancel, then choose afresh.
        if (view.secondsUntilCancel < leadSeconds + TIMING_MARGIN) return AutoplayMove::Wait();
        // Keep the chosen spell for a lane it fits; if none fits any more, let it cancel itself
        // rather than waste it into an empty lane.
        for (auto& t : targets) {
            if (!WeakTo(t.weaknesses, view.chosen)) continue;
            return cooled ? AutoplayMove::Swipe(CastSwipe(t.lane)) : AutoplayMove::Wait();
        }
        if (view.throwAwayUnfit && !targets.empty() && cooled) {
            for (Lane lane : {Lane::Middle, Lane::Left, Lane::Right}) {
                const bool empty = std::none_of(view.enemies.begin(), view.enemies.end(),
                                                [&](const AutoplayEnemy& e) { return e.lane == lane && e.lives > 0; });
                if (empty) return AutoplayMove::Swipe(CastSwipe(lane));
            }
        }
        return AutoplayMove::Wait();
    }

    for (auto& t : targets) {
        Element e{};
        if (PickElement(view, t, e)) return AutoplayMove::Swipe(ChooseSwipe(view.spellOrder, e));
    }
    return AutoplayMove::Wait();
}

} // namespace earshot
