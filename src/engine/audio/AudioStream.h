#pragma once
// One playing voice of a streamed clip: a ring of decoded frames between the decoder, which fills
// it from the file, and the audio callback, which drains it. Three threads touch a stream, each
// its own part: the main thread creates it and sets loop and close; the decoder owns the file and
// writes the ring; the audio callback reads the ring. No part waits for another.
//
// A live stream has no file: a producer of the caller's (our speech synthesizer's thread) feeds it
// mix-rate frames as they are made, and ends it once the sound is whole. Its voice plays what has
// come so far and ends when the feed has ended and the ring is drained; its length is unknown
// until then. The stream decoder never touches a live stream.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscRing.h"

namespace engine {

class AudioFileReader;
class Resampler;

class AudioStream {
public:
    // About 0.7 s of sound at the mix rate: room for the decoder to be late by a few frames.
    static constexpr size_t kRingFrames = 32768;

    AudioStream(std::shared_ptr<const AudioClip> clip, bool loop);
    // A live stream of 1 or 2 channels.
    static std::shared_ptr<AudioStream> Live(int channels);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int Channels() const { return channels_; }
    bool IsLive() const { return clip_ == nullptr; }

    // ---- main thread
    void SetLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
    // The voice has ended: the decoder lets go of the stream at its next pass.
    void Close() { closed_.store(true, std::memory_order_release); }
    bool Closed() const { return closed_.load(std::memory_order_acquire); }

    // ---- audio thread: reads up to frames interleaved frames; fewer when the decoder is behind.
    size_t Read(float* interleaved, size_t frames) {
        return ring_.PopMany(interleaved, frames * static_cast<size_t>(Channels())) / static_cast<size_t>(Channels());
    }
    // Times the voice wanted frames that had not been decoded yet (after its first frame).
    void NoteUnderrun() { underruns_.fetch_add(1, std::memory_order_relaxed); }
    long Underruns() const { return underruns_.load(std::memory_order_relaxed); }

    // ---- the producer of a live stream, or of a stream decoded somewhere else (the page's worklet
    // mixer is handed its frames by the main thread): adds as many of frames interleaved frames as
    // there is room for and returns how many; the rest must wait for the voice to play some.
    size_t Feed(const float* interleaved, size_t frames) {
        return ring_.PushMany(interleaved, frames * static_cast<size_t>(Channels())) / static_cast<size_t>(Channels());
    }
    // Frames waiting to be read.
    size_t Buffered() const { return ring_.Size() / static_cast<size_t>(Channels()); }
    // Nothing more comes: the voice ends once it has played what was fed.
    void EndFeed() { fedAll_.store(true, std::memory_order_release); }
    // Any thread; the audio thread asks before reading, so what it then reads holds the end.
    bool FeedEnded() const { return fedAll_.load(std::memory_order_acquire); }

    // ---- decoder thread: decodes until the ring is full or the clip's end. Returns false when the
    // file could not be opened (already logged); the voice then plays silence until stopped.
    bool Fill();

private:
    bool OpenFile();
    void Rewind();
    void PushPending();

    explicit AudioStream(int channels);

    std::shared_ptr<const AudioClip> clip_;   // null for a live stream
    int channels_;
    SpscRing<float> ring_;
    std::atomic<bool> loop_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> fedAll_{false};
    std::atomic<long> underruns_{0};

    // Decoder-thread state.
    std::unique_ptr<AudioFileReader> reader_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> readBuffer_;   // file frames, the file's own channel count
    std::vector<float> pending_;      // mix-rate frames waiting for room in the ring
    size_t pendingOffset_ = 0;
    int64_t passProduced_ = 0;        // mix-rate frames of this pass of the clip made so far
    bool passDone_ = false;
    bool failed_ = false;
};

} // namespace engine
