#pragma once
// An enemy's footfalls, played on its own source when its run animation puts a foot down. Never the
// same clip twice in a row, so a walk does not sound like a loop.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

namespace earshot {

class Enemy;

class Footsteps : public engine::ComponentOf<Footsteps> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    Footsteps() = default;
    explicit Footsteps(std::vector<Clip> clips) : footsteps(std::move(clips)) {}

    void PlayFootstep();
    // The clip the last footstep played (starts at 0, so a walk with several clips never opens
    // with the first).
    int PreviousFootstepIndex() const { return previousFootstepIndex; }

protected:
    void Awake() override;

private:
    std::vector<Clip> footsteps;
    Enemy* enemy = nullptr;
    int previousFootstepIndex = 0;
};

} // namespace earshot
