/*
 * Turns the configured spell records into scene templates, at most one per element, and returns
 * pointers to them. A record first has its element resolved and its slot checked; only then is a
 * template created and given its flight loop, trigger volume, Spell and SpellStreak. A record that
 * fails either check is skipped and the loop goes on.
 */
#include <string>

#include "core/Names.h"
#include "core/TriggerLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/TriggerVolume.h"
#include "engine/scene/World.h"
#include "player/Spell.h"
#include "scenes/CombatField.h"
#include "scenes/ConfigValues.h"
#include "scenes/LaneMarkedLoops.h"
#include "scenes/PositionalLoop.h"
#include "scenes/SfxLibrary.h"
#include "ui/field/SpellStreak.h"

namespace earshot {

SpellTemplates BuildSpellTemplates(engine::World& world, const CombatConfig& config, SfxLibrary& sfx,
                                   const RunContextPtr& run) {
    SpellTemplates out;
    const PositionalAudioData& audio = config.combat.spellAudio;
    for (const SpellTemplateData& d : config.spells) {
        const std::string what = "spell '" + d.name + "' in templates/spells";
        const auto element = ElementFromName(d.element);
        if (!element) {
            // The returned element is discarded, so the Fire passed here never reaches a template.
            ToElement(d.element, Element::Fire, what + " (the spell is left out)");
            continue;
        }
        // A reference to the pointer inside out, so the assignment at the end of the loop fills
        // the result directly. Of two Fire records, the first sets out.fire and the second finds
        // it set and is dropped.
        engine::SceneObject*& slot = *element == Element::Earth       ? out.earth
                                     : *element == Element::Fire      ? out.fire
                                     : *element == Element::Lightning ? out.lightning
                                     : *element == Element::Water     ? out.water
                                                                      : out.elementless;
        if (slot) {
            engine::Log::Once(engine::LogLevel::Error, what + " is a second " + d.element + " spell; the first one is kept.");
            continue;
        }
        engine::SceneObject& t = world.CreateTemplate(d.name.empty() ? std::string(ElementName(*element)) + " Spell" : d.name);
        t.SetTag(Spell::TAG);

        auto& source = AddPositionalLoop(t, sfx.Get(d.flightLoop, what), audio);

        auto& volume = t.AddComponent<engine::TriggerVolume>(engine::TriggerVolume::Sphere(d.triggerRadius));
        volume.layers = TriggerLayers::Spell;
        // The complement leaves every layer bit set except Spell's own, so the mask excludes other
        // spells.
        volume.meets = ~TriggerLayers::Spell;

        Spell::Settings spell;
        spell.element = *element;
        spell.speed = d.speed;
        spell.damage = d.damage;
        spell.selectClip = sfx.Get(d.selectClip, what);
        spell.spellReady = sfx.Get(d.spellReady, what);
        spell.castClip = sfx.Get(d.castClip, what);
        spell.cancelClip = sfx.Get(d.cancelClip, what);
        spell.impactClip = sfx.Get(d.impactClip, what);
        // Takes the clip back from the source, so the positional loop must have been added first.
        spell.flightLoops = LaneMarkedLoops(sfx, source.Clip(), d.flightLoop, what);
        spell.run = run;
        t.AddComponent<Spell>(spell);

        SpellStreak::Settings streak;
        streak.colour = ToColour(d.colour, what);
        streak.length = d.streakLength;
        t.AddComponent<SpellStreak>(streak);
        slot = &t;
    }
    return out;
}

} // namespace earshot
