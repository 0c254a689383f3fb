/*
 * Gives an object a looping, positional audio source in the World mixer group, taking its range,
 * rolloff and volume from data.
 */
#include "scenes/PositionalLoop.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "scenes/CombatData.h"

namespace earshot {

engine::AudioSource& AddPositionalLoop(engine::SceneObject& object, std::shared_ptr<const engine::AudioClip> clip,
                                       const PositionalAudioData& audio) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetLoop(true);
    source.SetPositional(true);
    source.SetDistances(audio.minDistance, audio.maxDistance);
    source.SetRolloff(audio.rolloff);
    source.SetVolume(audio.volume);
    source.SetGroup(engine::MixerGroup::World);
    // Returned so the caller can go on using it; BuildSpellTemplates reads the clip back from it.
    return source;
}

} // namespace earshot
