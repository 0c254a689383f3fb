#pragma once
// A creature's voice: a growl while it comes and a roar as it strikes, on the enemy's own source,
// played when its animation asks for them.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Enemy;

class Monster : public engine::ComponentOf<Monster> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    struct Settings {
        Clip growl;    // optional
        Clip attack;   // optional
    };

    Monster() = default;
    explicit Monster(Settings s) : settings(std::move(s)) {}

    void PlayGrowl() { Play(settings.growl); }
    void PlayAttack() { Play(settings.attack); }

protected:
    void Awake() override;

private:
    void Play(const Clip& clip);

    Settings settings;
    Enemy* enemy = nullptr;
};

} // namespace earshot
