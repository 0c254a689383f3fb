#include "engine/audio/HrtfLoader.h"

#include <chrono>

namespace engine {

HrtfLoader::HrtfLoader(std::filesystem::path path) : path_(std::move(path)) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The web build has no threads: the file is read now (from the page's packed data, in memory).
    std::promise<Result> done;
    Result r;
    r.set = HrtfSet::Load(path_, r.error);
    done.set_value(std::move(r));
    result_ = done.get_future();
#else
    result_ = std::async(std::launch::async, [file = path_] {
        Result r;
        r.set = HrtfSet::Load(file, r.error);
        return r;
    });
#endif
}

bool HrtfLoader::Ready() const { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

HrtfLoader::Result HrtfLoader::Take() { return result_.get(); }

} // namespace engine
