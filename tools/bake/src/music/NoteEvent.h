#pragma once
#include <string>

namespace bake {

// One note of a tune, in seconds from the start of the song.
struct NoteEvent {
    double time = 0.0;
    double gate = 0.0;
    int midi = 60;
    double velocity = 0.8;
    std::string instrument;
};

}  // namespace bake
