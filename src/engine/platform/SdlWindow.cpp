/*
 * Opens the game's window through SDL, hands out a canvas for each frame and turns SDL's events
 * into the engine's own. Open builds the parts in order (video, window, renderer, fonts, canvas),
 * and the destructor takes them down with the canvas first. Poll passes waiting events one by one
 * to Translate; WaitForEvent may take one off SDL's queue early, and Poll then delivers that one
 * first. Size changes are written to Screen, from which Poll takes the size that finger positions
 * are scaled by.
 */
#include "engine/platform/SdlWindow.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include <SDL.h>

#include "engine/log/Log.h"
#include "engine/app/Screen.h"
#include "engine/draw/Picture.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/SdlFonts.h"

namespace engine {

namespace {
// Works on keycodes, so the keyboard layout decides: a key counts as W when it types w, wherever
// it sits. A letter without a case here comes out as Unknown, which Translate then turns into
// Key::Letter.
Key ToKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_p: return Key::P;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F2: return Key::F2;
    case SDLK_F11: return Key::F11;
    case SDLK_1:
    case SDLK_KP_1: return Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2: return Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3: return Key::Digit3;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    default: return Key::Unknown;
    }
}

// Whether to draw with SDL's own software renderer instead of asking for an accelerated one. With
// no graphics device to accelerate (no display, or no render node, as in a virtual display) the
// "accelerated" renderer is OpenGL drawn by the CPU, whose library alone keeps some 55 MB resident
// for the few shapes and texts this game draws; the software renderer draws them as fast with a
// fraction of the memory, and is plenty for them. SDL_RENDER_DRIVER, when set, chooses instead.
// Render nodes are looked for on Linux only; elsewhere a display means a graphics device.
bool SoftwareRendererFits() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy") return true;
#ifdef __linux__
    std::error_code ec;
    // With an error code given, a missing /dev/dri does not throw: the iterator starts at the end,
    // the loop runs zero times and the answer is true. One entry such as renderD128 is enough for
    // false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return false;
    return true;
#else
    return false;
#endif
}
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    // Fingers are read as fingers: no mouse events made from touches and no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window: SDL video did not start (") + SDL_GetError() + ").");
        return nullptr;
    }
    // From here on w owns whatever has been started, so each early return below cleans up through
    // the destructor, which skips the parts that were not made. The constructor is private, so
    // std::make_unique could not call it.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->videoStarted_ = true;
    // The "desktop" kind of full screen keeps the display's current resolution instead of
    // switching its mode.
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    if (SoftwareRendererFits()) {
        // Else SDL shows the software renderer's picture through an OpenGL texture, which loads
        // the very library this choice avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    }
    // Reached with a null renderer_ in two cases: software was chosen above, or the accelerated
    // renderer could not be created.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    w->fonts_ = std::make_shared<SdlFonts>();
    w->canvas_ = std::make_unique<SdlCanvas>(w->renderer_, w->fonts_);
    // The real output size can differ from the requested one, in full screen for instance, so
    // Screen is set from the renderer and not from the options.
    w->UpdateScreenSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    Log::Info(std::string("Window opened (video driver ") + w->DriverName() + ", renderer " + info.name + ").");
    return w;
}

SdlWindow::~SdlWindow() {
    // The canvas destroys its cached textures through the renderer, so it has to go before the
    // renderer does, and the renderer before its window.
    canvas_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL keeps its desktop-bus connection until SDL_Quit; end SDL when nothing else (audio) uses it.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

const char* SdlWindow::DriverName() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

void SdlWindow::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A failed query leaves both at 0; Screen then keeps the size it had.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

Canvas& SdlWindow::BeginFrame() {
    canvas_->ResetState();
    return *canvas_;
}

void SdlWindow::Present() { SDL_RenderPresent(renderer_); }

// Call it before Present, since SDL does not promise the back buffer's contents afterwards. A
// pixel takes four bytes, so a row of a 540 pixel wide window is 2160 bytes. The caller's picture
// is replaced only when the read succeeds.
bool SdlWindow::ReadPixels(Picture& out) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Picture pic(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pic.MutablePixels().data(), w * 4) != 0) {
        Log::Error(std::string("Could not read the window's pixels: ") + SDL_GetError());
        return false;
    }
    out = pic;
    return true;
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Updates Screen at once, without waiting for the size event to come through Poll.
    UpdateScreenSize();
}

