/*
 * Turns swipes and a long press into spells. HandleSwipe reads each swipe by the current state:
 * with no template held it chooses one, with one held it casts or cancels, and in super mode it
 * casts and chooses again. The weak pointer chosenSpell carries that state, and Cast clones the
 * template it points to. Update starts super mode from a charged gauge, ends it when the gauge
 * runs out, and cancels a choice that has waited too long. Awake has to come first, since it
 * fetches the gauge, the touch input and the voice that the other methods use.
 */
#include "player/Spellcaster.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "audio/Audio.h"
#include "content/Preferences.h"
#include "core/ElementHelper.h"
#include "core/GameTrace.h"
#include "core/Names.h"
#include "core/SoundNames.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"
#include "player/HatRule.h"
#include "player/LaneGeometry.h"
#include "player/Spell.h"
#include "player/SuperGauge.h"
#include "player/SwipeMap.h"
#include "input/TouchInput.h"

namespace earshot {
namespace {
constexpr float SUPER_SOUND_VOLUME = 0.3f;
constexpr float CANCEL_SOUND_VOLUME = 0.5f;

constexpr std::string_view ELEMENT_PLACEHOLDER = "{element}";

// Elements are bit flags, so one value can stand for a set; this asks whether two sets overlap.
bool SharesBit(Element a, Element b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }

// Replaces the first placeholder; a text without one comes back unchanged. A pair in names beats
// the built-in name, the last match winning: Fire paired with "Feuer" turns "{element} is not
// available yet" into "Feuer is not available yet".
std::string WithElementName(std::string text, Element element,
                            const std::vector<std::pair<Element, std::string>>& names) {
    std::string name(ElementName(element));
    for (const auto& [e, said] : names)
        if (e == element) name = said;
    const auto at = text.find(ELEMENT_PLACEHOLDER);
    if (at != std::string::npos) text.replace(at, ELEMENT_PLACEHOLDER.size(), name);
    return text;
}
} // namespace

std::array<Element, 4> Spellcaster::InitialOrder() {
    const auto& main = ElementHelper::MainElements();
    return {main[0], main[1], main[2], main[3]};
}

void Spellcaster::Awake() {
    superGauge = GetComponent<SuperGauge>();
    touch = RequireRun(settings.run).touch;
    voice = settings.spellcasterAudioSource;
    // 31 has the five lowest bits set. The call must follow the gauge lookup above, because it
    // also switches the gauge on or off.
    SetAllowedSpells(static_cast<Element>(31));
}

void Spellcaster::OnEnable() {
    if (auto* t = touch.Get()) swipeListener = t->OnSwipe().Add([this](SwipeDirection d) { HandleSwipe(d); });
}

void Spellcaster::OnDisable() {
    // Silent, and super mode stays on, because CancelSpell does not end it.
    CancelSpell(false);
    if (auto* t = touch.Get()) t->OnSwipe().Remove(swipeListener);
}

// Null when nothing is chosen, when the weakly held template is gone, or when it carries no Spell.
const Spell* Spellcaster::ChosenSpell() const {
    engine::SceneObject* spell = chosenSpell.Get();
    return spell ? spell->GetComponent<Spell>() : nullptr;
}

// The Elementless bit decides both whether that spell can be chosen and whether the gauge is
// enabled.
void Spellcaster::SetAllowedSpells(Element elements) {
    allowedElements = elements;
    if (superGauge) superGauge->SetEnabled(SharesBit(elements, Element::Elementless));
}

void Spellcaster::SetAllowedSpells(bool earth, bool fire, bool lightning, bool water, bool super) {
    int set = 0;
    if (earth) set |= static_cast<int>(Element::Earth);
    if (fire) set |= static_cast<int>(Element::Fire);
    if (lightning) set |= static_cast<int>(Element::Lightning);
    if (water) set |= static_cast<int>(Element::Water);
    if (super) set |= static_cast<int>(Element::Elementless);
    SetAllowedSpells(static_cast<Element>(set));
}

void Spellcaster::ShuffleSpellOrder() {
    // Its own generator, seeded with one draw of the game's generator rather than the clock: a
    // seeded (headless) run replays the same order, and a restart in the same process draws anew.
    // The shuffle's own draws (it may need more than one round) leave the game's stream alone.
    std::mt19937 generator(static_cast<std::uint32_t>(engine::Random::Generator()()));
    std::uniform_int_distribution<std::int32_t> key(0, 0x7FFFFFFF);
    std::array<Element, 4> shuffled = spellOrder;
    // Sorting by random keys gives the new order; a round that lands on the current order is
    // thrown away. The loop can end only if at least two entries differ.
    do {
        std::array<std::pair<std::int32_t, Element>, 4> keyed;
        for (size_t i = 0; i < 4; ++i) keyed[i] = {key(generator), spellOrder[i]};
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < 4; ++i) shuffled[i] = keyed[i].second;
    } while (shuffled == spellOrder);
    spellOrder = shuffled;
}

void Spellcaster::ChooseSpell(Element element) {
    if (!SharesBit(element, allowedElements)) return;
    switch (element) {
    case Element::Earth: chosenSpell = settings.earthSpell; break;
    case Element::Elementless: chosenSpell = settings.elementlessSpell; break;
    case Element::Fire: chosenSpell = settings.fireSpell; break;
    case Element::Lightning: chosenSpell = settings.lightningSpell; break;
    case Element::Water: chosenSpell = settings.waterSpell; break;
    default: break;   // a combination picks no template
    }
    const Spell* spell = ChosenSpell();
    // A missing template, or one without a Spell, ends here with no sound and no event.
    if (!spell) return;
    if (auto* source = voice.Get()) {
        if (spell->SelectClip()) source->PlayOneShot(spell->SelectClip(), 1.0f);
        if (spell->SpellReady()) source->PlayOneShot(spell->SpellReady(), 1.0f);
    }
    onSpellChosen.Invoke(spell->Element());
}

