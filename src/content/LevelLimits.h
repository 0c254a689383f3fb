#pragma once
// The ranges a level file's numbers and texts must keep for a run to be winnable and losable fairly.
// The catalogue clamps a value outside its range (with one warning naming the file and key), and
// `earshot levels check` reports it.
#include <cstddef>

namespace earshot {

struct LevelLimits {
    static constexpr int MIN_LIVES = 1;             // fewer: the run would be "won" with no life left
    static constexpr int MAX_LIVES = 10;
    static constexpr float MIN_FOG_DISTANCE = 1.0f;  // 0 or less hides the whole field
    static constexpr float MAX_FOG_DISTANCE = 500.0f;
    static constexpr float MIN_PERFORMANCE_THRESHOLD = 0.0f;  // below 0 the performance star is out of reach
    static constexpr float MAX_PERFORMANCE_THRESHOLD = 100.0f;
    static constexpr std::size_t MAX_NAME_CHARACTERS = 120;   // the intro says the name aloud
    // One spawn instruction.
    static constexpr float MIN_WAIT_SECONDS = 0.0f;
    static constexpr float MAX_WAIT_SECONDS = 120.0f;
    static constexpr float MIN_SPAWN_DISTANCE = 0.1f;  // nearer, an enemy strikes before it can be heard coming
    static constexpr float MAX_SPAWN_DISTANCE = 1.0f;  // the lane's spawn point
    static constexpr float MIN_DIFFICULTY = 0.25f;     // slower, an enemy takes minutes down its lane
    static constexpr float MAX_DIFFICULTY = 4.0f;      // faster, it strikes moments after it is heard
};

} // namespace earshot
