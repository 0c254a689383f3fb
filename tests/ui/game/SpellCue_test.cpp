// The spell cue in a real game scene: the icons' sizes follow the finger, the cast display takes
// over while a spell is chosen, the pictures follow the level's spells and order, and the whole cue
// is there only for players who asked for it.
#include "ui/game/SpellCue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/Names.h"
#include "engine/input/TouchScreen.h"
#include "engine/draw/Picture.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "enemies/Enemy.h"
#include "ui/field/EnemyView.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayGroup.h"
#include "support/StoryWorld.h"
#include "ui/game/GameplayOverlay.h"

namespace {

using earshot::SpellCue;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using testing_support::StoryWorld;

constexpr std::array<const char*, 4> kIcons{"Up", "Right", "Down", "Left"};   // in the spell order's positions

// The cue as the HUD holds it, found whether it is shown or not.
struct Cue {
    explicit Cue(StoryWorld& w) : world(w) {}
    StoryWorld& world;

    engine::SceneObject& Root() const {
        auto* hud = world.world.FindObjectOfType<earshot::GameplayOverlay>();
        EXPECT_NE(hud, nullptr) << "the HUD is shown in play";
        auto* cue = hud->Object().FindChild("Spell Cue");
        EXPECT_NE(cue, nullptr);
        return *cue;
    }
    engine::OverlayGroup& Display(const char* name) const {
        return *Root().FindChild(name)->GetComponent<engine::OverlayGroup>();
    }
    engine::SceneObject& Icon(const char* name) const { return *Root().FindChild("Element Cue")->FindChild(name); }
    std::array<float, 4> Scales() const {
        std::array<float, 4> out{};
        for (size_t i = 0; i < kIcons.size(); ++i) out[i] = Icon(kIcons[i]).Scale();
        return out;
    }

    // One frame with the finger at `p` (pixels, y upward) in the given phase, or with none.
    void Finger(TouchPhase phase, Vec2 p) {
        world.platform.Touches().Inject({Touch{{engine::TouchSource::Test, 1}, phase, p, {}}});
        world.Frames(1);
    }
    void NoFinger() {
        world.platform.Touches().Inject({});
        world.Frames(1);
    }
    Vec2 Centre() const {
        auto& t = world.platform.Touches();
        return {t.ScreenWidth() / 2, t.ScreenHeight() / 2};
    }
    // A whole swipe by (dx, dy) pixels from the centre, lifted in the last frame.
    void Swipe(Vec2 by) {
        Finger(TouchPhase::Began, Centre());
        Finger(TouchPhase::Moved, Centre() + by);
        Finger(TouchPhase::Ended, Centre() + by);
    }
};

std::vector<std::uint8_t> BakedPixels(const std::string& name) {
    auto picture = engine::Resources::Global().LoadPicture("Pictures", name);
    EXPECT_TRUE(picture.has_value()) << "the picture " << name << " is baked";
    return picture ? picture->Pixels() : std::vector<std::uint8_t>{};
}

constexpr float kActive = 0.9f;     // assets/data/game-overlays.json
constexpr float kInactive = 0.4f;

struct SizeCase {
    const char* name;
    float dx, dy;                   // the finger's displacement, as fractions of the width and height
    std::array<float, 4> scales;    // Up, Right, Down, Left
};

TEST(SpellCue, TheIconOnTheSideTheFingerMovesToGrowsAlongACubicCurve) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    Cue cue(w);
    w.Frames(2);
    EXPECT_EQ(cue.Scales(), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f})) << "no finger: every icon rests at half size";
    EXPECT_FLOAT_EQ(cue.Display("Element Cue").Alpha(), kInactive);
    EXPECT_FLOAT_EQ(cue.Display("Cast Cue").Alpha(), 0);

    const SizeCase cases[] = {
        {"5% up", 0, 0.05f, {0.5625f, 0.5f, 0.5f, 0.5f}},
        {"10% up", 0, 0.10f, {1, 0.5f, 0.5f, 0.5f}},
        {"past 10% up stays full", 0, 0.25f, {1, 0.5f, 0.5f, 0.5f}},
        {"10% down", 0, -0.10f, {0.5f, 0.5f, 1, 0.5f}},
        {"10% of the width left", -0.10f, 0, {0.5f, 0.5f, 0.5f, 1}},
        {"a diagonal, more across than up", 0.08f, 0.04f, {0.5f, 0.756f, 0.5f, 0.5f}},
        {"a diagonal, more up than across", 0.02f, 0.05f, {0.5625f, 0.5f, 0.5f, 0.5f}},
    };
    const Vec2 size{w.platform.Touches().ScreenWidth(), w.platform.Touches().ScreenHeight()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cue.Finger(TouchPhase::Began, cue.Centre());
        cue.Finger(TouchPhase::Moved, cue.Centre() + Vec2{c.dx * size.x, c.dy * size.y});
        const auto scales = cue.Scales();
        for (size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], c.scales[i], 1e-4f) << kIcons[i];
        EXPECT_FLOAT_EQ(cue.Display("Element Cue").Alpha(), kActive) << "a finger on the screen";
        cue.Finger(TouchPhase::Canceled, cue.Centre());   // no gesture: no spell is chosen
        cue.NoFinger();
        EXPECT_EQ(cue.Scales(), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f})) << "back at rest";
    }
}