void SdlWindow::KeepAwake(bool awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool SdlWindow::WaitForEvent(double seconds) {
    // An event still held must not be overwritten, so a second wait before the next Poll returns
    // at once.
    if (held_) return true;
    // The fraction is cut off: 0.0167 s waits 16 ms, and 0.0005 s becomes 0 and does not wait.
    const int ms = static_cast<int>(seconds * 1000.0);
    if (ms <= 0) return false;
    // Made on first use and kept for later waits. Holding it by pointer lets the header get by
    // with a forward declaration of SDL_Event.
    if (!waited_) waited_ = std::make_unique<SDL_Event>();
    held_ = SDL_WaitEventTimeout(waited_.get(), ms) == 1;
    return held_;
}

void SdlWindow::Poll(std::vector<PlatformEvent>& out) {
    // Translate takes these by reference and updates them on a resize, so fingers later in the
    // same batch are scaled by the new size.
    int w = Screen::Width(), h = Screen::Height();
    if (held_) {
        // The held event left the queue before those still in it, so it goes first to keep the
        // order of arrival.
        held_ = false;
        Translate(*waited_, out, w, h);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out, w, h);
}

void SdlWindow::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out, int& w, int& h) {
    switch (e.type) {
    case SDL_QUIT: out.push_back(WindowEvent{WindowAction::CloseRequested, 0, 0}); break;
    case SDL_WINDOWEVENT:
        // SDL sends this one for every change of size, whether the user or the program made it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateScreenSize();
            w = Screen::Width();
            h = Screen::Height();
            out.push_back(WindowEvent{WindowAction::Resized, w, h});
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            out.push_back(WindowEvent{WindowAction::FocusLost, 0, 0});
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // Closing the last window normally makes SDL send SDL_QUIT as well, so receivers
            // should expect CloseRequested twice.
            out.push_back(WindowEvent{WindowAction::CloseRequested, 0, 0});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode sym = e.key.keysym.sym;
        // SDL's letter keycodes are the lower-case letters themselves.
        const char letter = sym >= SDLK_a && sym <= SDLK_z ? static_cast<char>(sym) : 0;
        Key k = ToKey(sym);
        // W keeps Key::W and carries 'w', while Q becomes Key::Letter with 'q'. Keys that are
        // still Unknown after this are dropped.
        if (k == Key::Unknown && letter) k = Key::Letter;
        if (k == Key::Unknown) break;
        out.push_back(KeyEvent{k, e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_SHIFT) != 0, e.key.repeat != 0, letter});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL made from a touch are dropped, or one tap would count both as a
        // finger and as a click.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        out.push_back(MouseButtonEvent{{float(e.button.x), float(e.button.y)}, e.type == SDL_MOUSEBUTTONDOWN});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        out.push_back(MouseMoveEvent{{float(e.motion.x), float(e.motion.y)}});
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // Smooth wheels and touchpads report fractions of a step in preciseY; the whole-number y
        // serves when that is zero.
        float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
        // Flipped means the system has reversed the sign, so it is turned back to keep one meaning
        // for positive steps.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        out.push_back(MouseWheelEvent{{float(mx), float(my)}, steps});
        break;
    }
    // In a 540 x 960 window a finger at (0.5, 0.25) lands on pixel (270, 240). These three cases
    // never yield FingerAction::Cancel.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come normalised to the window.
        Vec2 p{e.tfinger.x * float(w), e.tfinger.y * float(h)};
        FingerAction a = e.type == SDL_FINGERDOWN ? FingerAction::Down
                         : e.type == SDL_FINGERUP ? FingerAction::Up
                                                  : FingerAction::Move;
        out.push_back(FingerEvent{static_cast<std::int64_t>(e.tfinger.fingerId), a, p});
        break;
    }
    default: break;
    }
}

} // namespace engine
