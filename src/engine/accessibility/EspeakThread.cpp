/*
 * Runs espeak-ng on a worker thread fed by a job queue. Callers append speech, rate and voice jobs
 * under mutex_; Run takes them in order, so a setting applies to the speech queued after it.
 * Synthesize passes a text to espeak-ng, whose callback hands pieces to Deliver for conversion and
 * on to Push, which waits for room in the stream. generation_ tells speech that is still wanted
 * from speech overtaken by a newer Speak or a Cancel.
 */
#include "engine/accessibility/EspeakThread.h"

#include <espeak-ng/speak_lib.h>

#include <chrono>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Resampler.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The synthesis in progress: espeak-ng's callback has no user pointer in synchronous mode.
void* g_synthesis = nullptr;

int OnSamples(short* wav, int count, espeak_EVENT*) { return EspeakThread::OnPiece(wav, count); }

constexpr auto kRoomPoll = std::chrono::milliseconds(2);
} // namespace

EspeakThread::EspeakThread(int sampleRate) : sampleRate_(sampleRate) {
    espeak_SetSynthCallback(OnSamples);
    thread_ = std::thread([this] { Run(); });
}

// quit_ is set under the lock so the worker cannot miss it between its check and its wait. The new
// generation makes a running synthesis give up, so join need not wait for the whole text.
EspeakThread::~EspeakThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        generation_.fetch_add(1, std::memory_order_acq_rel);
    }
    wake_.notify_all();
    thread_.join();
    // The worker is gone, so jobs_ needs no lock; the feeds of unspoken jobs are ended here.
    for (Job& job : jobs_) {
        if (job.feed) job.feed->EndFeed();
    }
}

void EspeakThread::Speak(std::string text, std::shared_ptr<AudioStream> feed) {
    {
        std::lock_guard lock(mutex_);
        // With the counter at 4 this job gets 5; the next Speak makes it 6, and job 5 is then
        // dropped. Counting under the lock keeps speech generations in queue order.
        const uint64_t generation = generation_.fetch_add(1, std::memory_order_acq_rel) + 1;
        Job job;
        job.kind = JobKind::Speak;
        job.text = std::move(text);
        job.feed = std::move(feed);
        job.generation = generation;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Leaves the queue alone: outdated speech is skipped when its turn comes, while rate and voice
// jobs are not checked against the generation and still apply.
void EspeakThread::Cancel() { generation_.fetch_add(1, std::memory_order_acq_rel); }

void EspeakThread::SetWordsPerMinute(int wordsPerMinute) {
    {
        std::lock_guard lock(mutex_);
        Job job;
        job.kind = JobKind::Rate;
        job.value = wordsPerMinute;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void EspeakThread::SetVoice(std::string voice, std::string language) {
    {
        std::lock_guard lock(mutex_);
        Job job;
        job.kind = JobKind::Voice;
        job.text = std::move(voice);
        job.language = std::move(language);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool EspeakThread::Idle() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && !busy_;
}

void EspeakThread::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            busy_ = false;
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop, so Idle never sees an empty queue while a job is
            // in hand.
            busy_ = true;
        }
        switch (job.kind) {
        case JobKind::Rate: espeak_SetParameter(espeakRATE, job.value, 0); break;
        case JobKind::Voice:
            if (espeak_SetVoiceByName(job.text.c_str()) != EE_OK) {
                Log::Once(LogLevel::Warning, "espeak-ng has no voice for '" + job.language + "'; English is used.");
                espeak_SetVoiceByName("en");
            }
            break;
        case JobKind::Speak: Synthesize(job); break;
        }
    }
}

void EspeakThread::Synthesize(Job& job) {
    Synthesis s;
    s.owner = this;
    s.feed = job.feed.get();
    s.generation = job.generation;
    if (Wanted(s)) {
        if (sampleRate_ != kMixRate) s.resampler = std::make_unique<Resampler>(1, sampleRate_, kMixRate);
        g_synthesis = &s;
        const espeak_ERROR err = espeak_Synth(job.text.c_str(), job.text.size() + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, nullptr);
        // Synchronous output: the call returns once the text is spoken or the callback stopped it.
        g_synthesis = nullptr;
        if (err != EE_OK) {
            Log::Once(LogLevel::Warning, "espeak-ng could not synthesize a text; the screen reader may be silent.");
        } else if (s.resampler && Wanted(s) && !s.gaveUp) {
            // Draws out the resampler's remaining samples, for speech that ran to its end.
            s.output.clear();
            s.resampler->Finish(s.output);
            Push(s);
        }
    }
    // Reached for skipped and failed speech too, so the stream is not left waiting for more.
    job.feed->EndFeed();
}

bool EspeakThread::Wanted(const Synthesis& s) const {
    return s.generation == generation_.load(std::memory_order_acquire) && !s.feed->Closed();
}

int EspeakThread::OnPiece(const short* samples, int count) {
    auto* s = static_cast<Synthesis*>(g_synthesis);
    if (!s) return 0;
    // espeak-ng goes on after 0 and stops the synthesis after 1.
    return s->owner->Deliver(*s, samples, count) ? 0 : 1;
}

bool EspeakThread::Deliver(Synthesis& s, const short* samples, int count) {
    if (s.gaveUp || !Wanted(s)) return false;
    // A null buffer marks the end of synthesis, not a failure.
    if (!samples || count <= 0) return true;
    s.input.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) s.input[static_cast<size_t>(i)] = static_cast<float>(samples[i]) / 32768.0f;
    s.output.clear();
    if (s.resampler) s.resampler->Push(s.input.data(), count, s.output);
    else s.output = s.input;
    return Push(s);
}

bool EspeakThread::Push(Synthesis& s) {
    size_t done = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (done < s.output.size()) {
        const size_t n = s.feed->Feed(s.output.data() + done, s.output.size() - done);
        done += n;
        if (done >= s.output.size()) break;
        if (!Wanted(s)) return false;
        const auto now = std::chrono::steady_clock::now();
        // Any progress restarts the stall clock, so a slow reader is waited for; only kStallMs
        // with nothing taken gives up.
        if (n > 0) lastProgress = now;
        else if (now - lastProgress > std::chrono::milliseconds(kStallMs)) {
            Log::Once(LogLevel::Warning, "Nothing plays our own synthesizer's speech (no audio output); it is dropped.");
            s.gaveUp = true;
            return false;
        }
        std::this_thread::sleep_for(kRoomPoll);
    }
    return true;
}

} // namespace engine