TEST(SpellCue, TheCastDisplayShowsWhileASpellIsChosenAndLeavesInTheFrameOfTheCast) {
    StoryWorld w(StoryWorld::SimpleLevel());
    ASSERT_TRUE(w.UntilPlaying());
    Cue cue(w);
    w.Seconds(1);   // past the cast's cool-down from the start of the game clock
    const Vec2 up{0, w.platform.Touches().ScreenHeight() * 0.2f};

    cue.Swipe(up);   // chooses the first element of the order
    ASSERT_FALSE(w.Player().Spellcaster().ChoosingSpell());
    EXPECT_FLOAT_EQ(cue.Display("Element Cue").Alpha(), 0) << "in the frame the spell is chosen";
    EXPECT_FLOAT_EQ(cue.Display("Cast Cue").Alpha(), kActive);
    cue.NoFinger();
    EXPECT_FLOAT_EQ(cue.Display("Cast Cue").Alpha(), kInactive);
    EXPECT_FLOAT_EQ(cue.Display("Element Cue").Alpha(), 0);

    const size_t mark = StoryWorld::Mark();
    cue.Swipe(up);   // casts it into the middle lane
    EXPECT_EQ(StoryWorld::Values("spell_cast", "lane", mark), std::vector<std::string>{"Middle"});
    EXPECT_FLOAT_EQ(cue.Display("Cast Cue").Alpha(), 0) << "in the frame the spell is cast";
    EXPECT_FLOAT_EQ(cue.Display("Element Cue").Alpha(), kActive);
}

struct PictureCase {
    const char* name;
    bool disableFire, hideElements, shuffle;
};

TEST(SpellCue, EachIconShowsTheElementItsSwipeChoosesAsTheLevelAllowsIt) {
    const PictureCase cases[] = {
        {"all four available", false, false, false},
        {"fire disabled", true, false, false},
        {"a shuffled order", false, false, true},
        {"hidden elements, fire disabled", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = StoryWorld::SimpleLevel();
        level.DisableFireSpell = c.disableFire;
        level.HideSpellCueElements = c.hideElements;
        level.ShuffleSpellOrder = c.shuffle;
        StoryWorld w(level);
        ASSERT_TRUE(w.UntilPlaying());
        w.Frames(1);
        Cue cue(w);
        const auto& order = w.Player().Spellcaster().SpellOrder();
        for (size_t i = 0; i < kIcons.size(); ++i) {
            const std::string element(earshot::ElementName(order[i]));
            const bool allowed = !(c.disableFire && order[i] == earshot::Element::Fire);
            const std::string expected =
                c.hideElements ? "Unknown Element" : element + (allowed ? " Element" : " Element Disabled");
            const auto& shown = cue.Icon(kIcons[i]).GetComponent<engine::Image>()->GetPicture();
            ASSERT_NE(shown, nullptr) << kIcons[i];
            EXPECT_TRUE(shown->Pixels() == BakedPixels(expected)) << kIcons[i] << " shows " << expected;
        }
    }
}

TEST(SpellCue, TheHudShowsTheCueOnlyToPlayersWhoAskedForIt) {
    for (const bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "on" : "off");
        StoryWorld w(StoryWorld::SimpleLevel());
        w.Prefs().SetShowSpellCue(wanted);
        ASSERT_TRUE(w.UntilPlaying());
        w.Frames(2);
        Cue cue(w);
        EXPECT_EQ(cue.Root().ActiveInHierarchy(), wanted);
    }
}

