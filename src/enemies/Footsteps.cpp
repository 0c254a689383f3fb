/*
 * Picks a footstep clip at random, redrawing until it differs from the last, and plays it on the
 * enemy's source.
 */
#include "enemies/Footsteps.h"

#include "core/CosmeticRandom.h"
#include "enemies/Enemy.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"

namespace earshot {

void Footsteps::Awake() { enemy = GetComponent<Enemy>(); }

void Footsteps::PlayFootstep() {
    if (footsteps.empty()) return;
    int index = previousFootstepIndex;
    const int count = static_cast<int>(footsteps.size());
    // A single clip skips the redraw, which could never end with nothing else to draw.
    if (count > 1) {
        while (index == previousFootstepIndex) index = CosmeticRandom::For(CosmeticDraw::Sounds).Range(0, count);
    }
    previousFootstepIndex = index;
    const Clip& clip = footsteps[static_cast<size_t>(index)];
    if (clip && enemy && enemy->AudioSource3D()) enemy->AudioSource3D()->PlayOneShot(clip, 1.0f);
}

} // namespace earshot
