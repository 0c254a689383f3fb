#pragma once
#include <cstdint>

namespace earshot {

// The four mixer states the audio service blends between.
enum class MixerSnapshot : std::int32_t {
    Default = 0,     // normal play and the menus
    Pause = 1,       // pause and the end of a lost run
    MusicRoom = 2,
    IntroOutro = 3,  // a level's intro and outro voice lines
};

} // namespace earshot
