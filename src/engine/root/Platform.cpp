/*
 * Builds the services of a run in dependency order, connects them with bare pointers, references
 * and callbacks, and registers input, reader, UI and drawing with the world as systems. From then
 * on callbacks carry close, fullscreen and screen sleep changes to the platform or its window. The
 * destructor takes the systems out of the world first, then frees the users of a service before
 * the service itself. The newest instance becomes the current one and remembers the one before, so
 * instances must go newest first, and the world must outlive them.
 */
#include "engine/root/Platform.h"

#include <cassert>
#include <chrono>
#include <thread>

#include "engine/accessibility/AudioSourceSpeechSink.h"
#include "engine/accessibility/RecordingSpeechBackend.h"
#include "engine/accessibility/ScreenReader.h"
#include "engine/input/InputRouter.h"
#include "engine/input/SdlGamepads.h"
#include "engine/input/TouchScreen.h"
#include "engine/input/UiEventSystem.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlFonts.h"
#include "engine/scene/World.h"

#if defined(__EMSCRIPTEN__)
#include "engine/web/PageVibration.h"
#endif

namespace engine {

namespace {
Platform* g_current = nullptr;
} // namespace

Platform::Platform(World& world, PlatformOptions options) : world_(world), previous_(g_current) {
    g_current = this;
    world.App().SetHeadless(options.headless);
    if (!options.headless) {
        window_ = SdlWindow::Open(options.window);
        if (!window_) Log::Warning("The game runs without a window.");
    }
    SpeechAudioSink* sink = options.speechSink;
    // A sink passed in the options stays the caller's to free; only one made here is kept in
    // ownSink_.
    if (!sink) {
        ownSink_ = std::make_unique<AudioSourceSpeechSink>(world);
        sink = ownSink_.get();
    }
    auto backend = SpeechBackendFactory::Create(options.speech, sink);
    if (options.speech == SpeechChoice::PacedRecording) {
        if (auto* recording = dynamic_cast<RecordingSpeechBackend*>(backend.get())) {
            recording->SetPace([&world] { return world.Time().RealTime(); });
        }
    }
    reader_ = std::make_unique<ScreenReader>(std::move(backend), options.screenReaderOn);
    touches_ = std::make_unique<TouchScreen>();
    ui_ = std::make_unique<UiEventSystem>(reader_.get());
    input_ = std::make_unique<InputRouter>(*touches_, *reader_, *ui_, window_.get());
    render_ = std::make_unique<RenderSystem>(window_.get());
    // WindowedDriver asks the same question to start the next frame without waiting, so the steps
    // inside a key's synthetic touch can go undrawn.
    render_->SetSkipFrame([this] { return input_->Synth().ChangesNextStep(); });
    // Auto in a headless run gives false, On in a headless run still gives true, and Off gives
    // false either way.
    const bool pads = options.pads == PadChoice::On || (options.pads == PadChoice::Auto && !options.headless);
    if (pads) {
        auto pads = SdlGamepads::Open();
#if defined(__EMSCRIPTEN__)
        // A phone has no pad to rumble: it vibrates itself.
        if (pads) pads->SetRumbleElsewhere(VibratePhone);
#endif
        pads_ = std::move(pads);
        input_->SetPadSource(pads_.get());
    }

    input_->OnToggleFullscreen.Add([this] { ToggleFullscreen(); });
    input_->OnCloseRequested.Add([this] { closeRequested_ = true; });
    if (window_) {
        textMetrics_ = SdlFonts::InstallAsTextMetrics(window_->Fonts());
        SdlWindow* w = window_.get();
        world.App().onScreenSleepChanged = [w](ScreenSleep mode) { w->KeepAwake(mode == ScreenSleep::NeverSleep); };
        // The callback only hears of later changes, so the mode already set is applied once here.
        w->KeepAwake(world.App().GetScreenSleep() == ScreenSleep::NeverSleep);
    }

    // Input first: the touch list and the UI see this frame's events before the reader speaks.
    world.AddSystem(*input_);
    world.AddSystem(*reader_);
    world.AddSystem(*ui_);
    world.AddSystem(*render_);
}

Platform::~Platform() {
    world_.RemoveSystem(*render_);
    world_.RemoveSystem(*ui_);
    world_.RemoveSystem(*reader_);
    world_.RemoveSystem(*input_);
    // The callback holds the bare window pointer, so it must be gone before window_ is freed.
    if (window_) world_.App().onScreenSleepChanged = nullptr;
    textMetrics_.reset();
    render_.reset();
    // Input holds a bare pointer to the pads; it is cleared while both still exist.
    if (input_) input_->SetPadSource(nullptr);
    pads_.reset();
    input_.reset();
    ui_.reset();
    touches_.reset();
    // UI and input were given the reader, and its voice may speak through ownSink_, so it is freed
    // after them and before the sink.
    reader_.reset();
    ownSink_.reset();
    window_.reset();
    if (g_current == this) g_current = previous_;
}

Platform& Platform::Get() {
    assert(g_current && "no platform: create engine::Platform after the World at start");
    return *g_current;
}
Platform* Platform::Current() { return g_current; }

void Platform::RequestScreenshot(std::string path, double atSeconds) { render_->RequestScreenshot(std::move(path), atSeconds); }

bool Platform::WaitForInput(double seconds) {
    if (window_) return window_->WaitForEvent(seconds);
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return false;
}

void Platform::ToggleFullscreen() {
    if (window_) window_->ToggleFullscreen();
}

} // namespace engine
