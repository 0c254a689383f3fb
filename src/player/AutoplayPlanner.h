#pragma once
// The autoplay bot's mind: from what a player can know (the enemies it hears, with their lane,
// distance and weakness, its own spells in flight, the spell order it learnt, the spell it has
// chosen and the time since its last cast) it decides the next gesture. It knows nothing of the
// scene; the Autoplay component gathers the view each frame and plays the gesture as a finger.
//
// How it thinks: a spell flies out from the player and strikes the nearest enemy of its lane, so
// per lane the enemies are taken nearest first and the spells already in flight are handed out to
// them in that order (a spell of a wrong element is used up without damage). The nearest enemy
// that the flying spells do not already finish off is that lane's target; of the lanes with a
// target, the one whose enemy reaches the player first is served first. The friend is never a
// target, and nothing behind it in its lane is either (a spell would strike the friend first); a
// boss is a target only while it can be struck, so the bot waits out its spellcasting. A trickster
// counts as served once the spells in flight make it jump; it is answered again in its new lane.
#include <array>
#include <vector>

#include "core/Element.h"
#include "core/Lane.h"
#include "core/SwipeDirection.h"

namespace earshot {

struct AutoplayEnemy {
    Lane lane = Lane::Middle;
    float distance = 1;          // fraction of the lane from the player's end (0) to the spawn point (1)
    float secondsToArrive = 0;   // until it stands at the player (large when it does not move)
    int lives = 1;
    std::vector<Element> weaknesses;
    bool friendly = false;       // the tea-bringing friend: never struck, and it shields what is behind it
    bool strikable = true;       // false while a boss's shield is up (spells pass through it)
    // A trickster leaves its lane after this many more good hits (0: it never leaves), so spells
    // beyond those would fly on into whatever stands behind it, or into nothing.
    int hitsBeforeSwitch = 0;
};

struct AutoplaySpell {
    Lane lane = Lane::Middle;
    Element element = Element::Fire;
    float distance = 0;          // how far out it has flown, same measure as the enemies
    int damage = 1;
};

struct AutoplayView {
    std::vector<AutoplayEnemy> enemies;   // live enemies only (dying ones are out of play)
    std::vector<AutoplaySpell> spells;    // own spells still flying and able to strike
    std::array<Element, 4> spellOrder{Element::Fire, Element::Water, Element::Lightning, Element::Earth};
    Element allowed = Element::Earth | Element::Fire | Element::Lightning | Element::Water;
    bool choosing = true;                 // no spell is chosen
    Element chosen = Element::Fire;       // the chosen spell, when not choosing
    bool superModeOn = false;
    bool superReady = false;              // the gauge is charged and can be used now
    double secondsSinceCast = 1e9;        // game seconds since the last cast
    double castCooldown = 0.5;            // a cast sooner than this after the last one is lost
    double secondsUntilCancel = 1e9;      // until the chosen spell cancels itself, unused
    // A chosen spell that fits no enemy is let go into an empty lane (a miss) when an enemy it does
    // not fit waits, instead of being held until it cancels itself: the ear-only bot, which can
    // choose for an enemy that is gone by the time it casts, would otherwise stand idle for seconds.
    bool throwAwayUnfit = false;
};

enum class AutoplayMoveKind { Wait, Swipe, Hold };

struct AutoplayMove {
    AutoplayMoveKind kind = AutoplayMoveKind::Wait;
    SwipeDirection direction = SwipeDirection::None;

    static AutoplayMove Wait() { return {}; }
    static AutoplayMove Swipe(SwipeDirection d) { return {AutoplayMoveKind::Swipe, d}; }
    static AutoplayMove Hold() { return {AutoplayMoveKind::Hold, SwipeDirection::None}; }
    bool operator==(const AutoplayMove&) const = default;
};

struct AutoplayTarget {
    Lane lane = Lane::Middle;
    float secondsToArrive = 0;
    std::vector<Element> weaknesses;
};

class AutoplayPlanner {
public:
    // Frame times are rounded: a swipe planned to lift just at the end of the cool-down (or just
    // before the chosen spell cancels itself) may land a frame on the wrong side. This much room
    // is kept on both.
    static constexpr double TIMING_MARGIN = 0.02;

    // The gesture to start now. `leadSeconds` is how long the gesture takes from touch-down to
    // lift, so a cast swipe is begun early enough to land just after the cool-down.
    static AutoplayMove Decide(const AutoplayView& view, double leadSeconds = 0);

    // Per lane, the nearest enemy that the spells in flight leave alive, most urgent first.
    static std::vector<AutoplayTarget> Targets(const AutoplayView& view);

    // The swipe that casts into a lane, and the one that chooses an element with this order.
    static SwipeDirection CastSwipe(Lane lane);
    static SwipeDirection ChooseSwipe(const std::array<Element, 4>& order, Element element);
};

} // namespace earshot
