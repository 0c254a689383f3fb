// What a low-vision player can make out, measured on the pixels of real rendered frames of a run:
// the HUD's text and every creature against the place it is fought in, in both looks, by the
// contrast ratio of their relative luminances (sRGB, as accessibility guidelines define it). The
// normal look keeps 4.5:1, the high-contrast look 7:1.
//
// Each measure takes two frames of the same moment, one with the thing drawn and one without, so
// the pixels it covers and the ground behind them are known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/root/Platform.h"
#include "engine/draw/Picture.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/StoryWorld.h"
#include "ui/field/EnemyView.h"
#include "ui/game/GameplayOverlay.h"

namespace {

using engine::Color;
using engine::Picture;
using testing_support::StoryWorld;

constexpr double kNormalLeast = 4.5;
constexpr double kHighContrastLeast = 7.0;

double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The value at fraction q (0..1) of the sorted values.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(v.size() - 1))];
}

// The pixels of `with` inside the box that differ from `without`, and the ground behind them.
struct Figure {
    std::vector<double> drawn, ground;
    int top = 1 << 20, bottom = -1;   // the rows it spans
    int Height() const { return bottom < top ? 0 : bottom - top + 1; }
};

Figure Compare(const Picture& with, const Picture& without, engine::Rect box) {
    Figure f;
    const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
    const int x1 = std::min(with.Width(), static_cast<int>(std::ceil(box.Right())));
    const int y1 = std::min(with.Height(), static_cast<int>(std::ceil(box.Bottom())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color a = with.At(x, y), b = without.At(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f) continue;
            f.drawn.push_back(Luminance(a));
            f.top = std::min(f.top, y);
            f.bottom = std::max(f.bottom, y);
            f.ground.push_back(Luminance(b));
        }
    }
    return f;
}

Picture Capture(StoryWorld& w) {
    Picture shot;
    EXPECT_TRUE(w.platform.Render().CaptureFrame(w.world, shot)) << "the frame could be rendered off screen";
    return shot;
}

// A run of a plain level in the given place and look, in play with no creature on the field.
void StartRun(StoryWorld& w, bool highContrast) {
    if (highContrast) {
        // The run's look is chosen when its scene is built.
        w.Prefs().SetHighContrast(true);
        ASSERT_TRUE(w.UntilPlaying());
        w.Game()->Restart();
        w.RunUntil([&w] { return w.Game() && !earshot::App::SceneSwitcher().Switching(); }, 10);
    }
    ASSERT_TRUE(w.UntilPlaying());
    w.KillAllLive();
    w.Seconds(1.5);   // past the HUD's fade-in and any death on the field
}

earshot::Level In(const std::string& environment) {
    auto level = StoryWorld::SimpleLevel();
    level.Environment = environment;
    level.EnemySpawnData[0].WaitTime = 600;   // the level's own creature never comes while the field is measured
    return level;
}

struct Look {
    const char* name;
    bool highContrast;
    double least;
};
constexpr Look kLooks[] = {{"normal look", false, kNormalLeast}, {"high contrast", true, kHighContrastLeast}};

// The text's strokes (the pixels that changed most) against the lightest or darkest ground behind
// the text, whichever is nearer the text: the worst place a letter stands on. The high-contrast
// look's letters are half as tall again.
TEST(ScreenContrast, TheHudTextStandsOutFromWhatIsBehindItAndIsLargerInHighContrast) {
    for (const auto environment : earshot::Level::Environments) {
        int heights[2] = {0, 0};
        for (const auto& look : kLooks) {
            SCOPED_TRACE(std::string(look.name) + ", " + std::string(environment));
            StoryWorld w(In(std::string(environment)));
            StartRun(w, look.highContrast);
            auto* hud = w.world.FindObjectOfType<earshot::GameplayOverlay>();
            ASSERT_NE(hud, nullptr);
            for (const char* readout : {"Lives"}) {
                auto* text = hud->Object().FindChild(readout)->FindChild("Text");
                ASSERT_NE(text, nullptr) << readout;
                auto* label = text->GetComponent<engine::Label>();
                const engine::Rect box = text->GetComponent<engine::RectTransform>()->ScreenRect();
                const Picture with = Capture(w);
                const std::string shown = label->Text();
                label->SetText("");
                const Picture without = Capture(w);
                label->SetText(shown);
                const Figure f = Compare(with, without, box);
                ASSERT_GT(f.drawn.size(), 100u) << readout << " shows its text";
                const double stroke = Quantile(f.drawn, 0.9);
                const bool light = stroke > Quantile(f.ground, 0.5);
                const double ground = Quantile(f.ground, light ? 0.99 : 0.01);
                EXPECT_GE(Ratio(stroke, ground), look.least) << readout << " \"" << shown << "\": text " << stroke
                                                              << " on ground " << ground;
                heights[look.highContrast] = f.Height();
            }
        }
        EXPECT_GE(heights[1], 1.45 * heights[0]) << environment << ": the text's height in pixels, normal " << heights[0]
                                                  << ", high contrast " << heights[1];
    }
}

// A creature is judged by its body as a whole (the middle of its pixels' luminances) against the
// middle of the ground it hides, at the far end of its lane, where it has to be told apart first,
// and halfway down.
TEST(ScreenContrast, EveryCreatureStandsOutFromEveryPlace) {
    const char* kinds[] = {"Fire Elemental", "Water Elemental", "Lightning Elemental", "Earth Elemental",
                           "Fire Tank",      "Water Tank",      "Lightning Tank",      "Earth Tank",
                           "Fire Trickster", "Water Trickster", "Lightning Trickster", "Earth Trickster",
                           "Zadavozir",      "Principal",       "Dudivodi"};
    for (const auto& look : kLooks) {
        for (const auto environment : earshot::Level::Environments) {
            SCOPED_TRACE(std::string(look.name) + ", " + std::string(environment));
            StoryWorld w(In(std::string(environment)));
            StartRun(w, look.highContrast);
            std::ostringstream failures;
            for (const char* kind : kinds) {
                for (const auto lane : {earshot::Lane::Left, earshot::Lane::Middle}) {
                    for (const float distance : {0.95f, 0.5f}) {
                        auto& enemy = w.Enemies().SpawnEnemy(kind, lane, 1.0f, distance);
                        enemy.SetSpeed(0);
                        w.Frames(1);
                        auto* view = enemy.GetComponent<earshot::EnemyView>();
                        ASSERT_NE(view, nullptr) << kind;
                        engine::RecordingCanvas projection;
                        engine::RenderSystem::DrawFrame(w.world, projection);
                        const engine::Rect body = view->ScreenBounds(projection.View());
                        const Picture with = Capture(w);
                        view->SetEnabled(false);
                        const Picture without = Capture(w);
                        view->SetEnabled(true);
                        const Figure f = Compare(with, without, body);
                        if (f.drawn.size() < 20) failures << kind << " at " << distance << ": hardly drawn\n";
                        const double ratio = Ratio(Quantile(f.drawn, 0.5), Quantile(f.ground, 0.5));
                        if (ratio < look.least) {
                            failures << kind << " in lane " << static_cast<int>(lane) << " at " << distance << ": "
                                     << ratio << ":1 (body " << Quantile(f.drawn, 0.5) << ", ground "
                                     << Quantile(f.ground, 0.5) << ")\n";
                        }
                        enemy.Die();
                        w.Frames(1);
                    }
                }
            }
            EXPECT_EQ(failures.str(), "");
        }
    }
}

} // namespace
