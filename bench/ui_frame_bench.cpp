// Cost of the UI in one frame: a level-select page of 40 buttons in a scroll view with a title and
// a back button. Layout, drawing (recorded, and rasterised by SDL's software renderer into an
// off-screen picture as a headless screenshot does), hit testing and a focus move with its reading.
//   build/bench/ui_frame_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

using namespace engine;

namespace {
struct MenuPage {
    ScreenReader reader{std::make_unique<RecordingSpeechBackend>()};
    UiEventSystem ui{&reader};
    World world;
    MenuPage() {
        auto& canvas = UiFactory::MakeCanvas(world, "Menu");
        UiFactory::MakeLabel(world, canvas, "Title", {20, 20, 500, 80}, "Level select", 40);
        auto& view = UiFactory::MakeScrollView(world, canvas, "Levels", {20, 120, 500, 700});
        for (int i = 0; i < 40; ++i) {
            UiFactory::MakeButton(world, view.Content()->Object(), "Level " + std::to_string(i), {0, 0, 0, 90},
                                  "Level " + std::to_string(i + 1) + "  * * *");
        }
        UiFactory::MakeButton(world, canvas, "Back", {20, 850, 200, 90}, "Back");
        UiLayout::Refresh(UiCanvas::Live());
    }
};
} // namespace

static void BM_UiLayout(benchmark::State& state) {
    MenuPage page;
    for (auto _ : state) UiLayout::Refresh(UiCanvas::Live());
}
BENCHMARK(BM_UiLayout);

static void BM_UiDrawRecorded(benchmark::State& state) {
    MenuPage page;
    RecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Reset();
        RenderSystem::DrawFrame(page.world, canvas);
        benchmark::DoNotOptimize(canvas.Calls().size());
    }
}
BENCHMARK(BM_UiDrawRecorded);

static void BM_UiDrawSoftwareRaster(benchmark::State& state) {
    MenuPage page;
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
    for (auto _ : state) benchmark::DoNotOptimize(page.ui.ControlAt({270, 500}));
}
BENCHMARK(BM_UiHitTest);

static void BM_FocusNextWithReading(benchmark::State& state) {
    MenuPage page;
    auto* voice = static_cast<RecordingSpeechBackend*>(&page.reader.Backend());
    for (auto _ : state) {
        page.reader.FocusNext();
        if (voice->Utterances().size() > 1000) voice->Clear();
    }
}
BENCHMARK(BM_FocusNextWithReading);
