#pragma once
// Keeps the enemies on top of the bed: while any enemy is on the field the mixer's ducking key is
// on, so the music and the ambience step down (by the depths in the mixer's data) and come back
// once the field has been clear for a moment. Keyed by the field rather than by a level heard in
// the mix, a far, faint enemy ducks the bed as much as a near one. The world's audio system is
// looked up on each call, so the key is let go safely however the program ends.
#include "engine/scene/Component.h"

namespace earshot {

class EnemyManager;

class BedDucking : public engine::ComponentOf<BedDucking> {
public:
    explicit BedDucking(EnemyManager& enemies);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetKey(bool on);
    EnemyManager& enemies;
};

} // namespace earshot
