// What sighted players see of the field, recorded from a whole drawn frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/Boss.h"
#include "engine/render/RecordingCanvas.h"
#include "engine/render/RenderSystem.h"
#include "support/CombatWorld.h"
#include "engine/draw/Picture.h"
#include "engine/scene/Weak.h"
#include "engine/resources/Resources.h"
#include "ui/field/EnemyView.h"
#include "ui/field/HitSparks.h"

using earshot::Lane;
using earshot::SwipeDirection;
using testing_support::CombatWorld;

namespace {
// Records the draw calls of the world as it stands instead of painting pixels. The list is
// returned by value, so it outlives the local canvas.
std::vector<engine::DrawCall> Frame(CombatWorld& w) {
    engine::RecordingCanvas canvas;
    engine::RenderSystem::DrawFrame(w.world, canvas);
    return canvas.Calls();
}

// The colour must match exactly, alpha included, so a call in a faded version of the same colour
// is left out.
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
        // Thickness 3 is what tells the lane edges from other lines here. Another line of that
        // thickness in the scene would upset the count of six below.
        if (c.op == engine::DrawOp::DrawLine && c.thickness == 3) edges.push_back(c);
    }
    ASSERT_EQ(edges.size(), 6u) << "two edges per lane";
    // Each edge runs from the near end (low on the screen) up towards the horizon.
    for (const auto& e : edges) EXPECT_LT(e.rect.h, 0) << "the far end is higher up";
}

// The picture an enemy is drawn with in this frame, or nullptr.
const engine::DrawCall* PictureOf(const std::vector<engine::DrawCall>& calls, const earshot::Enemy& enemy) {
    // The match is by the picture's address, so two enemies sharing one picture object cannot be
    // told apart and the first call found wins. The result points into `calls`, which is why
    // callers keep the recorded frame in a variable of its own while they use it.
    const auto* picture = enemy.GetComponent<earshot::EnemyView>()->GetSettings().picture.get();
    for (const auto& c : calls) {
        if (c.op == engine::DrawOp::DrawPicture && picture && c.picture == picture) return &c;
    }
    return nullptr;
}

// Gives the pixels of a picture loaded by name. A missing picture fails the test here and yields
// an empty list, so the caller can still compare without touching an empty optional.
std::vector<std::uint8_t> Baked(const std::string& name) {
    auto picture = engine::Resources::Global().LoadPicture("Pictures", name);
    EXPECT_TRUE(picture.has_value()) << name << " is baked";
    return picture ? picture->Pixels() : std::vector<std::uint8_t>{};
}

// Each kind and element has its own picture: the kind in its shape, the element in its colour and
// sign. A creature grows and comes down the screen as it nears.
TEST(FieldView, EachKindAndElementHasItsOwnPictureThatGrowsAsItNears) {
    CombatWorld w;
    struct Case { const char* kind; const char* picture; };
    // Kind and picture are named apart because they can differ: a Lightning Boss Spell is expected
    // to look like the Lightning Elemental.
    const Case cases[] = {{"Fire Elemental", "Fire Elemental"}, {"Water Tank", "Water Tank"},
                          {"Earth Trickster", "Earth Trickster"}, {"Zadavozir", "Zadavozir Teapot"},
                          {"Lightning Boss Spell", "Lightning Elemental"}, {"Dudivodi", "Dudivodi Body"}};
    std::vector<const engine::Picture*> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto& enemy = w.Spawn(c.kind, Lane::Middle, 0.8f);
        // Standing still, each creature is drawn at the distance it was spawned at.
        enemy.SetSpeed(0);
        w.Frames(1);
        const auto calls = Frame(w);
        const auto* drawn = PictureOf(calls, enemy);
        ASSERT_NE(drawn, nullptr) << "drawn with its picture";
        EXPECT_TRUE(drawn->picture->Pixels() == Baked(c.picture)) << "the picture " << c.picture;
        seen.push_back(drawn->picture);
        enemy.Die();
        w.Frames(1);
    }
    EXPECT_NE(seen[0], seen[1]) << "an elemental and a tank of the same kind of threat look apart";

    auto& enemy = w.Spawn("Water Elemental", Lane::Middle, 1.0f);
    w.Frames(1);
    const auto farCalls = Frame(w);
    ASSERT_NE(PictureOf(farCalls, enemy), nullptr);
    const auto far = *PictureOf(farCalls, enemy);
    // This creature keeps its own speed, unlike those above. It must still be on its way when the
    // time is up, because `enemy` is a plain reference that is used again straight after.
    w.Seconds(8.5);   // most of the way down its lane
    const auto nearCalls = Frame(w);
    const auto* near = PictureOf(nearCalls, enemy);
    ASSERT_NE(near, nullptr);
    // Growth has to be more than double: a creature 20 wide at the far end must be over 40 wide
    // here.
    EXPECT_GT(near->rect.w, 2 * far.rect.w);
    // Screen y grows downwards, so a larger y is lower on the screen.
    EXPECT_GT(near->rect.y, far.rect.y) << "and comes down the screen";
}

