/*
 * Runs a boss fight as two coroutines that hand over to each other. SpellcastPhase keeps the
 * trigger volume off and casts a set number of patterns, moving the boss to another lane before
 * each; VulnerablePhase then turns the trigger on for a limited time. A good hit cuts that time
 * short and a timeout lets it run out, and both lead back to SpellcastPhase unless the hit was
 * fatal. Hits are counted in HandleGoodHit, but the fight moves to its next phase only when
 * SpellcastPhase starts again.
 */
#include "enemies/Boss.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/CosmeticRandom.h"
#include "core/ElementHelper.h"
#include "core/GameTrace.h"
#include "enemies/Elemental.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/scene/TriggerVolume.h"
#include "player/Commentator.h"

namespace earshot {
namespace {
template <class T> const T& Draw(const std::vector<T>& items) {
    return items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}
// A cosmetic draw: which of a set of cries or lines is heard.
template <class T> const T& DrawCosmetic(CosmeticDraw kind, const std::vector<T>& items) {
    // The list must not be empty, since index 0 would already be out of bounds. PlayOnBoss and
    // VulnerablePhase check before drawing, and Start asserts it for the damage cries.
    return items[static_cast<size_t>(CosmeticRandom::For(kind).Range(0, static_cast<int>(items.size())))];
}

struct PhasePattern {
    enum class Kind { SingleElement, RandomSpell, DoubleSpell, MultiSpell, AllElements, TankSpell } kind;
    // Seconds from the pattern's first cast to the next pattern; casts that follow within a
    // pattern have to fit inside it.
    float cooldown;
};

// By phase index: the normal boss's column and the special boss's.
constexpr PhasePattern kNormal[Boss::PATTERN_COUNT] = {
    {PhasePattern::Kind::SingleElement, 3.5f}, {PhasePattern::Kind::RandomSpell, 3.2f},
    {PhasePattern::Kind::DoubleSpell, 4.0f},   {PhasePattern::Kind::RandomSpell, 2.9f},
    {PhasePattern::Kind::MultiSpell, 6.2f},    {PhasePattern::Kind::RandomSpell, 2.4f}};
constexpr PhasePattern kSpecial[Boss::PATTERN_COUNT] = {
    {PhasePattern::Kind::TankSpell, 6.0f},   {PhasePattern::Kind::DoubleSpell, 4.0f},
    {PhasePattern::Kind::AllElements, 8.5f}, {PhasePattern::Kind::RandomSpell, 2.6f},
    {PhasePattern::Kind::MultiSpell, 6.0f},  {PhasePattern::Kind::RandomSpell, 2.3f}};
constexpr int MULTI_SPELL_COUNT = 3;
constexpr float MULTI_SPELL_SHARE = 0.75f;   // of the cool-down, spread over the casts
} // namespace

void Boss::SetSpells(Spell f, Spell w, Spell l, Spell e) {
    settings.fire = std::move(f);
    settings.water = std::move(w);
    settings.lightning = std::move(l);
    settings.earth = std::move(e);
}

const Boss::Spell& Boss::SpellOf(Element element) const {
    switch (element) {
    case Element::Water: return settings.water;
    case Element::Lightning: return settings.lightning;
    case Element::Earth: return settings.earth;
    default: break;
    }
    return settings.fire;
}

// The division rounds down and the last phase takes the remainder: 7 lives in 3 phases need 2 hits
// per change, which leaves 3 lives for the last phase if a hit costs one life. Capping phases at
// the lives keeps the quotient at 1 or more.
void Boss::Start() {
    enemy = GetComponent<Enemy>();
    trigger = Object().GetComponentInChildren<engine::TriggerVolume>();
    assert(enemy && "Boss needs an Enemy on the same object");
    assert(settings.phases >= 1 && "a boss needs at least one phase; set phases in templates/enemies");
    assert(!settings.vulnerable.empty() && !settings.damageTaken.empty() &&
           "a boss needs its vulnerable and damage cries; configure them in templates/enemies");
    enemy->SetLane(enemy->Lane(), 0.5f);
    SetStrikable(false);
    if (auto* elemental = GetComponent<Elemental>()) elemental->OnGoodHit().Add([this] { HandleGoodHit(); });
    // More phases than lives could never all be reached.
    phases = std::max(1, std::min(settings.phases, enemy->Lives()));
    hitsRequiredForPhaseChange = enemy->Lives() / phases;
    // Drawn once, so the SingleElement pattern repeats one element for the whole fight.
    rng1 = engine::Random::Value();
    currentPhase = std::clamp(settings.firstPhase, 0, phases - 1);
    spellcastPhase = StartRoutine(SpellcastPhase(FIRST_DELAY));
}

bool Boss::Vulnerable() const { return trigger && trigger->Enabled(); }

void Boss::SetStrikable(bool on) {
    // Traced only on a real change, so closing a shield that is already closed writes nothing.
    if (trigger && trigger->Enabled() != on) GameTrace::BossShield(on, enemy->Lane());
    if (trigger) trigger->SetEnabled(on);
}

// Picks evenly between the two lanes that are left. The argument must be one of the three lanes,
// or the loop would write past the array.
Lane Boss::OtherLane(Lane than) const {
    Lane others[2];
    int n = 0;
    for (Lane l : {Lane::Left, Lane::Middle, Lane::Right}) {
        if (l != than) others[n++] = l;
    }
    return others[engine::Random::Range(0, 2)];
}

void Boss::PlayOnBoss(const std::vector<Clip>& clips, float volume) {
    if (clips.empty()) return;
    const Clip& clip = DrawCosmetic(CosmeticDraw::Sounds, clips);
    if (clip && enemy->AudioSource3D()) enemy->AudioSource3D()->PlayOneShot(clip, volume);
}

engine::Routine Boss::SpellcastPhase(float initialDelay) {
    SetStrikable(false);
    co_await engine::WaitSeconds(initialDelay);
    // One step at most per spellcast phase, and hits beyond the required number are dropped with
    // the reset. In the last phase the counter no longer matters.
    if (currentPhase < phases - 1 && hitCounter >= hitsRequiredForPhaseChange) {
        ++currentPhase;
        hitCounter = 0;
    }
    spellcastCooldown = SPELLCAST_UNIT;
    // At least one unit, so one or more patterns run before the boss can be struck.
    settings.spellcastPhaseDuration = std::max(settings.spellcastPhaseDuration, SPELLCAST_UNIT);
    // Rounded to the nearest, halves to even (the default rounding mode).
    int spellcastsLeft = static_cast<int>(std::nearbyint(settings.spellcastPhaseDuration / SPELLCAST_UNIT));
    castFromLane = enemy->Lane();
    for (;;) {
        // The duration sets a number of patterns, not a time: 3 units in the normal boss's first
        // phase give three patterns of 3.5 seconds, 10.5 in all.
        if (spellcastsLeft <= 0) {
            vulnerablePhase = StartRoutine(VulnerablePhase());
            co_return;
        }
        --spellcastsLeft;
        castFromLane = OtherLane(castFromLane);
        spellcastCooldown = RunPattern();
        co_await engine::WaitSeconds(spellcastCooldown);
    }
}

float Boss::RunPattern() {
    if (currentPhase >= PATTERN_COUNT) return SPELLCAST_UNIT;   // nothing is cast
    const PhasePattern& pattern = (settings.specialBoss ? kSpecial : kNormal)[currentPhase];
    // Set before the switch because MultiSpell works out its interval from this field.
    spellcastCooldown = pattern.cooldown;
    switch (pattern.kind) {
    case PhasePattern::Kind::SingleElement: {
        // Four equal quarters of rng1: 0.6 gives Lightning.
        const Element e = rng1 < 0.25f ? Element::Fire
                          : rng1 < 0.5f ? Element::Water
                          : rng1 < 0.75f ? Element::Lightning
                                         : Element::Earth;
        Cast(castFromLane, e);
        break;
    }
    case PhasePattern::Kind::RandomSpell: Cast(castFromLane, ElementHelper::GetRandomElement(true)); break;
    case PhasePattern::Kind::DoubleSpell: {
        const Element e = ElementHelper::GetRandomElement(true);
        Cast(castFromLane, e);
        StartRoutine(DoubleSpell(e));
        break;
    }
    case PhasePattern::Kind::MultiSpell:
        StartRoutine(MultiSpell(ElementHelper::GetRandomElement(true), MULTI_SPELL_COUNT));
        break;
    case PhasePattern::Kind::AllElements: StartRoutine(ElementSequence()); break;
    case PhasePattern::Kind::TankSpell:
        Cast(castFromLane, ElementHelper::GetRandomElement(true), TANK_SPEED_FACTOR, TANK_LIVES);
        break;
    }
    return spellcastCooldown;
}

engine::Routine Boss::DoubleSpell(Element element) {
    co_await engine::WaitSeconds(DOUBLE_SPELL_GAP);
    // The lane is read after the wait, so the gap has to stay below the pattern's cooldown for
    // both casts to share a lane.
    Cast(castFromLane, element);
}

engine::Routine Boss::MultiSpell(Element element, int count) {
    // With a cooldown of 6.2 the interval is 1.55 seconds: casts at 0, 1.55 and 3.1, all before
    // the boss changes lane.
    const float castInterval = spellcastCooldown * MULTI_SPELL_SHARE / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        Cast(castFromLane, element);
        co_await engine::WaitSeconds(castInterval);
    }
}

