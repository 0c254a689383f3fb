#pragma once
#include <cstdint>

namespace earshot {

// Which in-game overlay is shown; exactly one at a time.
enum class UIState : std::int32_t {
    Gameplay = 0,
    Pause = 1,
    Dead = 2,
    PostGame = 3,
    Intro = 4,
    PostEndless = 5,
};

} // namespace earshot
