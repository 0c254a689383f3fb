// Cost of one whole frame of a run as a sighted player sees it: the place's backdrop, the lanes,
// creatures standing on every lane and the HUD, updated and rasterised by SDL's software renderer
// into an off-screen picture (as a headless screenshot is), in the normal and the high-contrast
// look. Run with EARSHOT_TEST_ASSETS set to the baked assets (build/assets).
//   EARSHOT_TEST_ASSETS=build/assets build/bench/field_frame_bench
#include <benchmark/benchmark.h>

#include "../tests/support/StoryWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlOffscreenTarget.h"

namespace {
using earshot::Lane;
using testing_support::StoryWorld;

void BM_FieldFrameSoftwareRaster(benchmark::State& state) {
    auto level = StoryWorld::SimpleLevel();
    level.Environment = "Cursed Forest";
    level.EnemySpawnData[0].WaitTime = 600;
    StoryWorld w(level);
    if (state.range(1)) {
        w.Prefs().SetHighContrast(true);
        w.UntilPlaying();
        w.Game()->Restart();
        w.RunUntil([&w] { return w.Game() && !earshot::App::SceneSwitcher().Switching(); }, 10);
    }
    if (!w.UntilPlaying()) {
        state.SkipWithError("the run never began");
        return;
    }
    const char* kinds[] = {"Fire Elemental", "Water Tank", "Lightning Trickster", "Earth Elemental"};
    const Lane lanes[] = {Lane::Left, Lane::Middle, Lane::Right};
    const int enemies = static_cast<int>(state.range(0));
    for (int i = 0; i < enemies; ++i) {
        auto& e = w.Enemies().SpawnEnemy(kinds[i % 4], lanes[i % 3], 1.0f, 0.3f + 0.65f * static_cast<float>(i % 7) / 7.0f);
        e.SetSpeed(0);
        e.SetLives(1000);
    }
    auto target = engine::SdlOffscreenTarget::Create(540, 960);
    if (!target) {
        state.SkipWithError("no off-screen target");
        return;
    }
    for (auto _ : state) {
        w.Frames(1);
        engine::RenderSystem::DrawFrame(w.world, target->BeginFrame());
    }
    state.counters["enemies"] = enemies;
}
BENCHMARK(BM_FieldFrameSoftwareRaster)
    ->ArgNames({"enemies", "highContrast"})
    ->Args({3, 0})
    ->Args({12, 0})
    ->Args({3, 1})
    ->Args({12, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
