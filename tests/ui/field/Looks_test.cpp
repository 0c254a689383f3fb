// What the look switches change in a run, seen on the rendered frame and the scene: a lost life
// edges the screen in red in every look, and reduced motion keeps the camera still and the hits
// unflashed (their sparks stay: they tell a good hit from a bad one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/Elemental.h"
#include "engine/root/Platform.h"
#include "engine/draw/Picture.h"
#include "engine/render/RenderSystem.h"
#include "support/StoryWorld.h"
#include "ui/field/DamageEdge.h"

namespace {

using testing_support::StoryWorld;

engine::Picture Capture(StoryWorld& w) {
    engine::Picture shot;
    EXPECT_TRUE(w.platform.Render().CaptureFrame(w.world, shot));
    return shot;
}

// The screen's edges halfway down and across, where nothing of the field is drawn.
bool EdgedInRed(const engine::Picture& shot) {
    const int w = shot.Width(), h = shot.Height();
    for (const auto& [x, y] : {std::pair{1, h / 2}, std::pair{w - 2, h / 2}, std::pair{w / 2, h - 2}}) {
        const engine::Color c = shot.At(x, y);
        if (!(c.r > 0.5f && c.g < 0.2f && c.b < 0.2f)) return false;
    }
    return true;
}

engine::Vec3 CameraAt(StoryWorld& w) { return w.world.Find("Main Camera")->Position(); }

struct LookCase {
    const char* name;
    bool highContrast, reduceMotion;
};

TEST(Looks, ALostLifeEdgesTheScreenInRedAndOnlyReducedMotionKeepsTheCameraAndTheHitsStill) {
    const LookCase cases[] = {
        {"normal look", false, false},
        {"high contrast", true, false},
        {"reduced motion", false, true},
        {"high contrast, reduced motion", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = StoryWorld::SimpleLevel();
        level.EnemySpawnData[0].WaitTime = 600;   // nothing of the level's own comes to strike
        StoryWorld w(level);
        w.Prefs().SetHighContrast(c.highContrast);
        w.Prefs().SetReduceMotion(c.reduceMotion);
        // The creatures' look is chosen when the run's scene is built: a fresh start wears the switches.
        ASSERT_TRUE(w.UntilPlaying());
        w.Game()->Restart();
        w.RunUntil([&w] { return w.Game() && !earshot::App::SceneSwitcher().Switching(); }, 10);
        ASSERT_TRUE(w.UntilPlaying());
        w.KillAllLive();
        w.Seconds(1.5);

        EXPECT_FALSE(EdgedInRed(Capture(w))) << "no edge before a life is lost";
        const engine::Vec3 still = CameraAt(w);
        w.Player().TakeDamage(1);
        w.Frames(1);
        EXPECT_TRUE(EdgedInRed(Capture(w))) << "a lost life shows at once";
        float moved = 0;
        for (int i = 0; i < 20; ++i) {
            w.Frames(1);
            moved = std::max(moved, (CameraAt(w) - still).Length());
        }
        if (c.reduceMotion) EXPECT_EQ(moved, 0) << "the camera does not shake";
        else EXPECT_GT(moved, 0.05f) << "the camera shakes";
        w.Seconds(1);
        EXPECT_FALSE(EdgedInRed(Capture(w))) << "the edge fades within a second";
        EXPECT_EQ(CameraAt(w), still) << "and the camera is back where it was";

        auto& tank = w.Enemies().SpawnEnemy("Fire Tank", earshot::Lane::Middle, 1.0f, 0.5f);
        tank.SetSpeed(0);
        w.Frames(1);
        ASSERT_GT(tank.Lives(), 1) << "a tank outlives one hit";
        tank.GetComponent<earshot::Elemental>()->HandleImpact(
            tank.GetComponent<earshot::Elemental>()->Weaknesses().front(), 1);   // a good hit
        w.Frames(1);
        EXPECT_EQ(w.world.Find("Hit Flash") != nullptr, !c.reduceMotion) << "a good hit flashes unless motion is reduced";
        EXPECT_NE(w.world.Find("Hit Sparks"), nullptr) << "its sparks show in every look";
    }
}

} // namespace
