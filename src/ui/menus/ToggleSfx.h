#pragma once
// A toggle's on and off sounds, for players who are not using the screen reader (forcePlayback
// plays them in both modes). An unusable toggle is silent.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"

namespace engine {
class AudioClip;
class Toggle;
} // namespace engine

namespace earshot {

class Audio;

class ToggleSfx : public engine::ComponentOf<ToggleSfx> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    ToggleSfx(Audio& audio, Clip onSfx, Clip offSfx, bool forcePlayback = false)
        : audio(&audio), onSfx(std::move(onSfx)), offSfx(std::move(offSfx)), forcePlayback(forcePlayback) {}

protected:
    void Start() override;

private:
    void HandleChange(bool isOn);
    Audio* audio;
    Clip onSfx, offSfx;
    bool forcePlayback;
    engine::Weak<engine::Toggle> toggle;
};

} // namespace earshot
