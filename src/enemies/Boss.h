#pragma once
// A boss fight on top of an ordinary enemy. Spellcast phases, in which the boss cannot be struck,
// alternate with vulnerable phases. While casting it jumps between lanes and sends spells down them
// (enemies of the cast element, spawned at its own distance, to be answered like any elemental);
// what it casts and how fast depends on its phase index and on whether it is the special boss. When
// vulnerable it moves to another lane, cries out and can be struck for a while: a good hit hurts it,
// counts towards the next phase index and starts the next spellcast phase at once. Its lives are
// its enemy's, and it dies as any enemy does.
#include <array>
#include <memory>
#include <vector>

#include "core/Element.h"
#include "core/Lane.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
class TriggerVolume;
} // namespace engine

namespace earshot {

class Enemy;

class Boss : public engine::ComponentOf<Boss> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Every phase index from 0 to 5 has a pattern; past it nothing is cast.
    static constexpr int PATTERN_COUNT = 6;
    // The unit of a spellcast phase's length, and its shortest length.
    static constexpr float SPELLCAST_UNIT = 3.5f;
    static constexpr float FIRST_DELAY = 3.0f;
    static constexpr float CRY_DELAY = 0.75f;
    static constexpr float BINDED_VOLUME = 0.35f;
    static constexpr float COMMENT_DELAY = 0.5f;
    static constexpr float DOUBLE_SPELL_GAP = 0.8f;
    static constexpr float ELEMENT_SEQUENCE_GAP = 1.8f;
    static constexpr float TANK_SPEED_FACTOR = 0.42f;
    static constexpr int TANK_LIVES = 3;

    struct Spell {
        const Enemy* enemyTemplate = nullptr;
        std::vector<Clip> castClips;   // at least one
    };

    struct Settings {
        // Indexed by element: Fire, Water, Lightning, Earth.
        Spell fire, water, lightning, earth;
        std::vector<Clip> vulnerable;              // its cry as it becomes vulnerable; at least one
        std::vector<Clip> damageTaken;             // its cry when a good hit lands; at least one
        std::vector<Clip> vulnerableCommentator;   // the commentator's remark then; may be empty
        Clip binded;                               // optional
        float spellcastPhaseDuration = 10.0f;
        float vulnerablePhaseDuration = 4.0f;
        int phases = 3;
        int firstPhase = 0;
        bool specialBoss = false;
        RunContextPtr run;
    };

    Boss() = default;
    explicit Boss(Settings s) : settings(std::move(s)) {}

    void HandleGoodHit();

    // The fight's state, for the bot, the looks and tests.
    int CurrentPhase() const { return currentPhase; }
    int HitCounter() const { return hitCounter; }
    int HitsRequiredForPhaseChange() const { return hitsRequiredForPhaseChange; }
    int Phases() const { return phases; }
    bool Vulnerable() const;
    bool SpecialBoss() const { return settings.specialBoss; }
    void SetSpells(Spell fire, Spell water, Spell lightning, Spell earth);
    // Before the fight starts (on a template: for every boss cloned from it).
    void SetPhaseDurations(float spellcast, float vulnerable) {
        settings.spellcastPhaseDuration = spellcast;
        settings.vulnerablePhaseDuration = vulnerable;
    }
    void SetFirstPhase(int phase) { settings.firstPhase = phase; }

protected:
    void Start() override;

private:
    engine::Routine SpellcastPhase(float initialDelay);
    engine::Routine VulnerablePhase();
    engine::Routine DoubleSpell(Element element);
    engine::Routine MultiSpell(Element element, int count);
    engine::Routine ElementSequence();
    engine::Routine SayCommentatorLine();
    // Runs the pattern of the current phase index; returns its cool-down.
    float RunPattern();
    void Cast(Lane lane, Element element, float speedFactor = 1.0f, int lives = 1);
    const Spell& SpellOf(Element element) const;
    void SetStrikable(bool on);
    Lane OtherLane(Lane than) const;
    void PlayOnBoss(const std::vector<Clip>& clips, float volume = 1.0f);

    Settings settings;
    Enemy* enemy = nullptr;
    engine::TriggerVolume* trigger = nullptr;
    engine::RoutineHandle spellcastPhase;
    engine::RoutineHandle vulnerablePhase;
    int phases = 1;
    int currentPhase = 0;
    int hitCounter = 0;
    int hitsRequiredForPhaseChange = 1;
    float rng1 = 0;
    float spellcastCooldown = SPELLCAST_UNIT;
    Lane castFromLane = Lane::Middle;
};

} // namespace earshot
