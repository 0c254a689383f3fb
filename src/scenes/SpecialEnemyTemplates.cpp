// The special kinds' parts of the enemy templates: tricksters, the friend, the animated bodies and
// the bosses. Built after every kind exists, since tricksters and bosses name other kinds.
#include "scenes/SpecialEnemyTemplates.h"

#include <map>
#include <string>

#include "enemies/Boss.h"
#include "enemies/Avatar.h"
#include "enemies/Enemy.h"
#include "enemies/Footsteps.h"
#include "enemies/Monster.h"
#include "enemies/Trickster.h"
#include "enemies/Zadavozir.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "scenes/SfxLibrary.h"

namespace earshot {
namespace {

using Kinds = std::map<std::string, const Enemy*, std::less<>>;

// Gives null when no kind has exactly this name, so callers must allow for it. The caller's text
// opens the log line, which then reads like: enemy 'A' in templates/enemies names the kind 'B'.
const Enemy* KindNamed(const Kinds& kinds, const std::string& name, const std::string& what) {
    auto it = kinds.find(name);
    if (it != kinds.end()) return it->second;
    engine::Log::Once(engine::LogLevel::Error, what + " names the kind '" + name + "', which templates/enemies does not have.");
    return nullptr;
}

void AddTrickster(engine::SceneObject& t, const TricksterData& d, const Kinds& kinds, const RunContextPtr& run,
                  const std::string& what) {
    Trickster::Settings s;
    s.knockbackDistance = d.knockbackDistance;
    for (const auto& name : d.templates) {
        // Names that are not found are dropped, so this list can be shorter than the data's, or
        // empty. A name given twice stays in twice.
        if (const Enemy* kind = KindNamed(kinds, name, what)) s.tricksterTemplates.push_back(kind);
    }
    // The lane-switch sounds are handed over as names; unlike the friend's noises they are not
    // turned into clips here.
    s.laneSwitchLeft = d.laneSwitchLeft;
    s.laneSwitchMiddle = d.laneSwitchMiddle;
    s.laneSwitchRight = d.laneSwitchRight;
    s.run = run;
    // The threshold belongs to the component and not to its settings, so it is set on the
    // component just added.
    t.AddComponent<Trickster>(s).DamageThreshold = d.damageThreshold;
}

// Expects the template's AudioSource to be in place already: looping is switched off only on a
// source found now, and one added afterwards would keep its own setting. Noises with no clip stay
// in the list as null.
void AddFriend(engine::SceneObject& t, const FriendData& d, SfxLibrary& sfx, const RunContextPtr& run,
               const std::string& what) {
    Zadavozir::Settings s;
    s.teaDeliveryNoises = sfx.GetAll(d.teaDeliveryNoises, what);
    s.deliveryNoiseDelay = d.deliveryNoiseDelay;
    s.livesGiven = d.livesGiven;
    s.departAfter = d.departAfter;
    s.run = run;
    // The friend's source carries one delivery noise at a time, each played once: were it looping
    // like an enemy's, a noise would start over in the gap before the next and be heard twice.
    if (auto* source = t.GetComponent<engine::AudioSource>()) source->SetLoop(false);
    t.AddComponent<Zadavozir>(s);
}

// Adds the animator with its run, attack and death states, then the components that the animation
// events call. The state names and speed parameters come from Avatar's constants, so the animator
// and Avatar must keep using the same ones.
void AddBody(engine::SceneObject& t, const BodyData& d, SfxLibrary& sfx, const std::string& what) {
    auto& animator = t.AddComponent<engine::Animator>();
    // Looks Footsteps up when the event fires, because the component is added only further down.
    // An object without it makes no sound. Both footfalls of the run cycle share this handler.
    const auto footstep = [](engine::SceneObject& o) {
        if (auto* f = o.GetComponent<Footsteps>()) f->PlayFootstep();
    };
    engine::AnimationState run;
    run.name = std::string(Avatar::RUN);
    run.length = d.runLength;
    run.loop = true;
    run.speedParameter = Avatar::RUN_MULTIPLIER;
    // With a runLength of 1 the footfalls at 0.25 and 0.75 are 0.5 apart, and so is the step
    // across the loop's wrap, from 0.75 to 1.25. The growl event comes in every cycle; nothing
    // here skips one.
    run.events = {{0.0f, [](engine::SceneObject& o) {
                       if (auto* m = o.GetComponent<Monster>()) m->PlayGrowl();
                   }},
                  {0.25f, footstep},
                  {0.75f, footstep}};
    animator.AddState(run);
    engine::AnimationState attack;
    attack.name = std::string(Avatar::ATTACK);
    attack.length = d.attackLength;
    attack.speedParameter = Avatar::ATTACK_MULTIPLIER;
    attack.events = {{0.0f, [](engine::SceneObject& o) {
                          if (auto* m = o.GetComponent<Monster>()) m->PlayAttack();
                      }}};
    animator.AddState(attack);
    // Death sets no loop, speed parameter or events, so the defaults of AnimationState stand for
    // them.
    engine::AnimationState death;
    death.name = std::string(Avatar::DEATH);
    death.length = d.deathLength;
    animator.AddState(death);
    animator.SetDefaultState(std::string(Avatar::RUN));
    t.AddComponent<Avatar>(Avatar::Settings{d.runMultiplier, d.attackMultiplier});
    t.AddComponent<Footsteps>(sfx.GetAll(d.footsteps, what));
    t.AddComponent<Monster>(Monster::Settings{sfx.Get(d.growl, what), sfx.Get(d.attack, what)});
}

// Loads from the "Voice Lines" folder directly, since SfxLibrary serves only "Sfx". A missing line
// is dropped and not kept as null, so the result can be shorter than the names, or empty.
std::vector<Boss::Clip> VoiceLines(const std::vector<std::string>& names, const std::string& what) {
    std::vector<Boss::Clip> out;
    for (const auto& n : names) {
        if (auto clip = engine::Resources::Global().LoadAudioClip("Voice Lines", n)) out.push_back(std::move(clip));
        else engine::Log::Once(engine::LogLevel::Warning, what + ": no voice line '" + n + "'; it is left out.");
    }
    return out;
}

void AddBoss(engine::SceneObject& t, const BossData& d, const Kinds& kinds, SfxLibrary& sfx, const RunContextPtr& run,
             const std::string& what) {
    Boss::Settings s;
    // Each element has its own slot, so a spell kind that is not found leaves a null kind in that
    // slot and does not shift the others. An empty spell name is looked up like any other.
    s.fire = {KindNamed(kinds, d.fireSpell, what), sfx.GetAll(d.fireCast, what)};
    s.water = {KindNamed(kinds, d.waterSpell, what), sfx.GetAll(d.waterCast, what)};
    s.lightning = {KindNamed(kinds, d.lightningSpell, what), sfx.GetAll(d.lightningCast, what)};
    s.earth = {KindNamed(kinds, d.earthSpell, what), sfx.GetAll(d.earthCast, what)};
    s.vulnerable = sfx.GetAll(d.vulnerable, what);
    s.damageTaken = sfx.GetAll(d.damageTaken, what);
    // A missing cry is a content fault: the fight goes on in silence rather than stopping.
    if (s.vulnerable.empty()) s.vulnerable.push_back(nullptr);
    // GetAll keeps a null for each missing clip, so these lists are empty only when the data names
    // no sounds. Either way there is at least one entry: no names gives one null, and two missing
    // names give two.
    if (s.damageTaken.empty()) s.damageTaken.push_back(nullptr);
    s.vulnerableCommentator = VoiceLines(d.vulnerableCommentator, what);
    s.binded = sfx.Get(d.binded, what);
    s.spellcastPhaseDuration = d.spellcastPhaseDuration;
    s.vulnerablePhaseDuration = d.vulnerablePhaseDuration;
    if (d.phases < 1) engine::Log::Once(engine::LogLevel::Error, what + ": a boss needs at least one phase; it gets one.");
    // Zero and negative counts become 1; a count of 3 stays 3.
    s.phases = std::max(1, d.phases);
    s.firstPhase = d.firstPhase;
    s.specialBoss = d.specialBoss;
    s.run = run;
    t.AddComponent<Boss>(s);
}

} // namespace

// Works in two passes: the first maps every template's name to its kind, the second adds parts, so
// a trickster or boss can name a kind that comes later in the list. The four parts are
// independent, and a record with several of them gets each one.
void AddSpecialEnemyParts(const std::vector<Enemy*>& templates, const std::vector<EnemyTemplateData>& data,
                          SfxLibrary& sfx, const RunContextPtr& run) {
    Kinds kinds;
    // The first template with a name wins, as does the first data record in the search below.
    for (const Enemy* e : templates) kinds.try_emplace(e->Object().Name(), e);
    for (Enemy* e : templates) {
        const std::string& name = e->Object().Name();
        const EnemyTemplateData* d = nullptr;
        for (const auto& candidate : data) {
            if (candidate.name == name) {
                d = &candidate;
                break;
            }
        }
        // A template with no record of its name is left as it was, without a log line.
        if (!d) continue;
        const std::string what = "enemy '" + name + "' in templates/enemies";
        engine::SceneObject& t = e->Object();
        if (d->trickster) AddTrickster(t, *d->trickster, kinds, run, what);
        if (d->friendOf) AddFriend(t, *d->friendOf, sfx, run, what);
        if (d->body) AddBody(t, *d->body, sfx, what);
        if (d->boss) AddBoss(t, *d->boss, kinds, sfx, run, what);
    }
}

} // namespace earshot
