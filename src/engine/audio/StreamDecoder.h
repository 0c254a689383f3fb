#pragma once
// Keeps every playing stream's ring filled. With a real device it runs its own thread, which wakes
// every few milliseconds (or when a stream starts) and decodes ahead; offline, the renderer asks it
// to fill every stream before each block, on the rendering thread, so the output never depends on
// how the threads happened to run.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace engine {

class StreamDecoder {
public:
    enum class Mode { Thread, Synchronous };
    // Whether this build has threads for the decoder. The web build has not: the page has one
    // thread, so its device's decoder is a synchronous one that each frame fills.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kHasThreads = false;
#else
    static constexpr bool kHasThreads = true;
#endif
    explicit StreamDecoder(Mode mode);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // Main thread: a new stream for a voice that is about to start. Synchronous mode decodes its
    // first ring-full at once; the thread does it in the background (the voice waits in silence).
    std::shared_ptr<AudioStream> Open(std::shared_ptr<const AudioClip> clip, bool loop);
    // Synchronous mode: fill every open stream now, and forget the closed ones.
    void FillAll();
    size_t OpenStreams() const;

private:
    void Run();

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<AudioStream>> incoming_;   // guarded by mutex_
    std::vector<std::shared_ptr<AudioStream>> streams_;    // the decoder's own list
    size_t count_ = 0;                                      // guarded by mutex_
    bool quit_ = false;                                     // guarded by mutex_
    std::thread thread_;
};

} // namespace engine
