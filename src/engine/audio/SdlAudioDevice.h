#pragma once
// The sound card, through SDL2's audio device: opened once, float stereo at the mix rate, with a
// small buffer (256 to 512 frames, 5 to 11 ms) so a sound starts within about one buffer of its
// play call. SDL's own thread calls the mixer; this file is the only one that speaks to SDL audio.
#include <memory>
#include <string>

namespace engine {

class Mixer;

class SdlAudioDevice {
public:
    // Called on the audio thread after each buffer is mixed, for measurements only. Must not
    // allocate, lock or block.
    using BlockObserver = void (*)(void* user, const float* interleaved, int frames);

    struct Options {
        int bufferFrames = 512;
        BlockObserver observer = nullptr;
        void* observerUser = nullptr;
    };

    // Opens and starts the device. Returns null, with the reason in error, when none can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, const Options& options, std::string& error);
    ~SdlAudioDevice();   // stops the callback before the mixer can go away
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int BufferFrames() const { return bufferFrames_; }
    const std::string& DriverName() const { return driver_; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* user, unsigned char* stream, int bytes);

    Mixer* mixer_ = nullptr;
    Options options_;
    unsigned device_ = 0;
    int bufferFrames_ = 0;
    std::string driver_;
};

} // namespace engine
