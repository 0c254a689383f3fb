// One frame of a busy playing field: enemies walking every lane with their loops sounding, spells
// in flight, the offline mix of the frame, the elemental checks. Run with EARSHOT_TEST_ASSETS set to
// the baked assets (build/assets).
#include <benchmark/benchmark.h>

#include "../tests/support/CombatWorld.h"

namespace {
using earshot::Lane;
using earshot::SwipeDirection;

void BM_CombatFrame(benchmark::State& state) {
    testing_support::CombatWorld w;
    const int enemies = static_cast<int>(state.range(0));
    const Lane lanes[] = {Lane::Left, Lane::Middle, Lane::Right};
    for (int i = 0; i < enemies; ++i) {
        auto& e = w.Spawn(i % 2 ? "Fire Tank" : "Water Elemental", lanes[i % 3], 0.3f + 0.7f * (i % 7) / 7.0f);
        e.SetSpeed(0);   // standing: a walk would end in their attacks long before the timing does
        e.SetLives(1000);   // they soak up the spells and stay on the field
    }
    int frame = 0;
    for (auto _ : state) {
        // A cast every half second: choose and cast take six frames of the 32.
        const int phase = frame++ % 32;
        if (phase == 0) w.Swipe(SwipeDirection::Right);
        else if (phase == 3) w.Swipe(lanes[(frame / 32) % 3] == Lane::Left ? SwipeDirection::Left : SwipeDirection::Up);
        else w.Frames(1);
    }
    state.counters["enemies"] = enemies;
    state.counters["voices"] = w.audio.PlayingVoices();
}
BENCHMARK(BM_CombatFrame)->Arg(3)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);
} // namespace