void Spellcaster::CancelSpell(bool playSound) {
    // Zeroed before the guard, so the wait restarts even when there is nothing to cancel.
    spellHeld = 0;
    if (!chosenSpell || superModeOn) return;   // super mode cannot be cancelled
    const Spell* spell = ChosenSpell();
    if (auto* source = voice.Get()) {
        // Silences the choosing sounds, and must come before the cancel clip, which plays on the
        // same source.
        source->Stop();
        if (playSound && spell && spell->CancelClip()) source->PlayOneShot(spell->CancelClip(), CANCEL_SOUND_VOLUME);
    }
    chosenSpell = nullptr;
}

void Spellcaster::HandleSwipe(SwipeDirection direction) {
    if (superModeOn) {
        const auto lane = SwipeMap::CastLane(direction);
        if (!lane) return;
        Cast(*lane);
        // A successful Cast clears the choice, so the elementless spell is taken up again at once.
        // Update also needs a chosen spell to reach its check for the end of super mode.
        ChooseSpell(Element::Elementless);
        return;
    }
    // The same swipe changes meaning with the state: a first Up picks spellOrder[0], a second Up
    // casts that spell down the middle lane.
    if (!chosenSpell) {
        if (const auto slot = SwipeMap::SpellSlot(direction)) ChooseBySwipe(spellOrder[*slot]);
        return;
    }
    if (const auto lane = SwipeMap::CastLane(direction)) {
        Cast(*lane);
    } else if (direction == SwipeDirection::Down && settings.run && settings.run->HatRule().downSwipeCancels) {
        CancelSpell(true);
    }
}

void Spellcaster::ChooseBySwipe(Element element) {
    if (SharesBit(element, allowedElements)) {
        ChooseSpell(element);
    } else {
        RefuseChoice(element);
    }
}

void Spellcaster::RefuseChoice(Element element) {
    // Heard, so that the player knows the swipe chose nothing and the next one chooses again.
    if (settings.run && settings.run->audio) settings.run->Audio().PlaySfx(settings.notAvailableSound, settings.notAvailableVolume);
    engine::ScreenReader* reader = settings.run ? settings.run->screenReader : nullptr;
    if (reader && reader->IsEnabled() && !settings.notAvailableSpeech.empty()) {
        reader->Speak(WithElementName(settings.notAvailableSpeech, element, settings.elementNames));
    }
}

void Spellcaster::Cast(Lane lane) {
    if (!chosenSpell) return;
    const double now = Time().GameTime();
    // After a cast at 10.0 s, one at 10.3 s is refused and one at 10.5 s goes through. A refusal
    // leaves previousSpellCast alone, so repeated swipes do not prolong the wait.
    if (now - previousSpellCast < SPELLCAST_COOLDOWN) {
        // The swipe is lost and the spell stays chosen; a soft tick says it did not go.
        if (settings.run && settings.run->audio) settings.run->Audio().PlaySfx(settings.coolDownSound, settings.coolDownVolume);
        return;
    }
    const engine::Vec3 end = RequireRun(settings.run).Lanes().GetEndPosition(lane);
    // The clone starts at the lane's end position in x and z, but at the spellcaster's own height.
    const engine::Vec3 at{end.x, Object().Position().y, end.z};
    engine::SceneObject& clone = GetWorld().Instantiate(*chosenSpell.Get(), at);
    Spell* spell = clone.GetComponent<Spell>();
    assert(spell && "a spell template must carry a Spell component");
    spell->Cast(lane);
    if (auto* source = voice.Get()) {
        source->Stop();
        if (spell->CastClip()) source->PlayOneShot(spell->CastClip(), 1.0f);
    }
    // The state is settled before the event goes out, so a listener already finds ChoosingSpell()
    // true.
    chosenSpell = nullptr;
    spellHeld = 0;
    previousSpellCast = now;
    GameTrace::SpellCast(spell->Element(), lane);
    onSpellCast.Invoke(spell->Element(), lane);
}

void Spellcaster::Update() {
    if (superGauge && superGauge->Enabled() && !superGauge->InUse() &&
        superGauge->Progress() >= SuperGauge::USABLE_THRESHOLD && !superModeOn &&
        touch && touch->HoldDuration() >= settings.superModeHoldTime) {
        RequireRun(settings.run).Audio().PlaySfx(sfx::SuperActivated.name, SUPER_SOUND_VOLUME);
        // Must precede the InUse check further down, which runs in this same update and would
        // otherwise end super mode as soon as it began.
        superGauge->Use();
        superModeOn = true;
        if (settings.run->IsEndlessMode()) {
            auto& prefs = settings.run->Preferences();
            prefs.SetEndlessSuperModeUsed(prefs.EndlessSuperModeUsed() + 1);
        }
        ChooseSpell(Element::Elementless);
    }
    if (!chosenSpell) return;
    if (superModeOn) {
        // The gauge keeps the time; super mode ends on the first update that finds it no longer in
        // use.
        if (superGauge && superGauge->InUse()) return;
        RequireRun(settings.run).Audio().PlaySfx(sfx::SuperEnded.name, SUPER_SOUND_VOLUME);
        // Cleared first, because CancelSpell keeps the chosen spell while super mode is on.
        superModeOn = false;
        CancelSpell(true);
        return;
    }
    // Counts outside super mode only. Cast and CancelSpell zero it, so the next choice waits its
    // full time; with a delay of 4 s, the first update past 4 s cancels.
    spellHeld += Time().DeltaTime();
    if (spellHeld > settings.autoCancelDelay) CancelSpell(true);
}

} // namespace earshot
