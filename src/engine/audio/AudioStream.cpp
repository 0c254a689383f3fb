/*
 * Decodes a streamed clip's file into mix-rate frames and pushes them into the ring that the audio
 * callback drains. Fill opens the file on its first call, then repeats one cycle: push what is
 * left over, read a block, convert its channels and rate, and trim or pad the pass to the clip's
 * length. Samples that find no room wait in pending_ for the next Fill.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioFileReader.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Resampler.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr int64_t kReadFrames = 4096;
}

// The ring counts samples, not frames: a stereo clip gets 32768 * 2 = 65536. The clip must not be
// null, since its channel count is read here.
AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, bool loop)
    : clip_(std::move(clip)), channels_(clip_->Channels()), ring_(kRingFrames * static_cast<size_t>(channels_)),
      loop_(loop) {}

AudioStream::AudioStream(int channels)
    : channels_(channels), ring_(kRingFrames * static_cast<size_t>(channels)), loop_(false) {
    assert((channels == 1 || channels == 2) && "a live stream has one or two channels");
}

std::shared_ptr<AudioStream> AudioStream::Live(int channels) {
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<AudioStream>(new AudioStream(channels));
}

// Defined here because the header only forward-declares the reader and resampler that the
// unique_ptrs delete.
AudioStream::~AudioStream() = default;

bool AudioStream::OpenFile() {
    std::string error;
    reader_ = AudioFileReader::Open(clip_->Path(), error);
    if (!reader_) {
        Log::Once(LogLevel::Warning, "Audio clip '" + clip_->Path().string() + "' " + error +
                                         " while streaming; it plays as silence.");
        // Later Fill calls return at once instead of trying the file again.
        failed_ = true;
        return false;
    }
    if (reader_->SampleRate() != kMixRate) {
        resampler_ = std::make_unique<Resampler>(clip_->Channels(), reader_->SampleRate(), kMixRate);
    }
    readBuffer_.resize(static_cast<size_t>(kReadFrames * reader_->Channels()));
    return true;
}

void AudioStream::Rewind() {
    reader_->Seek(0);
    if (resampler_) resampler_->Reset();
    passProduced_ = 0;
    passDone_ = false;
}

// With 8192 samples pending and room for 3000, the offset moves to 3000 and 5192 wait. The vector
// is cleared only once all are in, so an empty pending_ means nothing is left to push.
void AudioStream::PushPending() {
    if (pendingOffset_ >= pending_.size()) return;
    pendingOffset_ += ring_.PushMany(pending_.data() + pendingOffset_, pending_.size() - pendingOffset_);
    if (pendingOffset_ >= pending_.size()) {
        pending_.clear();
        pendingOffset_ = 0;
    }
}

bool AudioStream::Fill() {
    assert(!IsLive() && "a live stream is fed by its producer; do not hand it to the stream decoder");
    if (failed_) return false;
    if (!reader_ && !OpenFile()) return false;
    const int channels = clip_->Channels();
    const int fileChannels = reader_->Channels();
    const int64_t target = clip_->Frames();
    for (;;) {
        PushPending();
        if (!pending_.empty()) return true;   // the ring is full
        if (passDone_) {
            // Loop is read only between passes, so switching it off lets the current pass play
            // out.
            if (!loop_.load(std::memory_order_relaxed)) return true;
            Rewind();
        }
        if (ring_.Space() < static_cast<size_t>(kReadFrames * channels)) return true;

        int64_t got = reader_->Read(readBuffer_.data(), kReadFrames);
        std::vector<float>& out = pending_;
        if (fileChannels != channels || resampler_) {
            // Keep the first two channels, then convert the rate.
            std::vector<float> frames(static_cast<size_t>(got * channels));
            for (int64_t f = 0; f < got; ++f) {
                for (int c = 0; c < channels; ++c) {
                    frames[static_cast<size_t>(f * channels + c)] = readBuffer_[static_cast<size_t>(f * fileChannels + c)];
                }
            }
            if (resampler_) {
                resampler_->Push(frames.data(), got, out);
                // The end of the file draws the last frames out of the resampler before any
                // padding is worked out.
                if (got == 0) resampler_->Finish(out);
            } else {
                out = std::move(frames);
            }
        } else {
            out.assign(readBuffer_.begin(), readBuffer_.begin() + static_cast<std::ptrdiff_t>(got * channels));
        }
        int64_t made = static_cast<int64_t>(out.size()) / channels;
        // The voice counts frames to know where the clip ends, so each pass is exactly the clip's
        // length: a file that ends early is padded with silence, one that runs long is cut.
        if (passProduced_ + made > target) {
            // With a target of 10000 frames and 8192 already produced, a block of 4096 is cut to
            // 1808.
            made = target - passProduced_;
            out.resize(static_cast<size_t>(made * channels));
        }
        passProduced_ += made;
        if (got == 0 && passProduced_ < target) {
            const int64_t pad = target - passProduced_;
            out.insert(out.end(), static_cast<size_t>(pad * channels), 0.0f);
            passProduced_ = target;
        }
        if (passProduced_ >= target) passDone_ = true;
    }
}

} // namespace engine
