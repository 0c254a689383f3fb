#pragma once
// A cast spell: cloned from one of the spellcaster's five templates at the player's end of a lane,
// it flies level to the lane's far end with its own positional sound panned to the lane. An enemy
// of its lane that it meets makes it strike; a spell that reaches the far end untouched is a missed
// hit. The template also carries the four sounds the spellcaster plays for choosing, readying,
// casting and cancelling it.
#include <memory>

#include "core/Element.h"
#include "core/Lane.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "player/LanePanFollower.h"
#include "player/RunContext.h"

namespace engine {
class AudioClip;
class AudioSource;
class TriggerVolume;
} // namespace engine

namespace earshot {

class Spell : public engine::ComponentOf<Spell> {
public:
    // Enemies recognise spells by this tag on the spell object (which also needs a trigger volume).
    static constexpr const char* TAG = "Spell";

    using Clip = std::shared_ptr<const engine::AudioClip>;

    struct Settings {
        Element element = Element::Fire;
        float speed = 20.0f;   // world units per second
        int damage = 1;
        Clip selectClip, spellReady, castClip, cancelClip;   // played by the spellcaster
        Clip impactClip;                                     // on the spell's own source; optional
        LaneLoops flightLoops;                               // its flight sound, plain and lane-marked
        RunContextPtr run;   // the run this component plays in (handed in by the scene set-up)
    };

    Spell() : Spell(Settings{}) {}
    explicit Spell(Settings s);

    // Aims the fresh clone down the lane.
    void Cast(earshot::Lane lane);
    // The spell strikes an enemy of its lane.
    void Impact();

    earshot::Lane Lane() const { return lane; }
    earshot::Element Element() const { return settings.element; }
    int Damage() const { return settings.damage; }
    float Speed() const { return settings.speed; }
    const Clip& SelectClip() const { return settings.selectClip; }
    const Clip& SpellReady() const { return settings.spellReady; }
    const Clip& CastClip() const { return settings.castClip; }
    const Clip& CancelClip() const { return settings.cancelClip; }
    bool Stopped() const { return stopped; }
    // Seconds of the impact sound (0 without one).
    double ImpactLength() const;
    engine::Vec3 EndPosition() const { return endPosition; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine DestroyAfterImpact(double seconds);

    Settings settings;
    engine::AudioSource* audioSource3D = nullptr;
    LanePanFollower pan;
    engine::Vec3 endPosition{};
    engine::TriggerVolume* coll = nullptr;
    bool stopped = false;
    earshot::Lane lane = earshot::Lane::Middle;
};

} // namespace earshot