// A creature near the player is the one to answer now: no icon of the cue, at its full size, nor
// the cast display may lie over it anywhere in the last third of its lane, in either look.
TEST(SpellCue, NoIconCoversACreatureInTheLastThirdOfItsLane) {
    for (const bool highContrast : {false, true}) {
        SCOPED_TRACE(highContrast ? "high contrast" : "normal look");
        StoryWorld w(StoryWorld::SimpleLevel());
        if (highContrast) {
            // The creatures' look is chosen when the run's scene is built.
            w.Prefs().SetHighContrast(true);
            ASSERT_TRUE(w.UntilPlaying());
            w.Game()->Restart();
            w.RunUntil([&w] { return w.Game() && !earshot::App::SceneSwitcher().Switching(); }, 10);
        }
        ASSERT_TRUE(w.UntilPlaying());
        w.KillAllLive();
        w.Frames(2);
        Cue cue(w);
        std::vector<std::pair<std::string, engine::Rect>> covers;
        for (const char* icon : kIcons) covers.emplace_back(icon, cue.Icon(icon).GetComponent<engine::RectTransform>()->ScreenRect());
        auto* cast = cue.Root().FindChild("Cast Cue")->FindChild("Cast Picture");
        covers.emplace_back("the cast display", cast->GetComponent<engine::RectTransform>()->ScreenRect());

        for (const char* kind : {"Fire Elemental", "Water Tank", "Lightning Trickster", "Zadavozir", "Principal"}) {
            for (const auto lane : {earshot::Lane::Left, earshot::Lane::Middle, earshot::Lane::Right}) {
                for (const float distance : {0.33f, 0.25f, 0.15f, 0.07f}) {
                    auto& enemy = w.Enemies().SpawnEnemy(kind, lane, 1.0f, distance);
                    enemy.SetSpeed(0);
                    w.Frames(1);
                    engine::RecordingCanvas canvas;
                    engine::RenderSystem::DrawFrame(w.world, canvas);
                    const auto* view = enemy.GetComponent<earshot::EnemyView>();
                    ASSERT_NE(view, nullptr);
                    ASSERT_EQ(view->GetSettings().highContrast, highContrast) << "the run wears the chosen look";
                    const engine::Rect body = view->ScreenBounds(canvas.View());
                    ASSERT_FALSE(body.Empty()) << kind << " is in sight";
                    // A boss keeps to its own place down the lane, wherever it is sent.
                    if (enemy.Distance() > 1.0f / 3) {
                        enemy.Die();
                        w.Frames(1);
                        continue;
                    }
                    for (const auto& [name, rect] : covers) {
                        EXPECT_TRUE(rect.Intersect(body).Empty())
                            << name << " (" << rect.x << ", " << rect.y << ", " << rect.w << " x " << rect.h << ") covers a "
                            << kind << " at " << distance << " of lane " << static_cast<int>(lane) << " (" << body.x << ", "
                            << body.y << ", " << body.w << " x " << body.h << ")";
                    }
                    enemy.Die();
                    w.Frames(1);
                }
            }
        }
    }
}

} // namespace
