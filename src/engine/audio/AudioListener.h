#pragma once
// The ears of the scene, on the player object: positional sources are attenuated by their distance
// to it. With several live listeners in one world the first enabled one is used.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public ComponentOf<AudioListener> {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : ComponentOf<AudioListener>(other) {}
    ~AudioListener() override;

    // The live listener of the world, or null.
    static const AudioListener* Find(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
