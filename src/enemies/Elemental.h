#pragma once
// An enemy's elemental weakness: a spell of an element the enemy is weak to damages it and counts
// as a good hit; any other element is shrugged off and counts as a bad hit. An enemy that must not
// be hit turns both around (the damage still lands).
#include <memory>
#include <vector>

#include "core/Element.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Enemy;

class Elemental : public engine::ComponentOf<Elemental> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    struct Settings {
        Element element = Element::Fire;   // the enemy's own element (drawn, never judged)
        std::vector<Element> weaknesses;
        Clip goodHitSound;                 // on the enemy's own source; optional
        Clip badHitSound;
        bool reversePerformanceActions = false;
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    Elemental() = default;
    explicit Elemental(Settings s) : settings(std::move(s)) {}

    void HandleImpact(Element element, int damage);

    Element GetElement() const { return settings.element; }
    const std::vector<Element>& Weaknesses() const { return settings.weaknesses; }
    engine::Event<>& OnGoodHit() { return onGoodHit; }
    engine::Event<>& OnBadHit() { return onBadHit; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Settings settings;
    Enemy* enemy = nullptr;
    engine::Event<> onGoodHit;
    engine::Event<> onBadHit;
};

} // namespace earshot
