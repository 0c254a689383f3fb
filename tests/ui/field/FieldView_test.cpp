// What sighted players see of the field, recorded from a whole drawn frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/Boss.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "support/CombatWorld.h"
#include "ui/field/EnemyView.h"

using earshot::Lane;
using earshot::SwipeDirection;
using testing_support::CombatWorld;

namespace {
// Records one drawn frame without stepping the world, so a test moves time itself with Frames or
// Seconds and then looks again. The calls are returned by value because the canvas ends with this
// function.
std::vector<engine::DrawCall> Frame(CombatWorld& w) {
    engine::RecordingCanvas canvas;
    engine::RenderSystem::DrawFrame(w.world, canvas);
    return canvas.Calls();
}

// Picks out one thing's shapes by operation and exact colour, in drawing order. Tests take the
// colour from the enemy's own view settings, so it also tells enemies apart when several share a
// frame.
std::vector<engine::DrawCall> Of(const std::vector<engine::DrawCall>& calls, engine::DrawOp op, engine::Color colour) {
    std::vector<engine::DrawCall> out;
    for (const auto& c : calls) {
        if (c.op == op && c.color == colour) out.push_back(c);
    }
    return out;
}
} // namespace

TEST(FieldView, TheThreeLanesAreDrawnInPerspective) {
    CombatWorld w;
    const auto calls = Frame(w);
    std::vector<engine::DrawCall> edges;
    for (const auto& c : calls) {
        // The thickness separates lane edges from any other lines in the frame, so it has to agree
        // with what the field draws.
        if (c.op == engine::DrawOp::DrawLine && c.thickness == 3) edges.push_back(c);
    }
    // For a line the rect holds a start and a signed extent, so a negative h means that the line
    // ends above where it starts.
    ASSERT_EQ(edges.size(), 6u) << "two edges per lane";
    // Each edge runs from the near end (low on the screen) up towards the horizon.
    for (const auto& e : edges) EXPECT_LT(e.rect.h, 0) << "the far end is higher up";
}

TEST(FieldView, AnEnemyIsAShapeInItsColourThatGrowsAsItNears) {
    CombatWorld w;
    auto& enemy = w.Spawn("Water Elemental", Lane::Middle, 1.0f);
    const engine::Color colour = enemy.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    auto far = Of(Frame(w), engine::DrawOp::FillCircle, colour);
    ASSERT_EQ(far.size(), 1u);
    w.Seconds(9);   // most of the way down its lane
    auto near = Of(Frame(w), engine::DrawOp::FillCircle, colour);
    // The enemy must still be alive and drawn after the nine seconds; this stops the test before
    // near[0] is read from an empty list.
    ASSERT_EQ(near.size(), 1u);
    EXPECT_GT(near[0].rect.w, 2 * far[0].rect.w);
    EXPECT_GT(near[0].rect.y, far[0].rect.y) << "and comes down the screen";

    auto& tank = w.Spawn("Fire Tank", Lane::Left, 0.5f);
    const engine::Color tankColour = tank.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    EXPECT_EQ(Of(Frame(w), engine::DrawOp::FillRect, tankColour).size(), 1u) << "tanks are blocks";
}

TEST(FieldView, ASpellIsAStreakAndAHitFlashesWhileTheDeadAreNotDrawn) {
    CombatWorld w;
    auto& enemy = w.Spawn("Fire Elemental", Lane::Right, 0.6f);
    // Standing still, the enemy keeps its distance while the spell flies, so the hit does not
    // depend on its walking speed.
    enemy.SetSpeed(0);
    const engine::Color colour = enemy.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    w.Swipe(SwipeDirection::Right);   // water
    w.Swipe(SwipeDirection::Right);
    const auto flying = Frame(w);
    // Lines of every colour are counted, lane edges included. The count means nothing alone; it is
    // compared below with a frame in which the spell has landed.
    const size_t lines = std::count_if(flying.begin(), flying.end(), [](const auto& c) { return c.op == engine::DrawOp::DrawLine; });
    // Stepping one frame at a time stops as soon as the last life is gone, while the short flash
    // is still showing. The limit of 64 frames ends the loop if the spell never hits, and the
    // assertion after it reports that.
    for (int i = 0; i < 64 && enemy.Lives() > 0; ++i) w.Frames(1);
    ASSERT_EQ(enemy.Lives(), 0);
    const auto hit = Frame(w);
    EXPECT_TRUE(Of(hit, engine::DrawOp::FillCircle, colour).empty()) << "a beaten enemy is hidden";
    // Only red, green and blue are compared, so the flash is recognised whatever its alpha.
    const bool flash = std::any_of(hit.begin(), hit.end(), [](const auto& c) {
        return c.op == engine::DrawOp::DrawCircle && c.color.r == 1 && c.color.g == 1 && c.color.b == 1;
    });
    EXPECT_TRUE(flash) << "a good hit flashes white";
    const size_t idleLines = std::count_if(hit.begin(), hit.end(), [](const auto& c) { return c.op == engine::DrawOp::DrawLine; });
    EXPECT_GT(lines, idleLines) << "the flying spell drew its streak";
    w.Seconds(1);
    const auto later = Frame(w);
    EXPECT_FALSE(std::any_of(later.begin(), later.end(), [](const auto& c) {
        return c.op == engine::DrawOp::DrawCircle && c.color.r == 1 && c.color.g == 1 && c.color.b == 1;
    })) << "the flash is short";
}

