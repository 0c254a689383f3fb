// Draws the demo page for real (SDL renderer, SDL_ttf text) and checks that each control's area
// shows it: headless through the off-screen target, and in a window under Xvfb.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/root/Platform.h"
#include "engine/app/Screen.h"
#include "engine/root/WindowedDriver.h"
#include "engine/draw/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "support/UiDemoPage.h"
#include "engine/render/UiRenderer.h"
#include "support/XvfbServer.h"

using engine::Color;
using engine::Picture;
using testing_support::UiDemoPage;

namespace {

// Sums the differences of the three colour channels, each from 0 to 1, and leaves alpha out.
float Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Checks collect their findings as text, so that a check run in a child process can report them.
using Problems = std::vector<std::string>;

void ExpectColorAt(Problems& out, const Picture& p, float x, float y, Color want, const char* what) {
    Color got = p.At(static_cast<int>(x), static_cast<int>(y));
    // The tolerance covers all channels together: 0.06 is about 15 steps of 255, whether in one
    // channel or spread over three.
    if (Distance(got, want) < 0.06f) return;
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s at (%.0f, %.0f): got %.0f,%.0f,%.0f, wanted %.0f,%.0f,%.0f", what, x, y, got.r * 255,
                  got.g * 255, got.b * 255, want.r * 255, want.g * 255, want.b * 255);
    out.push_back(buf);
}

// The pixels of the rectangle brighter than a threshold: text drawn in white leaves many.
int BrightPixels(const Picture& p, engine::Rect r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.Bottom()); ++y) {
        for (int x = int(r.x); x < int(r.Right()); ++x) {
            Color c = p.At(x, y);
            // A channel must be above 204 of 255, so the darker, smoothed edges of letters do not
            // count.
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++n;
        }
    }
    return n;
}

// Only a lower bound is checked. This shows that text was drawn in the area, not which text it
// was.
void ExpectText(Problems& out, const Picture& p, engine::Rect r, int atLeast, const char* what) {
    int n = BrightPixels(p, r);
    if (n < atLeast) out.push_back(std::string(what) + ": only " + std::to_string(n) + " bright pixels");
}

// An empty result means the page is right. The size is checked first and ends the check, because
// all later sample points assume a picture of 540 by 960.
Problems CheckDemoPage(const Picture& shot) {
    Problems out;
    if (shot.Width() != 540 || shot.Height() != 960) {
        out.push_back("the picture is " + std::to_string(shot.Width()) + " x " + std::to_string(shot.Height()));
        return out;
    }
    const engine::SelectableColors controls;
    const Color black{0, 0, 0, 1};
    auto b = UiDemoPage::kButton;
    ExpectColorAt(out, shot, b.x + 12, b.y + 12, controls.normal, "button background");
    ExpectText(out, shot, b, 100, "the button's text");
    ExpectText(out, shot, UiDemoPage::kTitle, 200, "the title label's text");

    // The focus ring sits just outside the focused button.
    float gap = engine::UiRenderer::kFocusRingGap + engine::UiRenderer::kFocusRingThickness / 2;
    ExpectColorAt(out, shot, b.x - gap - 1, b.Center().y, engine::UiRenderer::kFocusRingColor, "focus ring, left edge");
    ExpectColorAt(out, shot, b.Center().x, b.Bottom() + gap + 1, engine::UiRenderer::kFocusRingColor, "focus ring, bottom edge");

    auto t = UiDemoPage::kToggle;
    // The mark is in a square at the left end whose side is the toggle's height, so half the
    // height is its centre both ways. The text is looked for in the width that remains.
    ExpectColorAt(out, shot, t.x + t.h / 2, t.y + t.h / 2, Color::Rgb(80, 200, 120), "toggle's check mark (on)");
    ExpectText(out, shot, {t.x + t.h, t.y, t.w - t.h, t.h}, 50, "the toggle's text");

    auto s = UiDemoPage::kSlider;
    // The track is shorter than the control by half its height at each end. For example, a control
    // 300 wide and 40 high has a track of 260 that starts 20 in, and a value of 0.5 puts the knob
    // 150 from the left edge.
    float trackLeft = s.x + s.h / 2, trackWidth = s.w - s.h;
    float cy = s.Center().y;
    // The samples at 0.2 and 0.9 of the track only make sense while kSliderValue lies between
    // them, with room for the knob. Moving the demo value past either one breaks this check.
    ExpectColorAt(out, shot, trackLeft + trackWidth * 0.2f, cy, controls.normal, "slider fill below the value");
    ExpectColorAt(out, shot, trackLeft + trackWidth * 0.9f, cy, Color::Rgb(60, 64, 72), "slider track above the value");
    ExpectColorAt(out, shot, trackLeft + trackWidth * UiDemoPage::kSliderValue, cy, Color{1, 1, 1, 1}, "slider knob");

    ExpectColorAt(out, shot, 10, 900, black, "background");
    ExpectColorAt(out, shot, 270, 200, black, "between title and button");
    return out;
}

} // namespace

