#pragma once
// What the page can ask of the mix at any moment (for tests and benchmarks, through
// Module._earshot_voice_frames_mixed): the frames of speech the audio callback has mixed so far.
namespace engine {

class AudioSystem;

class PageAudioMeter {
public:
    explicit PageAudioMeter(const AudioSystem& audio);
    ~PageAudioMeter();
    PageAudioMeter(const PageAudioMeter&) = delete;
    PageAudioMeter& operator=(const PageAudioMeter&) = delete;

    static const PageAudioMeter* Current() { return current_; }
    double VoiceFramesMixed() const;

private:
    const AudioSystem& audio_;
    static PageAudioMeter* current_;
};

} // namespace engine
