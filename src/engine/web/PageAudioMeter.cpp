/*
 * Lets the page read a running audio count through the most recently constructed meter.
 */
#include "engine/web/PageAudioMeter.h"

#include <emscripten/emscripten.h>

#include "engine/audio/AudioSystem.h"

// Gives -1 when no meter is registered, which keeps that case apart from 0 frames mixed.
extern "C" EMSCRIPTEN_KEEPALIVE double earshot_voice_frames_mixed() {
    const auto* meter = engine::PageAudioMeter::Current();
    return meter ? meter->VoiceFramesMixed() : -1;
}

namespace engine {

PageAudioMeter* PageAudioMeter::current_ = nullptr;

PageAudioMeter::PageAudioMeter(const AudioSystem& audio) : audio_(audio) { current_ = this; }

PageAudioMeter::~PageAudioMeter() {
    if (current_ == this) current_ = nullptr;
}

double PageAudioMeter::VoiceFramesMixed() const { return static_cast<double>(audio_.FramesMixedIn(MixerGroup::Voice)); }

} // namespace engine
