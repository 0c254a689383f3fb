// What a low-vision player can make out, measured on the pixels of real rendered frames: the HUD's
// text and every creature against the place it is fought in, every text and symbol of the menus'
// pages and of the run's overlays, in both looks, by the contrast ratio of their relative
// luminances (sRGB, as accessibility guidelines define it). The normal look keeps 4.5:1, the
// high-contrast look 7:1, and draws its letters half as tall again.
//
// Each measure takes two frames of the same moment, one with the thing drawn and one without, so
// the pixels it covers and the ground behind them are known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/root/Platform.h"
#include "engine/draw/Picture.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/app/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "player/SuperGauge.h"
#include "support/MenuWorld.h"
#include "support/StoryWorld.h"
#include "ui/field/EnemyView.h"
#include "ui/game/GameplayOverlay.h"
#include "ui/menus/MenuNavigator.h"
#include "ui/menus/PopUp.h"

namespace {

using engine::Color;
using engine::Picture;
using testing_support::MenuWorld;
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

template <class W> Picture Capture(W& w) {
    Picture shot;
    EXPECT_TRUE(w.platform.Render().CaptureFrame(w.world, shot)) << "the frame could be rendered off screen";
    return shot;
}

// A text's strokes (the pixels that changed most) against the lightest or darkest ground behind the
// text, whichever is nearer the text: the worst place a letter stands on. The same for a symbol's
// lines, such as a star's outline.
double StrokeRatio(const Figure& f) {
    const double stroke = Quantile(f.drawn, 0.9);
    const bool light = stroke > Quantile(f.ground, 0.5);
    return Ratio(stroke, Quantile(f.ground, light ? 0.99 : 0.01));
}

// A label as drawn: the frame with its text and the frame without.
template <class W> Figure Drawn(W& w, engine::Label& label) {
    const engine::Rect box = label.Object().GetComponent<engine::RectTransform>()->ScreenRect();
    const Picture with = Capture(w);
    const std::string shown = label.Text();
    label.SetText("");
    const Picture without = Capture(w);
    label.SetText(shown);
    return Compare(with, without, box);
}

// A picture as drawn: the frame with the image and the frame without.
template <class W> Figure Drawn(W& w, engine::Image& image) {
    const engine::Rect box = image.ScreenRect();
    const Picture with = Capture(w);
    image.SetEnabled(false);
    const Picture without = Capture(w);
    image.SetEnabled(true);
    return Compare(with, without, box);
}

// Whether the player sees the whole of it: shown, on the screen, and inside the scroll view that
// holds it, if any.
bool InSight(const engine::UiGraphic& g) {
    if (!g.IsActiveAndEnabled()) return false;
    const engine::Rect r = g.ScreenRect();
    engine::Rect view{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    if (auto* scroll = g.Object().GetComponentInParent<engine::ScrollView>()) view = scroll->ScreenRect();
    return r.w > 0 && r.h > 0 && r.x >= view.x - 1 && r.y >= view.y - 1 && r.Right() <= view.Right() + 1 &&
           r.Bottom() <= view.Bottom() + 1;
}

// Every text and picture in sight under root measured; what falls below `least` is described, one
// line each. Symbols are judged by their lines as text is; a picture's body as a whole (the middle
// of its pixels against the middle of its ground) when `bodies` is set. A picture stretched over
// its parent is a ground, not a symbol. Without `pictures`, the texts alone.
template <class W>
std::string BelowLeast(W& w, engine::SceneObject& root, double least, bool bodies = false, bool pictures = true) {
    std::ostringstream out;
    int measured = 0;
    for (auto* label : root.GetComponentsInChildren<engine::Label>()) {
        if (label->Text().empty() || !InSight(*label)) continue;
        const Figure f = Drawn(w, *label);
        if (f.drawn.empty()) continue;
        ++measured;
        if (StrokeRatio(f) < least) out << "text \"" << label->Text() << "\": " << StrokeRatio(f) << ":1\n";
    }
    for (auto* image : root.GetComponentsInChildren<engine::Image>()) {
        if (!pictures) break;
        // A picture stretched over its parent is the ground of what is drawn on it (a card, an art).
        auto* rt = image->Object().GetComponent<engine::RectTransform>();
        if (!image->GetPicture() || !InSight(*image) || (rt && rt->StretchesX() && rt->StretchesY())) continue;
        const Figure f = Drawn(w, *image);
        if (f.drawn.empty()) continue;
        ++measured;
        const double ratio = bodies ? Ratio(Quantile(f.drawn, 0.5), Quantile(f.ground, 0.5)) : StrokeRatio(f);
        if (ratio < least) out << "picture under " << image->Object().Parent()->Name() << "/" << image->Object().Name() << ": " << ratio << ":1\n";
    }
    if (measured == 0) out << "nothing in sight under " << root.Name() << "\n";
    return out.str();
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
    level.EnableSuperSpell = true;             // the gauge in sight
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
            // The gauge charged, so its text has the fill behind it.
            auto& gauge = w.Player().SuperGauge();
            gauge.SetProgress(gauge.MaxProgress() * 0.6f);
            w.Frames(2);
            struct Readout {
                const char* name;
                std::vector<const char*> path;
            };
            const Readout readouts[] = {{"lives", {"Lives", "Text"}}, {"gauge", {"Super Gauge", "Progress", "Text"}}};
            for (const auto& readout : readouts) {
                engine::SceneObject* text = &hud->Object();
                for (const char* step : readout.path) text = text ? text->FindChild(step) : nullptr;
                ASSERT_NE(text, nullptr) << readout.name;
                auto* label = text->GetComponent<engine::Label>();
                const Figure f = Drawn(w, *label);
                ASSERT_GT(f.drawn.size(), 100u) << readout.name << " shows its text";
                EXPECT_GE(StrokeRatio(f), look.least) << readout.name << " \"" << label->Text() << "\"";
                if (std::string(readout.name) == "lives") heights[look.highContrast] = f.Height();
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

// A text of that name under root, at any depth, or nullptr.
engine::Label* TextNamed(engine::SceneObject& root, const std::string& name) {
    for (auto* label : root.GetComponentsInChildren<engine::Label>()) {
        if (label->Object().Name() == name) return label;
    }
    return nullptr;
}

// Every page of the menus and every pop-up over them, in both looks: each text and each star of the
// level cards against what is behind it, and the title half as tall again in high contrast.
TEST(ScreenContrast, EveryTextAndStarOfTheMenusStandsOutAndIsLargerInHighContrast) {
    struct Screen {
        const char* name;
        earshot::MenuPageId page;
        const char* object;           // the page's object, or the pop-up's shown over it
        bool popUp = false;
        // The worn hat keeps its own colours in the normal look: only the high-contrast look, which
        // draws it as a white shape, answers for its picture.
        bool artInHighContrastOnly = false;
    };
    using earshot::MenuPageId;
    const Screen screens[] = {{"main menu", MenuPageId::Main, "Main Page"},
                              {"level select", MenuPageId::LevelSelect, "Level Select Page"},
                              {"options", MenuPageId::Options, "Options Page"},
                              {"game mode", MenuPageId::GameMode, "Game Mode Page"},
                              {"hats", MenuPageId::Hats, "Hats Page", false, true},
                              {"music room", MenuPageId::MusicRoom, "Music Room Page"},
                              {"about", MenuPageId::About, "About Page"},
                              {"credits", MenuPageId::Credits, "Credits Page"},
                              {"instructions", MenuPageId::Instructions, "Instructions Page"},
                              {"sound gallery", MenuPageId::SoundGallery, "Sound Gallery Page"},
                              {"keys", MenuPageId::Keys, "Keys Page"},
                              {"music muted notice", MenuPageId::Options, "Music Muted Pop Up", true},
                              {"erase confirmation", MenuPageId::Options, "Reset Confirm Pop Up", true},
                              {"volume notice", MenuPageId::MusicRoom, "Volume Pop Up", true},
                              {"locked tracks notice", MenuPageId::MusicRoom, "Locked Tracks Pop Up", true},
                              {"endless explained", MenuPageId::GameMode, "Endless Explained Pop Up", true},
                              {"spoiler warning", MenuPageId::GameMode, "Spoiler Pop Up", true},
                              {"story finished", MenuPageId::Main, "Story Finished Pop Up", true},
                              {"endless unlocked", MenuPageId::Main, "Endless Unlocked Pop Up", true}};
    for (const auto& screen : screens) {
        int heights[2] = {0, 0};
        for (const auto& look : kLooks) {
            SCOPED_TRACE(std::string(look.name) + ", " + screen.name);
            MenuWorld w([&look](earshot::Preferences& p) {
                p.SetHighContrast(look.highContrast);
                p.SetStoryModeProgress(7);   // cards with earned and missed stars, and a tutorial's without
                p.SetLevelsTriedProgress(7);
                p.SetEndlessUnlockedPopUpShown(true);
                p.SetVolumePopUpShown(true);   // the music room's notices only where the table shows them
                p.SetMusicRoomPopUpShown(true);
            });
            w.ToMenu();
            auto* nav = w.world.FindObjectOfType<earshot::MenuNavigator>();
            ASSERT_NE(nav, nullptr);
            if (screen.page != MenuPageId::Main) nav->Open(screen.page);
            w.Seconds(0.5);
            if (screen.popUp) {
                auto* canvas = w.world.Find("Menu Canvas");   // a hidden pop-up is found through its parent
                auto* popUp = canvas ? canvas->FindChild(screen.object) : nullptr;
                ASSERT_TRUE(popUp && popUp->GetComponent<earshot::PopUp>()) << screen.object;
                popUp->GetComponent<earshot::PopUp>()->Show();
                w.Seconds(0.5);
            }
            auto* shown = w.world.Find(screen.object);
            ASSERT_TRUE(shown && shown->ActiveInHierarchy()) << screen.object;
            EXPECT_EQ(BelowLeast(w, *shown, look.least, false, look.highContrast || !screen.artInHighContrastOnly), "");
            auto* title = TextNamed(*shown, "Title");
            ASSERT_NE(title, nullptr);
            heights[look.highContrast] = Drawn(w, *title).Height();
        }
        EXPECT_GE(heights[1], 1.45 * heights[0]) << screen.name << ": the title's height in pixels, normal " << heights[0]
                                                  << ", high contrast " << heights[1];
    }
}

// The overlays of a run, in both looks: the intro card, the spell cue's icons (the normal look dims
// them on purpose while no finger is down, so only the high-contrast look answers for them there),
// the pause and the results, each text and symbol against what is behind it.
TEST(ScreenContrast, EveryTextAndSymbolOfTheRunsOverlaysStandsOut) {
    struct Screen {
        const char* name;
        const char* overlay;
        bool highContrastOnly;
        bool bodies;                                   // judged by the body as a whole
        int level;                                     // a level of the catalogue, or 0 for a plain one
        std::function<bool(StoryWorld&)> reach;        // from the run's start
    };
    const auto playing = [](StoryWorld& w) {
        if (!w.UntilPlaying()) return false;
        w.Seconds(1.5);   // past the HUD's fade-in
        return true;
    };
    const Screen screens[] = {
        {"intro card", "Intro Overlay", false, true, 0,
         [](StoryWorld& w) {
             // Until the level's name has slid in.
             return w.RunUntil([&w] {
                 auto* name = w.world.Find("Level Name");
                 return name && name->ActiveInHierarchy() && !name->GetComponent<engine::Label>()->Text().empty() &&
                        name->GetComponent<engine::RectTransform>()->ScreenRect().x >= 0;
             }, 10);
         }},
        {"spell cue", "Spell Cue", true, true, 8, playing},
        {"pause", "Pause Overlay", false, false, 0,
         [playing](StoryWorld& w) {
             if (!playing(w)) return false;
             w.Game()->PauseGame();
             w.Seconds(1.0);
             return true;
         }},
        {"results", "Post Game Overlay", false, false, 0,
         [playing](StoryWorld& w) {
             if (!playing(w) || !w.RunUntil([&w] { return !w.LiveEnemies().empty(); }, 10)) return false;
             w.KillAllLive();
             const bool shown = w.RunUntil([&w] {
                 auto* o = w.world.Find("Post Game Overlay");
                 return o && o->ActiveInHierarchy();
             }, 30);
             w.Seconds(4.0);   // its stars given out
             return shown;
         }}};
    for (const auto& screen : screens) {
        for (const auto& look : kLooks) {
            if (screen.highContrastOnly && !look.highContrast) continue;
            SCOPED_TRACE(std::string(look.name) + ", " + screen.name);
            auto level = StoryWorld::SimpleLevel();
            level.Name = "The Test Hollow";
            level.Environment = "Cursed Forest";
            StoryWorld w = screen.level ? StoryWorld(screen.level) : StoryWorld(level);
            if (look.highContrast) {
                // The run's look is chosen when its scene is built.
                w.Prefs().SetHighContrast(true);
                w.Game()->Restart();
                w.RunUntil([&w] { return w.Game() && !earshot::App::SceneSwitcher().Switching(); }, 10);
            }
            ASSERT_TRUE(screen.reach(w)) << "the screen was reached";
            auto* overlay = w.world.Find(screen.overlay);
            ASSERT_TRUE(overlay && overlay->ActiveInHierarchy()) << screen.overlay;
            EXPECT_EQ(BelowLeast(w, *overlay, look.least, screen.bodies), "");
        }
    }
}

} // namespace
