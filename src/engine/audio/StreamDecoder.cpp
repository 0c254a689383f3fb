/*
 * Keeps open streams decoded ahead of playback, on a worker thread or on the caller's. In thread
 * mode Open leaves a stream in incoming_ and Run moves it to streams_, which only the worker
 * touches, so decoding needs no lock. In synchronous mode there is no worker, and Open and FillAll
 * use streams_ directly.
 */
#include "engine/audio/StreamDecoder.h"

#include <algorithm>
#include <chrono>

namespace engine {

StreamDecoder::StreamDecoder(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { Run(); });
}

StreamDecoder::~StreamDecoder() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
}

std::shared_ptr<AudioStream> StreamDecoder::Open(std::shared_ptr<const AudioClip> clip, bool loop) {
    auto stream = std::make_shared<AudioStream>(std::move(clip), loop);
    if (mode_ == Mode::Synchronous) {
        stream->Fill();
        streams_.push_back(stream);
        count_ = streams_.size();
        return stream;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(stream);
        ++count_;
    }
    wake_.notify_one();
    return stream;
}

void StreamDecoder::FillAll() {
    for (auto& s : streams_) {
        if (!s->Closed()) s->Fill();
    }
    // Drops only the decoder's reference; the stream lives on while another owner holds it.
    std::erase_if(streams_, [](const std::shared_ptr<AudioStream>& s) { return s->Closed(); });
    if (mode_ == Mode::Synchronous) count_ = streams_.size();
}

size_t StreamDecoder::OpenStreams() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void StreamDecoder::Run() {
    // The ring holds about 0.7 s; waking every 10 ms keeps it nearly full with a wide margin for
    // a slow disk.
    constexpr auto kPeriod = std::chrono::milliseconds(10);
    std::unique_lock lock(mutex_);
    for (;;) {
        // A timeout also falls through, giving the periodic refill.
        wake_.wait_for(lock, kPeriod, [this] { return quit_ || !incoming_.empty(); });
        if (quit_) return;
        for (auto& s : incoming_) streams_.push_back(std::move(s));
        incoming_.clear();
        // Decoding runs unlocked so that Open and OpenStreams need not wait for it.
        lock.unlock();
        FillAll();
        const size_t remaining = streams_.size();
        lock.lock();
        // Streams opened during the fill are still in incoming_, so they are counted too.
        count_ = remaining + incoming_.size();
    }
}

} // namespace engine
