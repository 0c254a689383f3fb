/*
 * Keeps a process-wide list of the enabled listeners, in the order they were enabled, and searches
 * it for the first one that belongs to a given world.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

namespace {
// Main thread only, like every component hook.
std::vector<const AudioListener*>& Live() {
    static std::vector<const AudioListener*> live;
    return live;
}
} // namespace

AudioListener::~AudioListener() { std::erase(Live(), this); }

void AudioListener::OnEnable() {
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

// Erasing an absent pointer does nothing, so the destructor may repeat this.
void AudioListener::OnDisable() { std::erase(Live(), this); }

const AudioListener* AudioListener::Find(const World& world) {
    for (const AudioListener* l : Live()) {
        if (&l->GetWorld() == &world) return l;
    }
    return nullptr;
}

} // namespace engine
