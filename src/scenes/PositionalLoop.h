#pragma once
// The looping, distance-attenuated sound that every enemy and spell on the field carries: what
// the player hears of it as it moves down its lane.
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
} // namespace engine

namespace earshot {

struct PositionalAudioData;

engine::AudioSource& AddPositionalLoop(engine::SceneObject& object, std::shared_ptr<const engine::AudioClip> clip,
                                       const PositionalAudioData& audio);

} // namespace earshot