TEST(Screenshot, HeadlessDrawsTheDemoPageIntoAnOffscreenTargetAndSavesIt) {
    engine::World world;
    engine::Platform platform(world, engine::PlatformOptions::ForTests());
    UiDemoPage::Build(world);
    // The process id keeps test runs at the same time from writing to one file.
    auto path = std::filesystem::temp_directory_path() / ("earshot-shot-" + std::to_string(getpid()) + ".png");
    bool written = false;
    platform.Render().OnScreenshot.Add([&](const std::string&, bool ok) { written = ok; });
    platform.RequestScreenshot(path.string(), 0.05);
    // Two frames of 1/60 s reach 0.033 s, short of the 0.05 s asked for. The three frames after
    // that reach 0.083 s, so the picture must have been taken by then.
    for (int i = 0; i < 2; ++i) world.RunFrame(1.0 / 60);
    EXPECT_FALSE(written) << "not before its time";
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
    ASSERT_TRUE(written);
    EXPECT_FALSE(platform.Render().ScreenshotPending());
    Picture shot = Picture::LoadPng(path.string());
    std::filesystem::remove(path);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print every
    // problem found.
    EXPECT_EQ(CheckDemoPage(shot), Problems{});
}

// Runs in a child process (a death-test fork): the display server's client libraries keep
// allocations until the process ends, which the leak checker would blame on this test, so the child
// leaves with _exit and reports through its exit code and stderr.
[[noreturn]] void WindowCheck(const std::string& driver, const std::string& display) {
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    // Both variables must be set before the Platform is built, because SDL reads them when it
    // starts its video part.
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    Problems problems;
    {
        // The world and platform live in an inner scope so that they are destroyed before the
        // report: _exit runs no destructors of local objects.
        engine::World world;
        engine::PlatformOptions options;
        options.speech = engine::SpeechChoice::Recording;
        options.window.vsync = false;
        engine::Platform platform(world, options);
        if (!platform.Window()) {
            problems.push_back("no window could be opened with the " + driver + " driver");
        } else {
            if (platform.Window()->DriverName() != driver) problems.push_back("not the " + driver + " video driver");
            UiDemoPage::Build(world);
            for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
            Picture shot;
            if (!platform.Render().CaptureFrame(world, shot)) problems.push_back("the window's pixels could not be read");
            else problems = CheckDemoPage(shot);
        }
    }
    for (auto& p : problems) std::fprintf(stderr, "window check: %s\n", p.c_str());
    if (problems.empty()) std::fprintf(stderr, "window check passed\n");
    // _exit does not flush stdio buffers, and the parent test needs this text to match it.
    std::fflush(stderr);
    _exit(problems.empty() ? 0 : 1);
}

TEST(Screenshot, UnderXvfbTheWindowShowsTheDemoPageControls) {
    testing_support::XvfbServer x;
    std::string why;
    if (!x.Start(why)) GTEST_SKIP() << "Skipped: " << why << ".";
    // The "fast" style forks right here, so the child uses the display server already running. The
    // "threadsafe" style would run the test again from its start in the child and start a second
    // server.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Passes only if the child ends with code 0 and its stderr contains the text. A failed check
    // prints its problems there, and they show up in the failure message.
    EXPECT_EXIT(WindowCheck("x11", x.Display()), testing::ExitedWithCode(0), "window check passed");
}

// Quits from game code after a number of frames.
class QuitAfter : public engine::ComponentOf<QuitAfter> {
public:
    explicit QuitAfter(int frames) : left_(frames) { ReceiveUpdates(true); }

protected:
    void Update() override {
        // With 5 the counter reaches 0 in the fifth update. The test for exactly 0 asks to quit
        // once, even if further updates follow.
        if (--left_ == 0) GetWorld().App().Quit();
    }

private:
    int left_;
};

[[noreturn]] void DriverCheck() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Problems problems;
    {
        engine::World world;
        engine::PlatformOptions options;
        options.speech = engine::SpeechChoice::Recording;
        engine::Platform platform(world, options);
        world.CreateObject("Quitter").AddComponent<QuitAfter>(5);
        // The count includes the frame in which the game asked to quit, hence 5 and not 4.
        long long frames = engine::WindowedDriver(world, platform).Run();
        if (frames != 5) problems.push_back("ran " + std::to_string(frames) + " frames, not 5");
        // At most 120 frames a second without vertical sync: five frames take at least 4/120 s.
        if (world.Time().RealTime() < 4.0 / 120) problems.push_back("the frames took no wall time");
    }
    for (auto& p : problems) std::fprintf(stderr, "driver check: %s\n", p.c_str());
    if (problems.empty()) std::fprintf(stderr, "driver check passed\n");
    std::fflush(stderr);
    _exit(problems.empty() ? 0 : 1);
}

TEST(WindowedDriver, RunsFramesWithMeasuredTimeUntilTheGameQuits) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(DriverCheck(), testing::ExitedWithCode(0), "driver check passed");
}

// The empty display name leaves DISPLAY as it is, since this driver does not use it.
TEST(Screenshot, WithTheOffscreenVideoDriverAWindowNeedsNoDisplay) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(WindowCheck("offscreen", ""), testing::ExitedWithCode(0), "window check passed");
}