engine::Routine Boss::ElementSequence() {
    const Element order[4] = {Element::Fire, Element::Water, Element::Lightning, Element::Earth};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) co_await engine::WaitSeconds(ELEMENT_SEQUENCE_GAP);
        Cast(castFromLane, order[i]);
    }
}

// A spell is itself an enemy, spawned at the boss's own distance and difficulty; its speed is then
// scaled and its lives replaced. Without a template or spawner the boss still moves and cries, but
// nothing is spawned.
void Boss::Cast(Lane lane, Element element, float speedFactor, int lives) {
    enemy->SetLane(lane, enemy->Distance());   // heard from where it casts
    const Spell& spell = SpellOf(element);
    EnemyManager* spawner = enemy->Spawner();
    if (spell.enemyTemplate && spawner) {
        Enemy& cast = spawner->SpawnEnemy(*spell.enemyTemplate, lane, enemy->DifficultyMultiplier(), enemy->Distance());
        cast.SetSpeed(cast.Speed() * speedFactor);
        cast.SetLives(lives);
    }
    PlayOnBoss(spell.castClips);
}

engine::Routine Boss::VulnerablePhase() {
    // The lane changes before the shield drops, so the trace and the alert both name the lane
    // where the boss can now be struck.
    enemy->SetLane(OtherLane(enemy->Lane()), enemy->Distance());
    SetStrikable(true);
    // Said the moment it can be struck: a quick player may end the phase before the cry.
    if (settings.run) settings.run->alerts.Invoke(PlayAlert::BossVulnerable, static_cast<int>(enemy->Lane()));
    if (settings.binded && enemy->AudioSource3D()) enemy->AudioSource3D()->PlayOneShot(settings.binded, BINDED_VOLUME);
    co_await engine::WaitSeconds(CRY_DELAY);
    PlayOnBoss(settings.vulnerable);
    // Runs as its own routine, so the comment's delay does not lengthen the vulnerable time.
    if (!settings.vulnerableCommentator.empty()) StartRoutine(SayCommentatorLine());
    co_await engine::WaitSeconds(settings.vulnerablePhaseDuration);
    // Reached only when no good hit stopped this routine; hits counted so far are kept.
    spellcastPhase = StartRoutine(SpellcastPhase(FIRST_DELAY));
}

engine::Routine Boss::SayCommentatorLine() {
    co_await engine::WaitSeconds(COMMENT_DELAY);
    if (settings.run && settings.run->commentator)
        settings.run->commentator->SayVoiceLine(DrawCosmetic(CosmeticDraw::Commentary, settings.vulnerableCommentator), true, 0);
}

void Boss::HandleGoodHit() {
    // Stopped first, or its timeout would later start a second spellcast loop beside the one
    // started below.
    StopRoutine(vulnerablePhase);
    const Clip& cry = DrawCosmetic(CosmeticDraw::Sounds, settings.damageTaken);
    if (cry && enemy->AudioSource3D()) enemy->AudioSource3D()->PlayOneShot(cry, 1.0f);
    ++hitCounter;
    // The hit that kills ends the fight: the enemy's death takes over.
    if (enemy->Lives() <= 0) return;
    const float cryLength = cry ? static_cast<float>(cry->Length()) : 0.0f;
    // Lets the cry finish before casting resumes: a 2-second cry waits 2.25 seconds, unless
    // FIRST_DELAY is longer.
    spellcastPhase = StartRoutine(SpellcastPhase(std::max(cryLength + 0.25f, FIRST_DELAY)));
}

} // namespace earshot
