#pragma once
// The player's hands: the two-swipe grammar. With no spell chosen a swipe chooses one of the four
// elemental spells by the spell order (Up, Right, Down, Left take its entries in turn); with a
// spell chosen, Up casts it down the middle lane, Left down the left, Right down the right. A
// chosen spell that waits too long cancels itself. With the super gauge charged, a long still
// press starts super mode: every Up, Left or Right swipe casts the elementless spell until the
// gauge's time runs out. Every step is announced by sound, and so is every swipe that does not do
// what it asked: a choice of an element the level does not allow yet (said by the screen reader
// too, and nothing is chosen) and a cast inside the cool-down (lost; the spell stays chosen).
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Element.h"
#include "core/Lane.h"
#include "core/SwipeDirection.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace earshot {

class Spell;
class SuperGauge;
class TouchInput;

using SpellChosenEvent = engine::Event<Element>;
using SpellCastEvent = engine::Event<Element, Lane>;

class Spellcaster : public engine::ComponentOf<Spellcaster> {
public:
    static constexpr double SPELLCAST_COOLDOWN = 0.5;

    struct Settings {
        // The five spell templates (scene object templates carrying a Spell).
        engine::SceneObject* earthSpell = nullptr;
        engine::SceneObject* fireSpell = nullptr;
        engine::SceneObject* lightningSpell = nullptr;
        engine::SceneObject* waterSpell = nullptr;
        engine::SceneObject* elementlessSpell = nullptr;
        float autoCancelDelay = 4.0f;     // seconds a chosen spell waits for its cast
        float superModeHoldTime = 1.0f;   // seconds of still press that start super mode
        engine::AudioSource* spellcasterAudioSource = nullptr;   // the player's voice for spell sounds
        // A swipe that chooses an element the level does not allow: this sound, and with the
        // screen reader on this text, "{element}" replaced by the element's name.
        std::shared_ptr<const engine::AudioClip> notAvailableSound;
        float notAvailableVolume = 1.0f;
        std::string notAvailableSpeech = "{element} is not available yet";
        // The name "{element}" says for each element, in the player's language; an element
        // missing here is said by its English name.
        std::vector<std::pair<Element, std::string>> elementNames;
        // A cast swipe inside the cool-down: this sound, and the swipe is lost.
        std::shared_ptr<const engine::AudioClip> coolDownSound;
        float coolDownVolume = 1.0f;
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    Spellcaster() { ReceiveUpdates(true); }
    explicit Spellcaster(Settings s) : settings(std::move(s)) { ReceiveUpdates(true); }

    SpellChosenEvent& OnSpellChosen() { return onSpellChosen; }
    SpellCastEvent& OnSpellCast() { return onSpellCast; }
    bool ChoosingSpell() const { return !chosenSpell; }
    Element AllowedElements() const { return allowedElements; }
    const std::array<Element, 4>& SpellOrder() const { return spellOrder; }
    bool SuperModeOn() const { return superModeOn; }
    // Seconds the chosen spell has waited for its cast (it cancels itself past autoCancelDelay).
    float SpellHeldSeconds() const { return spellHeld; }
    const Settings& GetSettings() const { return settings; }
    // The chosen spell's element, when one is chosen.
    const Spell* ChosenSpell() const;

    void SetAllowedSpells(Element elements);
    void SetAllowedSpells(bool earth, bool fire, bool lightning, bool water, bool super);
    // A new order that differs from the current one in at least one position.
    void ShuffleSpellOrder();
    void ChooseSpell(Element element);
    void CancelSpell(bool playSound);

    // The swipe handler (subscribed to the touch recogniser while enabled).
    void HandleSwipe(SwipeDirection direction);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Cast(Lane lane);
    // The swipe's choice: the element, or its refusal when the level does not allow it.
    void ChooseBySwipe(Element element);
    void RefuseChoice(Element element);
    static std::array<Element, 4> InitialOrder();

    Settings settings;
    std::array<Element, 4> spellOrder = InitialOrder();
    Element allowedElements = static_cast<Element>(31);
    // Weak: at teardown the start-up object, the templates and the voice may go first.
    engine::Weak<earshot::TouchInput> touch;
    engine::Weak<engine::SceneObject> chosenSpell;
    engine::Weak<engine::AudioSource> voice;
    float spellHeld = 0;
    double previousSpellCast = 0;
    bool superModeOn = false;
    SuperGauge* superGauge = nullptr;
    engine::ListenerHandle swipeListener;
    SpellChosenEvent onSpellChosen;
    SpellCastEvent onSpellCast;
};

} // namespace earshot
