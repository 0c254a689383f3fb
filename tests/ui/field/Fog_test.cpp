/*
 * Builds a world with a camera tagged "MainCamera" and a fog component on another object, sets the
 * fog from a colour text and a distance, and reads the result back from the world's render
 * settings and the camera's background.
 */
#include "ui/field/Fog.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace {

struct Rig {
    Rig() {
        auto& cam = world.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        fog = &world.CreateObject("Controller").AddComponent<earshot::Fog>();
    }
    engine::World world;
    engine::Camera* camera = nullptr;
    earshot::Fog* fog = nullptr;
};

TEST(Fog, ALevelsColourAndDistanceMakeALinearFogAndTheBackground) {
    Rig r;
    r.fog->SetupFog("#525873", 25);
    const auto& s = r.world.Render();
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(s.fogStartDistance, 0);
    EXPECT_FLOAT_EQ(s.fogEndDistance, 25);
    const auto expected = *engine::ParseHtmlColor("#525873");
    EXPECT_EQ(s.fogColor, expected);
    EXPECT_EQ(r.camera->BackgroundColor(), expected);
}

TEST(Fog, AShortDistanceStartsTheFogBehindTheCamera) {
    Rig r;
    r.fog->SetupFog("#19191c", 3);
    // The start moves behind the camera for a short fog: a distance of 3 gives -2, while the
    // distance of 25 above gives 0.
    EXPECT_FLOAT_EQ(r.world.Render().fogStartDistance, -2);
}

TEST(Fog, ATextThatIsNoColourKeepsTheColourBefore) {
    Rig r;
    r.fog->SetupFog("#ff0000", 10);
    // All bad texts run on one rig, so each must leave the red of the first call in place while
    // the distance still moves from 10 to 12.
    for (const char* bad : {"", "grey", "#12345", "#gg0000"}) {
        r.fog->SetupFog(bad, 12);
        EXPECT_EQ(r.world.Render().fogColor, *engine::ParseHtmlColor("#ff0000")) << bad;
        EXPECT_FLOAT_EQ(r.world.Render().fogEndDistance, 12) << "the fog is applied all the same";
    }
    r.fog->DisableFog();
    EXPECT_FALSE(r.world.Render().fog);
    r.fog->EnableFog();
    EXPECT_TRUE(r.world.Render().fog);
}

} // namespace