// The body moves: it bobs as it runs, and a tank's body lunges when it strikes.
TEST(FieldView, ARunningCreatureBobsAndATankLungesAsItStrikes) {
    CombatWorld w;
    auto& elemental = w.Spawn("Fire Elemental", Lane::Left, 0.5f);
    // At speed 0 the distance stays put, so a change in y comes from the bob and not from the
    // approach.
    elemental.SetSpeed(0);
    // Both start far outside the screen's range, so the first frame sets the two of them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 40; ++i) {
        w.Frames(1);
        const auto calls = Frame(w);
        ASSERT_NE(PictureOf(calls, elemental), nullptr);
        const float y = PictureOf(calls, elemental)->rect.y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "it bobs on its way";

    // Weak: the tank is gone once it has struck.
    engine::Weak<earshot::Enemy> tank = &w.Spawn("Earth Tank", Lane::Right, 0.12f);
    float restWidth = 0, widest = 0;
    for (int i = 0; i < 64 * 6 && tank.Get(); ++i) {
        w.Frames(1);
        // The frame just stepped may have been the tank's last, so it is looked up again before it
        // is used.
        if (!tank.Get()) break;
        const auto calls = Frame(w);
        const auto* drawn = PictureOf(calls, *tank.Get());
        if (!drawn) continue;
        const auto* view = tank.Get()->GetComponent<earshot::EnemyView>();
        // A scale of exactly 1 counts as rest. The tank widens as it nears, so the rest width is
        // overwritten with the latest one, and the strike is measured against the size just before
        // it rather than the size at spawn.
        if (view->CurrentPose().scale == 1) restWidth = drawn->rect.w;
        else widest = std::max(widest, drawn->rect.w);
    }
    // A rest width of 50 asks for a strike wider than 55. If the pose never left scale 1, `widest`
    // is still 0 and the check fails.
    EXPECT_GT(widest, restWidth * 1.1f) << "the strike swells the body";
}

// Three recordings are compared: the spell in flight, the frame in which the enemy's lives run
// out, and one second later.
TEST(FieldView, ASpellIsAStreakAndAGoodHitFlashesAndThrowsSparksInTheElementsColour) {
    CombatWorld w;
    auto& enemy = w.Spawn("Fire Elemental", Lane::Right, 0.6f);
    enemy.SetSpeed(0);
    const engine::Color colour = enemy.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    w.Swipe(SwipeDirection::Right);   // water
    w.Swipe(SwipeDirection::Right);
    // Recorded before another frame is stepped, while the spell is still under way. The count
    // takes in the lane edges and other lines too, so it means something only against the count
    // from the hit frame below.
    const auto flying = Frame(w);
    const size_t lines = std::count_if(flying.begin(), flying.end(), [](const auto& c) { return c.op == engine::DrawOp::DrawLine; });
    // Stops on the very frame the last life goes, since the flash is too short to be looked for
    // later. The bound ends the loop if the spell misses, and the assertion after it reports that.
    for (int i = 0; i < 64 && enemy.Lives() > 0; ++i) w.Frames(1);
    ASSERT_EQ(enemy.Lives(), 0);
    const auto hit = Frame(w);
    EXPECT_EQ(PictureOf(hit, enemy), nullptr) << "a beaten enemy is hidden";
    const bool flash = std::any_of(hit.begin(), hit.end(), [](const auto& c) {
        // Alpha is not compared, so a flash that has begun to fade still counts. The flash is an
        // outlined circle and the sparks are filled ones, which keeps the two apart.
        return c.op == engine::DrawOp::DrawCircle && c.color.r == 1 && c.color.g == 1 && c.color.b == 1;
    });
    EXPECT_TRUE(flash) << "a good hit flashes white";
    auto sparks = [&colour](const std::vector<engine::DrawCall>& calls) {
        return std::count_if(calls.begin(), calls.end(), [&colour](const auto& c) {
            return c.op == engine::DrawOp::FillCircle && c.color.r == colour.r && c.color.g == colour.g && c.color.b == colour.b;
        });
    };
    // The count is exact, so another filled circle in the element's colour in this frame would
    // fail the check.
    EXPECT_EQ(sparks(hit), earshot::HitSparks::SPARKS) << "sparks in the fire elemental's colour";
    const size_t idleLines = std::count_if(hit.begin(), hit.end(), [](const auto& c) { return c.op == engine::DrawOp::DrawLine; });
    EXPECT_GT(lines, idleLines) << "the flying spell drew its streak";
    w.Seconds(1);
    const auto later = Frame(w);
    EXPECT_FALSE(std::any_of(later.begin(), later.end(), [](const auto& c) {
        return c.op == engine::DrawOp::DrawCircle && c.color.r == 1 && c.color.g == 1 && c.color.b == 1;
    })) << "the flash is short";
    EXPECT_EQ(sparks(later), 0) << "and so are the sparks";
}