// Sighted players tell the special kinds apart: a trickster wears dark bands, the friend is a
// teapot, a boss is larger than what it casts and wears a bright ring while it can be struck.
TEST(FieldView, TheSpecialKindsLookTheirPart) {
    CombatWorld w;
    // The dark shade used for bands: each colour channel times 0.6, so 0.5 becomes 0.3, with alpha
    // set to 1. Of compares colours exactly, so a change to this shade in the view must be made
    // here as well.
    auto rimOf = [](engine::Color c) { return engine::Color{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1}; };
    // Gives the largest width among the calls, or 0 for an empty list. The w inside is a width and
    // hides the world of the same name.
    auto widest = [](const std::vector<engine::DrawCall>& calls) {
        float w = 0;
        for (const auto& c : calls) w = std::max(w, c.rect.w);
        return w;
    };

    auto& plain = w.Spawn("Fire Elemental", Lane::Left, 0.8f);
    auto& trickster = w.Spawn("Water Trickster", Lane::Right, 0.8f);
    plain.SetSpeed(0);
    trickster.SetSpeed(0);
    const engine::Color fire = plain.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    const engine::Color water = trickster.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    auto calls = Frame(w);
    EXPECT_TRUE(Of(calls, engine::DrawOp::DrawLine, rimOf(fire)).empty()) << "a plain elemental has no bands";
    EXPECT_EQ(Of(calls, engine::DrawOp::DrawLine, rimOf(water)).size(), 2u) << "a trickster has two";

    auto& friendly = w.Spawn("Zadavozir", Lane::Middle, 0.8f);
    friendly.SetSpeed(0);
    const engine::Color pink = friendly.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    calls = Frame(w);
    EXPECT_EQ(Of(calls, engine::DrawOp::DrawLine, pink).size(), 1u) << "the friend's pot has a spout";
    EXPECT_EQ(Of(calls, engine::DrawOp::DrawCircle, pink).size(), 1u) << "and a handle";
    // The counts above are found by colour alone, so they speak for the friend only if neither of
    // the other two enemies shares it.
    for (const auto& kind : {fire, water}) EXPECT_FALSE(kind == pink) << "the friend's colour is its own";
    // The first three are cleared away and a frame is run before the boss appears, so that none of
    // them is measured below as one of its spells.
    friendly.Die();
    plain.Die();
    trickster.Die();
    w.Frames(1);

    auto& boss = w.Spawn("Principal", Lane::Middle, 1.0f);
    const engine::Color grey = boss.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    const engine::Color ring{1, 1, 0.6f, 1};
    auto* logic = boss.GetComponent<earshot::Boss>();
    float bossWidth = 0;
    bool ringWhileShielded = false;
    bool sawSpell = false;
    // Steps until the shield drops, for at most 64 * 15 = 960 frames. Every frame on the way is
    // drawn, because the ring must be absent in each one and a spell is near the boss only
    // briefly.
    for (int i = 0; i < 64 * 15 && !logic->Vulnerable(); ++i) {
        w.Frames(1);
        calls = Frame(w);
        // Vulnerable is asked again after the step: the shield may have dropped in this very
        // frame, and then the ring is right. The |= keeps a single wrong frame from being
        // forgotten.
        ringWhileShielded |= !Of(calls, engine::DrawOp::DrawCircle, ring).empty() && !logic->Vulnerable();
        for (auto* e : w.LiveEnemies()) {
            if (e == &boss || std::abs(e->Distance() - boss.Distance()) > 0.02f) continue;
            // A spell just cast stands where the boss is: the same distance, so the same scale.
            const auto spell = Of(calls, engine::DrawOp::FillCircle, e->GetComponent<earshot::EnemyView>()->GetSettings().colour);
            const auto body = Of(calls, engine::DrawOp::FillCircle, grey);
            // Either one may not be drawn in this frame, and then there is nothing to compare;
            // this also guards spell[0].
            if (spell.empty() || body.empty()) continue;
            sawSpell = true;
            // The boss may have more than one circle in its colour, so the largest stands for its
            // body.
            bossWidth = widest(body);
            EXPECT_GT(bossWidth, 2 * spell[0].rect.w) << "the boss is much larger than its spells";
        }
    }
    ASSERT_TRUE(logic->Vulnerable());
    // Shows that the size comparison in the loop ran at least once; without this, a boss that cast
    // nothing would pass it.
    EXPECT_TRUE(sawSpell);
    EXPECT_FALSE(ringWhileShielded) << "no ring while the shield is up";
    EXPECT_EQ(Of(Frame(w), engine::DrawOp::DrawCircle, ring).size(), 1u) << "a bright ring while it can be struck";
}
