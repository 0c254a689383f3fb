/*
 * Plays either voice as a one-shot; a missing clip, enemy or source means silence.
 */
#include "enemies/Monster.h"

#include "enemies/Enemy.h"
#include "engine/audio/AudioSource.h"

namespace earshot {

void Monster::Awake() { enemy = GetComponent<Enemy>(); }

void Monster::Play(const Clip& clip) {
    if (clip && enemy && enemy->AudioSource3D()) enemy->AudioSource3D()->PlayOneShot(clip, 1.0f);
}

} // namespace earshot
