#pragma once
// espeak-ng on a thread of its own, so the main thread never waits for a synthesis. Utterances are
// synthesized there in order, and every piece espeak-ng hands over (a few tens of milliseconds of
// speech) goes at once into the utterance's live stream, which its voice is already playing: speech
// is heard after the first piece, not after the whole text.
//
// The main thread only queues work, under a lock the thread never holds while it synthesizes. A new
// utterance or Cancel moves a generation counter on; the synthesis callback checks it between
// pieces and stops a synthesis that is no longer wanted, whose stream is then ended. Rate and voice
// changes are queued too, so they apply from the next utterance, in order.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class AudioStream;
class Resampler;

class EspeakThread {
public:
    // espeak-ng must be initialized (at sampleRate) before, and left alone by every other thread.
    explicit EspeakThread(int sampleRate);
    // Cancels what is being synthesized and joins the thread: within one piece of speech.
    ~EspeakThread();
    EspeakThread(const EspeakThread&) = delete;
    EspeakThread& operator=(const EspeakThread&) = delete;

    // ---- main thread
    // Drops every utterance queued or being synthesized, then queues this one into feed (mono, at
    // the mix rate), which is ended once the text is spoken or dropped.
    void Speak(std::string text, std::shared_ptr<AudioStream> feed);
    void Cancel();
    void SetWordsPerMinute(int wordsPerMinute);
    // A voice name as espeak-ng knows it; language names the warning when there is none.
    void SetVoice(std::string voice, std::string language);
    // Nothing is queued or being synthesized (for tests waiting on speech, with a deadline).
    bool Idle() const;

    // How long a synthesis waits for its voice to make room in a full stream before it gives up on
    // the utterance (no audio device is draining it).
    static constexpr int kStallMs = 2000;

    // espeak-ng's synthesis callback hands each piece here; only the thread's synthesis calls it.
    // Returns nonzero to stop the synthesis.
    static int OnPiece(const short* samples, int count);

private:
    enum class JobKind : uint8_t { Speak, Rate, Voice };
    struct Job {
        JobKind kind = JobKind::Speak;
        std::string text;       // Speak: the text; Voice: the voice's name
        std::string language;   // Voice: for the warning
        int value = 0;          // Rate: words per minute
        std::shared_ptr<AudioStream> feed;
        uint64_t generation = 0;
    };
    // What the synthesis callback works on; only the thread touches it.
    struct Synthesis {
        EspeakThread* owner = nullptr;
        AudioStream* feed = nullptr;
        uint64_t generation = 0;
        std::unique_ptr<Resampler> resampler;
        std::vector<float> input, output;
        bool gaveUp = false;
    };

    void Run();
    void Synthesize(Job& job);
    // Converts a piece and feeds it; false when the utterance is no longer wanted.
    bool Deliver(Synthesis& s, const short* samples, int count);
    bool Push(Synthesis& s);
    bool Wanted(const Synthesis& s) const;

    const int sampleRate_;
    std::atomic<uint64_t> generation_{0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;   // guarded by mutex_
    bool busy_ = false;      // guarded by mutex_: a job is being done
    bool quit_ = false;      // guarded by mutex_
    std::thread thread_;
};

} // namespace engine
