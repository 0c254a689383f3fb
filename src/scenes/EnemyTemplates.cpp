/*
 * Turns the entries of the enemy configuration into template objects, one for each entry that has
 * a name. Each template gets its looping sound, its trigger volume and the components for life,
 * element, attack and appearance, with the run context handed to Enemy and Elemental. The Enemy
 * components are collected in configuration order, and a last step adds the special parts once all
 * templates exist.
 */
#include <string>

#include "core/Names.h"
#include "core/TriggerLayers.h"
#include "enemies/Elemental.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttack.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/TriggerVolume.h"
#include "engine/scene/World.h"
#include "content/Preferences.h"
#include "scenes/CombatField.h"
#include "scenes/PictureLibrary.h"
#include "scenes/ConfigValues.h"
#include "scenes/LaneMarkedLoops.h"
#include "scenes/PositionalLoop.h"
#include "scenes/SfxLibrary.h"
#include "scenes/SpecialEnemyTemplates.h"
#include "ui/field/EnemyView.h"

namespace earshot {

std::vector<Enemy*> BuildEnemyTemplates(engine::World& world, const CombatConfig& config, SfxLibrary& sfx,
                                        const RunContextPtr& run) {
    std::vector<Enemy*> templates;
    const PositionalAudioData& audio = config.combat.enemyAudio;
    for (const EnemyTemplateData& d : config.enemies) {
        const std::string what = "enemy '" + d.name + "' in templates/enemies";
        if (d.name.empty()) {
            engine::Log::Once(engine::LogLevel::Error, "An enemy in templates/enemies has no name; it is left out.");
            continue;
        }
        engine::SceneObject& t = world.CreateTemplate(d.name);

        auto& source = AddPositionalLoop(t, sfx.Get(d.loop, what), audio);

        auto& volume = t.AddComponent<engine::TriggerVolume>(engine::TriggerVolume::Sphere(d.triggerRadius));
        volume.layers = TriggerLayers::Enemy;
        // All layers except the enemies' own, so enemies do not meet each other. As a complement,
        // it also takes in any layer added later.
        volume.meets = ~TriggerLayers::Enemy;

        Enemy::Settings enemy;
        enemy.spawnSound = sfx.Get(d.spawnSound, what);
        enemy.deathSound = sfx.GetAll(d.deathSound, what);
        enemy.spawnSfx = d.spawnSfx;
        enemy.deathSfx = d.deathSfx;
        enemy.speed = d.speed;
        enemy.lives = d.lives;
        enemy.stopDistance = d.stopDistance;
        enemy.difficultyMultiplierAffectsSpeed = d.difficultyMultiplierAffectsSpeed;
        enemy.points = d.points;
        // Uses the clip of the source made above, so the positional loop has to be added first.
        enemy.loops = LaneMarkedLoops(sfx, source.Clip(), d.loop, what);
        enemy.run = run;
        templates.push_back(&t.AddComponent<Enemy>(enemy));

        Elemental::Settings elemental;
        // An element name that does not read makes the enemy a Fire one.
        elemental.element = ToElement(d.element, Element::Fire, what);
        for (const auto& w : d.weaknesses) {
            // A weakness that does not read is dropped, not replaced. ToElement is called only for
            // its log entry and its result is ignored: "Water" plus a misspelt name gives a list
            // with Water alone, without a Fire weakness added.
            if (auto e = ElementFromName(w)) elemental.weaknesses.push_back(*e);
            else ToElement(w, Element::Fire, what + " (weakness left out)");
        }
        elemental.goodHitSound = sfx.Get(d.goodHitSound, what);
        elemental.badHitSound = sfx.Get(d.badHitSound, what);
        elemental.reversePerformanceActions = d.reversePerformanceActions;
        elemental.run = run;
        t.AddComponent<Elemental>(elemental);

        // The friend hands over tea where an enemy would strike.
        if (!d.friendOf) {
            EnemyAttack::Settings attack;
            attack.attackSound = sfx.Get(d.attackSound, what);
            attack.windUp = d.attackWindUp;
            attack.damage = d.attackDamage;
            // One value from the combat data for all enemies, unlike the wind-up and damage, which
            // come from the entry.
            attack.windUpShortensAbove = config.combat.windUpShortensAboveMultiplier;
            t.AddComponent<EnemyAttack>(attack);
        }

        EnemyView::Settings view;
        // The texts must match exactly; any other shape, including an empty one, becomes an Orb
        // without a log entry here.
        view.shape = d.shape == "Block"    ? EnemyView::Shape::Block
                     : d.shape == "Friend" ? EnemyView::Shape::Friend
                     : d.shape == "Crown"  ? EnemyView::Shape::Crown
                                           : EnemyView::Shape::Orb;
        view.striped = d.mark == "Stripes";
        view.size = d.size;
        view.colour = ToColour(d.colour, what);
        // A missing run or missing preferences turn both display options off.
        const Preferences* prefs = run ? run->preferences : nullptr;
        view.highContrast = prefs && prefs->HighContrast();
        view.reduceMotion = prefs && prefs->ReduceMotion();
        if (!d.picture.empty()) {
            // The high-contrast look asks for a picture of its own: "Wisp" becomes "Wisp High
            // Contrast". If that one is missing, the ordinary picture is not tried and the enemy
            // is drawn as a plain shape.
            const std::string name = view.highContrast ? d.picture + " High Contrast" : d.picture;
            view.picture = PictureNamed(name);
            if (!view.picture)
                engine::Log::Once(engine::LogLevel::Warning, what + ": no picture '" + name + "'; it is drawn as a plain shape.");
        }
        t.AddComponent<EnemyView>(view);
    }
    // Nameless entries were skipped, so the two lists may differ in length: with the second of
    // three entries nameless, the third entry is the second template. An index into one is not
    // valid for the other.
    AddSpecialEnemyParts(templates, config.enemies, sfx, run);
    return templates;
}

} // namespace earshot
