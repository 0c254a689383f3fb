/*
 * Runs whole frames over small worlds and checks the list of calls a recording canvas collected,
 * so no window or pixels are involved. The first test places text-drawing components around a
 * camera and reads the order, the visibility and the projected position from the recorded texts.
 * The second nests overlay panels and reads the opacity and rectangle that reach the innermost
 * label. Both change the scene afterwards, reset the canvas and draw again, because the recorded
 * calls would otherwise still include the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/OverlayGroup.h"
#include "engine/accessibility/UiFactory.h"

using engine::Color;
using engine::DrawOp;
using engine::RecordingCanvas;

namespace {
// Draws a labelled dot at its object's projected position.
class Dot : public engine::ComponentOf<Dot, engine::Renderer> {
public:
    Dot() = default;
    explicit Dot(std::string name) : name_(std::move(name)) {}
    void Draw(engine::Canvas& c) override {
        // The projected point becomes the corner of a rectangle without size, so a test can read
        // the screen position straight from the recorded call.
        auto p = c.View().Project(Object().Position());
        if (p.visible) c.DrawText(name_, {p.point.x, p.point.y, 0, 0}, {});
    }

private:
    std::string name_;
};

// The texts keep the order in which they were drawn, so comparing the whole list checks sorting
// and omissions at once.
std::vector<std::string> Texts(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (auto& call : c.Calls()) {
        if (call.op == DrawOp::DrawText) out.push_back(call.text);
    }
    return out;
}
} // namespace

TEST(Renderer, DrawsLiveRenderersBySortOrderThroughTheMainCameraItsMaskAndItsBackground) {
    engine::World world;
    auto& camObj = world.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    auto& camera = camObj.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.2f, 0.1f, 0, 1});
    // The mask has one bit for each layer. Clearing bit 3 hides layer 3, which only the "secret"
    // dot below is on.
    camera.SetCullingMask(~(1u << 3));

    auto& enemy = world.CreateObject("Enemy");
    enemy.SetPosition({0, 0, 10});
    enemy.AddComponent<Dot>("enemy").SetSortOrder(5);
    auto& body = world.CreateObject("Body", &enemy);
    body.AddComponent<Dot>("enemy body").SetSortOrder(6);
    auto& ground = world.CreateObject("Ground");
    ground.SetPosition({0, -1, 5});
    // Created after the enemy but sorted before it: the orders -1, 5 and 6 must decide, not the
    // order of creation.
    ground.AddComponent<Dot>("ground").SetSortOrder(-1);
    auto& secret = world.CreateObject("Hidden layer");
    secret.SetPosition({0, 0, 5});
    secret.AddComponent<Dot>("secret").SetLayer(3);
    world.CreateObject("Behind").AddComponent<Dot>("behind");  // at the camera's own position: not drawn

    RecordingCanvas canvas;
    engine::RenderSystem::DrawFrame(world, canvas);
    ASSERT_FALSE(canvas.Calls().empty());
    EXPECT_EQ(canvas.Calls()[0].op, DrawOp::Clear);
    EXPECT_EQ(canvas.Calls()[0].color, (Color{0.2f, 0.1f, 0, 1}));
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"ground", "enemy", "enemy body"}));
    // Straight ahead of the camera lands in the centre of the screen.
    auto* e = canvas.FindText("enemy");
    // The enemy is at x 0 and y 0, 10 units ahead, so it lands at half of a 540 by 960 screen:
    // 270, 480.
    EXPECT_FLOAT_EQ(e->rect.x, 270);
    EXPECT_FLOAT_EQ(e->rect.y, 480);

    // Hiding every renderer of the enemy and its children.
    engine::Renderer::SetVisibleInChildren(enemy, false);
    canvas.Reset();
    engine::RenderSystem::DrawFrame(world, canvas);
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"ground"}));
}

TEST(UiRenderer, OverlayOpacityMultipliesIntoChildrenAndAnInvisibleGroupDrawsNothing) {
    engine::World world;
    auto& canvasObj = engine::UiFactory::MakeCanvas(world, "HUD");
    auto& outer = engine::UiFactory::MakePanel(world, canvasObj, "Outer", {0, 0, 100, 100}, Color{1, 0, 0, 1});
    outer.AddComponent<engine::OverlayGroup>(0.5f);
    auto& inner = engine::UiFactory::MakePanel(world, outer, "Inner", {10, 10, 50, 50}, Color{0, 1, 0, 1});
    // The reference is kept because the second half of the test sets this group's alpha to 0.
    auto& innerGroup = inner.AddComponent<engine::OverlayGroup>(0.5f);
    engine::UiFactory::MakeLabel(world, inner, "Lives", {0, 0, 50, 20}, "3");

    RecordingCanvas canvas;
    engine::RenderSystem::DrawFrame(world, canvas);
    auto* lives = canvas.FindText("3");
    ASSERT_NE(lives, nullptr);
    // The groups multiply: 0.5 from the outer one times 0.5 from the inner one leaves 0.25.
    EXPECT_FLOAT_EQ(lives->color.a, 0.25f);
    EXPECT_EQ(lives->rect, (engine::Rect{10, 10, 50, 20})) << "child rectangles are relative to their parent";
    // A push left open would carry its state into whatever is drawn next.
    EXPECT_EQ(canvas.OpenPushes(), 0u);

    innerGroup.SetAlpha(0);
    canvas.Reset();
    engine::RenderSystem::DrawFrame(world, canvas);
    EXPECT_EQ(canvas.FindText("3"), nullptr);
    int fills = 0;
    // The comparison adds 1 for each filled rectangle. The inner panel must be missing as well as
    // its label, which leaves one.
    for (auto& c : canvas.Calls()) fills += c.op == DrawOp::FillRect;
    EXPECT_EQ(fills, 1) << "the outer panel only";
}
