#pragma once
// The size of the screen the game is shown on, in pixels. The window keeps it up to date when it is
// resized or goes full screen; headless runs keep the default portrait size unless told otherwise.
// One per process: tests that change it put it back (ScopedScreenSize).

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

// Sets the screen size for a scope and restores the previous one.
class ScopedScreenSize {
public:
    ScopedScreenSize(int width, int height) : w_(Screen::Width()), h_(Screen::Height()) { Screen::SetSize(width, height); }
    ~ScopedScreenSize() { Screen::SetSize(w_, h_); }
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    int w_, h_;
};

} // namespace engine
