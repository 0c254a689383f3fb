#include "engine/web/WebDriver.h"

#include <algorithm>

#include <emscripten/emscripten.h>

#include "engine/scene/World.h"
#include "engine/web/WebPage.h"

extern "C" EMSCRIPTEN_KEEPALIVE void earshot_run_frame_now() { engine::WebDriver::RunNow(); }

namespace engine {

WebDriver* WebDriver::current_ = nullptr;

WebDriver::WebDriver(World& world, std::function<void()> onQuit) : world_(world), onQuit_(std::move(onQuit)) {
    current_ = this;
}

WebDriver::~WebDriver() {
    if (current_ == this) current_ = nullptr;
}

void WebDriver::RunNow() {
    if (current_) current_->RunOne();
}

void WebDriver::Start() {
    lastMs_ = WebPage::NowMs();
    // 0 frames a second: at the display's refresh. Not simulating an endless loop: the caller's
    // objects live on the heap, and this returns at once.
    emscripten_set_main_loop_arg(&WebDriver::Frame, this, 0, 0);
}

void WebDriver::Frame(void* self) { static_cast<WebDriver*>(self)->RunOne(); }

void WebDriver::RunOne() {
    if (stopped_) return;
    const double now = WebPage::NowMs();
    const double delta = std::clamp((now - lastMs_) / 1000.0, 0.0, kMaxDelta);
    lastMs_ = now;
    world_.RunFrame(delta);
    WebPage::FrameCost(WebPage::NowMs() - now);
    if (world_.App().QuitRequested()) {
        stopped_ = true;
        emscripten_cancel_main_loop();
        if (onQuit_) onQuit_();
    }
}

} // namespace engine
