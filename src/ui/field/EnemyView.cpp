/*
 * Draws an enemy at its place in the world and answers its hits with short-lived effect objects.
 * CurrentPose works out lift, scale and opacity from the animator's state or the game clock, and
 * both Draw and ScreenBounds build on it, so the reported box follows the drawn body. Draw then
 * shows the picture, or the plain shapes when there is none. Hits arrive through the Elemental's
 * events, which Awake subscribes to.
 */
#include "ui/field/EnemyView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "enemies/Boss.h"
#include "enemies/Elemental.h"
#include "engine/anim/Animator.h"
#include "engine/draw/Picture.h"
#include "engine/scene/World.h"
#include "engine/time/FrameTime.h"
#include "ui/field/HitFlash.h"
#include "ui/field/HitSparks.h"

namespace earshot {
namespace {
constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
constexpr float BOB_HEIGHT = 0.08f;       // of the size, at the top of a stride
constexpr float BOB_SECONDS = 0.6f;       // a stride, for kinds without a body
constexpr float LUNGE = 0.25f;            // how much larger at the height of a strike
const engine::Color BAD_HIT_GREY{0.55f, 0.55f, 0.6f, 1};
} // namespace

void EnemyView::Awake() {
    // Sort order 10 lies between the backdrop at -100 and the hit effects at 20 and 21, so a burst
    // shows over the body it belongs to.
    SetSortOrder(10);
    // May stay null: CurrentPose then bobs by the game clock instead.
    animator = GetComponent<engine::Animator>();
    if (auto* elemental = GetComponent<Elemental>()) {
        elemental->OnGoodHit().Add([this] { Hit(true); });
        elemental->OnBadHit().Add([this] { Hit(false); });
    }
}

void EnemyView::Hit(bool good) {
    // Their own objects: a killing hit hides the enemy at once, and the burst must still show.
    const engine::Vec3 at = Object().Position() + engine::Vec3{0, settings.size * 0.5f, 0};
    if (!settings.reduceMotion) {
        engine::SceneObject& flash = GetWorld().CreateObject("Hit Flash");
        flash.SetPosition(Object().Position());
        HitFlash::Settings s;
        s.colour = good ? engine::Color{1, 1, 1, 1} : BAD_HIT_GREY;
        // A body of size 1 gets a ring 2.2 units across on a good hit and 1.5 on a bad one, so the
        // two differ in size as well as colour.
        s.size = settings.size * (good ? 2.2f : 1.5f);
        flash.AddComponent<HitFlash>(s);
    }
    engine::SceneObject& sparks = GetWorld().CreateObject(good ? "Hit Sparks" : "Hit Puff");
    sparks.SetPosition(at);
    HitSparks::Settings s;
    s.kind = good ? HitSparks::Kind::Sparks : HitSparks::Kind::Puff;
    s.colour = good ? settings.colour : BAD_HIT_GREY;
    // The burst is scaled to the body as drawn, so size 1 counts as 1.5 in the high-contrast look.
    s.size = DrawnSize();
    sparks.AddComponent<HitSparks>(s);
}

float EnemyView::DrawnSize() const { return settings.size * (settings.highContrast ? HIGH_CONTRAST_SCALE : 1.0f); }

// With reduced motion the rest pose is returned before the animator is asked, so the strike and
// the fall are held still too, not just the bobbing.
EnemyView::Pose EnemyView::CurrentPose() const {
    Pose pose;
    if (settings.reduceMotion) return pose;
    const engine::AnimationState* state = animator ? animator->CurrentState() : nullptr;
    if (!state) {
        // The clock is folded into 0 to 1 over one stride. The half sine is zero at both ends, so
        // strides join without a jump: for size 1 the lift is about 0.057 at 0.15 s and peaks at
        // 0.08 at 0.3 s.
        const float t = static_cast<float>(std::fmod(Time().GameTime(), BOB_SECONDS)) / BOB_SECONDS;
        pose.lift = BOB_HEIGHT * settings.size * std::abs(std::sin(std::numbers::pi_v<float> * t));
        return pose;
    }
    const float t = animator->NormalizedTime();
    if (state->name == "Attack") {
        // Grows to 1.25 halfway through and is back at 1 by the end. The clamp holds it there if
        // the time runs past 1.
        pose.scale = 1 + LUNGE * std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f));
    } else if (state->name == "Death") {
        // Ends at 0.4 of the size and opacity 0, at which point Draw skips the body altogether.
        const float k = std::clamp(t, 0.0f, 1.0f);
        pose.scale = 1 - 0.6f * k;
        pose.opacity = 1 - k;
    } else {
        // Two strides a cycle, as the footfalls at a quarter and three quarters fall.
        pose.lift = BOB_HEIGHT * settings.size * std::abs(std::sin(TWO_PI * t));
    }
    return pose;
}

