// Cost of the UI in one frame: a level-select page of 40 buttons in a scroll view with a title and
// a back button. Layout, drawing (recorded, and rasterised by SDL's software renderer into an
// off-screen picture as a headless screenshot does), hit testing and a focus move with its reading.
// Then whole frames of the game's own menu (the main menu, the level select with every level
// listed), updated and rasterised the same way, in the normal and the high-contrast look; these
// need the baked assets:
//   EARSHOT_TEST_ASSETS=build/assets build/bench/ui_frame_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/support/MenuWorld.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlOffscreenTarget.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiCanvas.h"
#include "engine/input/UiEventSystem.h"
#include "engine/accessibility/UiFactory.h"
#include "engine/ui/UiLayout.h"
#include "ui/menus/MenuNavigator.h"

using namespace engine;

namespace {
// The page brings its own reader, event system and world, so each benchmark starts from a fresh
// menu. The order of the fields matters: ui takes the address of reader, so reader has to be
// declared, and thus built, before it.
struct MenuPage {
    ScreenReader reader{std::make_unique<RecordingSpeechBackend>()};
    UiEventSystem ui{&reader};
    World world;
    MenuPage() {
        auto& canvas = UiFactory::MakeCanvas(world, "Menu");
        UiFactory::MakeLabel(world, canvas, "Title", {20, 20, 500, 80}, "Level select", 40);
        auto& view = UiFactory::MakeScrollView(world, canvas, "Levels", {20, 120, 500, 700});
        for (int i = 0; i < 40; ++i) {
            // The object's name counts from 0 and its text from 1: i = 0 makes "Level 0", which
            // shows "Level 1  * * *".
            UiFactory::MakeButton(world, view.Content()->Object(), "Level " + std::to_string(i), {0, 0, 0, 90},
                                  "Level " + std::to_string(i + 1) + "  * * *");
        }
        UiFactory::MakeButton(world, canvas, "Back", {20, 850, 200, 90}, "Back");
        // Laid out once here, outside the timed loops, so drawing and hit testing don't begin on a
        // page without a layout.
        UiLayout::Refresh(UiCanvas::Live());
    }
};
} // namespace

static void BM_UiLayout(benchmark::State& state) {
    MenuPage page;
    // Nothing changes between passes, so this times a refresh of a page that is already laid out.
    for (auto _ : state) UiLayout::Refresh(UiCanvas::Live());
}
BENCHMARK(BM_UiLayout);

static void BM_UiDrawRecorded(benchmark::State& state) {
    MenuPage page;
    RecordingCanvas canvas;
    for (auto _ : state) {
        // Each pass starts with an empty recording; without this the list of calls would carry
        // over from frame to frame.
        canvas.Reset();
        RenderSystem::DrawFrame(page.world, canvas);
        benchmark::DoNotOptimize(canvas.Calls().size());
    }
}
BENCHMARK(BM_UiDrawRecorded);

static void BM_UiDrawSoftwareRaster(benchmark::State& state) {
    MenuPage page;
    // The size holds the whole page: the Back button ends at 850 + 90 = 940 and the scroll view at
    // 20 + 500 = 520.
    auto target = SdlOffscreenTarget::Create(540, 960);
    if (!target) {
        state.SkipWithError("no off-screen target");
        return;
    }
    for (auto _ : state) RenderSystem::DrawFrame(page.world, target->BeginFrame());
}
BENCHMARK(BM_UiDrawSoftwareRaster)->Unit(benchmark::kMillisecond);

static void BM_UiHitTest(benchmark::State& state) {
    MenuPage page;
    // The point lies inside the scroll view, which spans 20 to 520 across and 120 to 820 down.
    for (auto _ : state) benchmark::DoNotOptimize(page.ui.ControlAt({270, 500}));
}
BENCHMARK(BM_UiHitTest);

static void BM_FocusNextWithReading(benchmark::State& state) {
    MenuPage page;
    // The cast is unchecked and holds only because MenuPage gives its reader a
    // RecordingSpeechBackend; change both together.
    auto* voice = static_cast<RecordingSpeechBackend*>(&page.reader.Backend());
    for (auto _ : state) {
        page.reader.FocusNext();
        // Keeps the recorded speech from growing with the number of iterations.
        if (voice->Utterances().size() > 1000) voice->Clear();
    }
}
BENCHMARK(BM_FocusNextWithReading);

// range(0): the page (0 the main menu, 1 the level select); range(1): the high-contrast look;
// range(2): whether the frame is stepped too (its update and its sound) or only drawn.
static void BM_MenuFrameSoftwareRaster(benchmark::State& state) {
    const bool highContrast = state.range(1) != 0, stepped = state.range(2) != 0;
    testing_support::MenuWorld w([highContrast](earshot::Preferences& p) {
        p.SetHighContrast(highContrast);
        p.SetStoryModeProgress(100);   // every level listed
        p.SetLevelsTriedProgress(100);
    });
    w.ToMenu();
    if (state.range(0) == 1) {
        auto* nav = w.world.FindObjectOfType<earshot::MenuNavigator>();
        if (!nav) {
            state.SkipWithError("no menu");
            return;
        }
        nav->Open(earshot::MenuPageId::LevelSelect);
        w.Seconds(0.5);
    }
    auto target = SdlOffscreenTarget::Create(540, 960);
    if (!target) {
        state.SkipWithError("no off-screen target");
        return;
    }
    for (auto _ : state) {
        if (stepped) w.Frames(1);
        RenderSystem::DrawFrame(w.world, target->BeginFrame());
    }
}
BENCHMARK(BM_MenuFrameSoftwareRaster)
    ->ArgNames({"levelSelect", "highContrast", "stepped"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