TEST(FieldView, ABadHitLeavesAGreyPuffAndNoSparks) {
    CombatWorld w;
    auto& enemy = w.Spawn("Water Tank", Lane::Right, 0.6f);
    enemy.SetSpeed(0);
    const engine::Color colour = enemy.GetComponent<earshot::EnemyView>()->GetSettings().colour;
    w.Swipe(SwipeDirection::Right);   // water into water: a bad hit
    w.Swipe(SwipeDirection::Right);
    std::vector<engine::DrawCall> hit;
    // Ends on the first frame in which a burst exists. `hit` stays empty if none comes, and the
    // assertion below catches that.
    for (int i = 0; i < 64 && hit.empty(); ++i) {
        w.Frames(1);
        if (w.world.FindObjectOfType<earshot::HitSparks>()) hit = Frame(w);
    }
    ASSERT_FALSE(hit.empty()) << "the hit showed";
    // No frame has been stepped since the loop found the burst, so it is still in the world.
    const auto* burst = w.world.FindObjectOfType<earshot::HitSparks>();
    EXPECT_EQ(burst->GetSettings().kind, earshot::HitSparks::Kind::Puff);
    const auto puffs = std::count_if(hit.begin(), hit.end(), [](const auto& c) {
        // The grey is matched within 0.001 per channel, and alpha is ignored so that fading puffs
        // count.
        return c.op == engine::DrawOp::FillCircle && std::abs(c.color.r - 0.55f) < 1e-3f && std::abs(c.color.g - 0.55f) < 1e-3f &&
               std::abs(c.color.b - 0.6f) < 1e-3f;
    });
    EXPECT_GE(puffs, earshot::HitSparks::PUFFS) << "grey puffs (beside the grey flash)";
    EXPECT_FALSE(std::any_of(hit.begin(), hit.end(), [&colour](const auto& c) {
        return c.op == engine::DrawOp::FillCircle && c.color.r == colour.r && c.color.g == colour.g && c.color.b == colour.b;
    })) << "no sparks in the tank's colour";
}

// A boss is larger than what it casts and wears a bright ring while it can be struck.
TEST(FieldView, ABossTowersOverItsSpellsAndGlowsWhileItCanBeStruck) {
    CombatWorld w;
    auto& boss = w.Spawn("Principal", Lane::Middle, 1.0f);
    const engine::Color ring{1, 1, 0.6f, 1};
    auto* logic = boss.GetComponent<earshot::Boss>();
    bool ringWhileShielded = false;
    bool sawSpell = false;
    // Runs until the shield drops, for at most 64 * 15 = 960 frames. Running out of frames is
    // caught by the assertion after the loop.
    for (int i = 0; i < 64 * 15 && !logic->Vulnerable(); ++i) {
        w.Frames(1);
        const auto calls = Frame(w);
        // Vulnerability is asked again after the step: the frame in which the shield drops may
        // rightly show the ring and must not count against the boss.
        ringWhileShielded |= !Of(calls, engine::DrawOp::DrawCircle, ring).empty() && !logic->Vulnerable();
        for (auto* e : w.LiveEnemies()) {
            // Perspective would skew the comparison for a spell that has moved on. With the boss
            // at 1.0, a spell at 0.99 is measured and one at 0.95 is passed over.
            if (e == &boss || std::abs(e->Distance() - boss.Distance()) > 0.02f) continue;
            // A spell just cast stands where the boss is: the same distance, so the same scale.
            const auto* spell = PictureOf(calls, *e);
            const auto* body = PictureOf(calls, boss);
            if (!spell || !body) continue;
            // Without this flag the test could pass having compared no spell at all.
            sawSpell = true;
            EXPECT_GT(body->rect.w, 2 * spell->rect.w) << "the boss is much larger than its spells";
        }
    }
    ASSERT_TRUE(logic->Vulnerable());
    EXPECT_TRUE(sawSpell);
    EXPECT_FALSE(ringWhileShielded) << "no ring while the shield is up";
    // Drawn in the state the loop stopped in, with no further step, so the boss is still open to a
    // strike.
    EXPECT_EQ(Of(Frame(w), engine::DrawOp::DrawCircle, ring).size(), 1u) << "a bright ring while it can be struck";
}
