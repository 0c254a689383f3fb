#pragma once
// Reads a SOFA file (HrtfSet::Load) on a thread of its own, so the frame that asks for it (the
// game's start, with headphones chosen) never waits on the disk or on libmysofa's resampling.
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "engine/audio/HrtfSet.h"

namespace engine {

class HrtfLoader {
public:
    struct Result {
        std::shared_ptr<const HrtfSet> set;   // null when the file could not be read
        std::string error;                    // then: why, naming the file
    };

    explicit HrtfLoader(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }
    bool Ready() const;
    // The set or the error; waits for the thread when it is not Ready yet.
    Result Take();

private:
    std::filesystem::path path_;
    std::future<Result> result_;
};

} // namespace engine
