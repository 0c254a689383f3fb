#include "engine/audio/HrtfLoader.h"

#include <chrono>

namespace engine {

HrtfLoader::HrtfLoader(std::filesystem::path path) : path_(std::move(path)) {
    result_ = std::async(std::launch::async, [file = path_] {
        Result r;
        r.set = HrtfSet::Load(file, r.error);
        return r;
    });
}

bool HrtfLoader::Ready() const { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

HrtfLoader::Result HrtfLoader::Take() { return result_.get(); }

} // namespace engine
