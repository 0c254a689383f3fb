/*
 * Connects the mixer to an SDL output device. Open fills in the object completely before it starts
 * playback, and from then on SDL's thread enters Callback, which has the mixer write straight into
 * SDL's buffer and then shows the result to the optional observer. The mixer is held by plain
 * pointer and must outlive the device.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->mixer_ = &mixer;
    device->options_ = options;

    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = static_cast<Uint16>(options.bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer's format holds.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        // Balances the init above; the destructor skips its own quit because device_ is still 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->bufferFrames_ = have.samples;
    if (const char* driver = SDL_GetCurrentAudioDriver()) device->driver_ = driver;
    // SDL opens devices paused, so no callback can run before this call.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);   // waits for a callback under way to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // The size arrives in bytes: 4096 bytes of stereo float are 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kMixChannels);
    auto* out = reinterpret_cast<float*>(stream);
    self->mixer_->Render(out, frames);
    if (self->options_.observer) self->options_.observer(self->options_.observerUser, out, frames);
}

} // namespace engine