engine::Rect EnemyView::ScreenBounds(const engine::Projection& view) const {
    const Pose pose = CurrentPose();
    const float size = DrawnSize() * pose.scale;
    // The centre is raised by half the scaled size, so the body grows upward from its lane and its
    // foot stays put: at size 1 and scale 1.25 the centre is 0.625 up. Draw uses the same sum, and
    // the two must change together.
    const auto p = view.Project(Object().Position() + engine::Vec3{0, size * 0.5f + pose.lift, 0});
    if (!p.visible) return {};
    const float half = size * 0.5f * p.pixelsPerUnit;
    // The fallback crown rises above the body.
    const float top = settings.shape == Shape::Crown && !settings.picture ? half * 1.5f : half;
    // With half at 20 pixels, a fallback crown's box starts 30 above the centre and is 40 wide and
    // 50 high.
    return {p.point.x - half, p.point.y - top, half * 2, half + top};
}

void EnemyView::Draw(engine::Canvas& canvas) {
    const Pose pose = CurrentPose();
    const float size = DrawnSize() * pose.scale;
    const auto p = canvas.View().Project(Object().Position() + engine::Vec3{0, size * 0.5f + pose.lift, 0});
    // Leaves before PushOpacity, so that push and pop stay paired.
    if (!p.visible || pose.opacity <= 0) return;
    const float half = size * 0.5f * p.pixelsPerUnit;
    canvas.PushOpacity(pose.opacity);
    if (settings.picture) {
        canvas.DrawPicture(*settings.picture, {p.point.x - half, p.point.y - half, half * 2, half * 2});
    } else {
        DrawShapes(canvas, p.point, half);
    }
    // While it can be struck, a bright ring says "now".
    if (settings.shape == Shape::Crown) {
        // The ring is drawn over picture and fallback shape alike, and its line is kept at 2
        // pixels or more so that it still shows on a distant boss.
        if (auto* boss = GetComponent<Boss>(); boss && boss->Vulnerable())
            canvas.DrawCircle(p.point, half * 1.25f, engine::Color{1, 1, 0.6f, 1}, std::max(2.0f, half * 0.3f));
    }
    canvas.PopOpacity();
}

// Works in pixels around the centre c, with y growing downward, so subtracting from y moves a part
// up. All parts are fractions of half and therefore keep their proportions at any distance.
void EnemyView::DrawShapes(engine::Canvas& canvas, engine::Vec2 c, float half) const {
    const engine::Color rim{settings.colour.r * 0.6f, settings.colour.g * 0.6f, settings.colour.b * 0.6f, 1};
    // At a half of 50 the line is 6 pixels wide; below about 8 it stays at 1.
    const float line = std::max(1.0f, half * 0.12f);
    if (settings.shape == Shape::Orb) {
        canvas.FillCircle(c, half, settings.colour);
        canvas.DrawCircle(c, half, rim, line);
    } else if (settings.shape == Shape::Friend) {
        // A round pot with a spout and a handle: nothing hostile is drawn this way.
        canvas.FillCircle(c, half * 0.8f, settings.colour);
        canvas.DrawLine({c.x + half * 0.6f, c.y}, {c.x + half * 1.2f, c.y - half * 0.5f}, settings.colour, line * 2);
        canvas.DrawCircle({c.x - half * 0.9f, c.y}, half * 0.35f, settings.colour, line);
        canvas.FillRect({c.x - half * 0.25f, c.y - half * 1.05f, half * 0.5f, half * 0.3f}, rim);
    } else if (settings.shape == Shape::Crown) {
        canvas.FillCircle(c, half, settings.colour);
        canvas.DrawCircle(c, half, rim, line);
        // Three peaks stand half a radius apart, each made of two strokes whose feet lie a quarter
        // to either side. Neighbouring feet meet, at -0.75, -0.25, 0.25 and 0.75 of half, which
        // gives one unbroken zigzag.
        for (int i = -1; i <= 1; ++i) {
            const engine::Vec2 tip{c.x + i * half * 0.5f, c.y - half * 1.45f};
            canvas.DrawLine({tip.x - half * 0.25f, c.y - half * 0.95f}, tip, rim, line * 1.5f);
            canvas.DrawLine({tip.x + half * 0.25f, c.y - half * 0.95f}, tip, rim, line * 1.5f);
        }
    } else {
        const engine::Rect r{c.x - half, c.y - half, half * 2, half * 2};
        canvas.FillRect(r, settings.colour);
        canvas.DrawRect(r, rim, line);
    }
    if (settings.striped) {
        // Two dark bands across the shape mark a trickster.
        for (float y : {-0.3f, 0.3f}) {
            // Drawn after the shape so that the bands lie on top of it. On an orb, the circle
            // reaches 0.95 of half at this height, so ends at 0.9 stay inside.
            canvas.DrawLine({c.x - half * 0.9f, c.y + y * half}, {c.x + half * 0.9f, c.y + y * half}, rim, line * 2);
        }
    }
}

} // namespace earshot
