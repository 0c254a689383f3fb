// Events, triggers, template cloning, random ranges and the small math helpers.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Perlin.h"
#include "engine/math/Random.h"
#include "engine/math/RandomStream.h"
#include "engine/scene/TriggerVolume.h"
#include "engine/draw/Color.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

TEST(Events, ListenerRemovedDuringItsOwnCallRunsOnceAndOthersStillRun) {
    Event<int> e;
    Journal j;
    ListenerHandle self;
    self = e.Add([&](int v) {
        j.push_back("self " + std::to_string(v));
        // The handle is captured by reference because it gets its value only when Add returns,
        // after the lambda has been built.
        e.Remove(self);
    });
    e.Add([&](int v) { j.push_back("second " + std::to_string(v)); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(j, (Journal{"self 1", "second 1", "second 2"}));
}

TEST(Events, ListenerAddedDuringACallFirstRunsOnTheNextCall) {
    Event<> e;
    int added = 0;
    e.Add([&] {
        // The count check makes the outer listener add just one more: at the second call there are
        // already two, so the new listener runs once and nothing else is added.
        if (e.ListenerCount() == 1) e.Add([&] { ++added; });
    });
    e.Invoke();
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(added, 1);
}

TEST(Events, ListenerRemovedBeforeItsTurnIsSkippedAndRemoveAllClears) {
    Event<> e;
    Journal j;
    ListenerHandle later;
    // Listeners run in the order they were added, so this one removes the other before its turn in
    // the same call. The handle is filled in on the next line, before any call.
    e.Add([&] { j.push_back("first"); e.Remove(later); });
    later = e.Add([&] { j.push_back("later"); });
    e.Invoke();
    EXPECT_EQ(j, (Journal{"first"}));
    e.RemoveAll();
    e.Invoke();
    EXPECT_EQ(j.size(), 1u);
}

TEST(Events, CopyingAnEventCopiesNoListeners) {
    Event<> e;
    e.Add([] {});
    Event<> copy(e);
    EXPECT_EQ(copy.ListenerCount(), 0u);
}

namespace {
// Two objects, each with a trigger volume and a probe that counts enters. Both are created at the
// same place, so the constructor moves B ten units away before any frame runs; otherwise the first
// frame would already find an overlap.
struct TriggerFixture {
    Journal j;
    World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    TriggerVolume& va = a.AddComponent<TriggerVolume>(TriggerVolume::Sphere(0.5f));
    TriggerVolume& vb = b.AddComponent<TriggerVolume>(TriggerVolume::Box({0.5f, 0.5f, 0.5f}));
    Probe& pa = a.AddComponent<Probe>("A", &j, false);
    Probe& pb = b.AddComponent<Probe>("B", &j, false);
    TriggerFixture() { b.SetPosition({10, 0, 0}); }
    void Frame() { world.RunFrame(1.0 / 60); }
};
} // namespace

TEST(Triggers, OneEnterPerOverlapOnBothObjects) {
    TriggerFixture f;
    f.Frame();
    EXPECT_EQ(f.pa.triggerEnters, 0);
    // Along x the shapes meet at a distance of 1.0, the radius 0.5 plus the half size 0.5, so 0.8
    // overlaps. Staying there for five frames still counts as one enter.
    f.b.SetPosition({0.8f, 0, 0});
    for (int i = 0; i < 5; ++i) f.Frame();
    EXPECT_EQ(f.pa.triggerEnters, 1);
    EXPECT_EQ(f.pb.triggerEnters, 1);
    f.b.SetPosition({5, 0, 0});
    // A frame has to run while the two are apart, so that the world sees the overlap end before it
    // begins again.
    f.Frame();
    f.b.SetPosition({0, 0, 0});
    f.Frame();
    EXPECT_EQ(f.pa.triggerEnters, 2) << "leaving and coming back is a new overlap";
}

TEST(Triggers, SwitchedOffVolumeReportsNothing) {
    TriggerFixture f;
    f.vb.SetEnabled(false);
    // Both volumes now share one centre, so only the disabled volume can explain the missing
    // enters.
    f.b.SetPosition({0, 0, 0});
    for (int i = 0; i < 3; ++i) f.Frame();
    EXPECT_EQ(f.pa.triggerEnters, 0);
    EXPECT_EQ(f.pb.triggerEnters, 0);
}

TEST(Triggers, ShapesOverlapAsGeometryDemands) {
    TriggerFixture f;
    struct Case { Vec3 at; bool overlaps; };
    // Sphere of radius 0.5 at the origin against a box of half size 0.5.
    for (Case c : {Case{{0.99f, 0, 0}, true}, Case{{1.01f, 0, 0}, false}, Case{{0.9f, 0.9f, 0}, false},
                   Case{{0.8f, 0.8f, 0}, true}}) {
        // No frame is run, so the test needs the overlap to follow the position just set. On the
        // diagonal the box's nearest corner decides: for 0.9 it is at (0.4, 0.4), about 0.57 from
        // the centre and outside the radius; for 0.8 it is at (0.3, 0.3), about 0.42 away and
        // inside.
        f.b.SetPosition(c.at);
        EXPECT_EQ(f.va.Overlaps(f.vb), c.overlaps) << c.at.x << "," << c.at.y;
    }
}

namespace {
class Holder : public ComponentOf<Holder> {
public:
    int lives = 3;
    Probe* sibling = nullptr;   // configured on the template, remapped per clone
    Event<> OnHit;
    // A copied pointer would still lead to the template's probe; the map turns it into the
    // matching component of the clone.
    void RemapReferences(const CloneMap& map) override { sibling = map.Map(sibling); }
};
} // namespace

TEST(Templates, CloneCopiesConfigurationRemapsReferencesAndRunsHooksBeforeAwake) {
    Journal j;
    World world;
    SceneObject& tpl = world.CreateTemplate("Fire Elemental");
    auto& holder = tpl.AddComponent<Holder>();
    auto& probe = tpl.AddComponent<Probe>("P", &j, false);
    world.CreateObject("Part", &tpl).SetLocalPosition({0, 1, 0});
    holder.lives = 7;
    holder.sibling = &probe;
    holder.OnHit.Add([] {});
    // The hook puts a listener on each clone, since listeners added to the template itself are not
    // carried over. It holds the journal by reference, so the journal must outlive every clone
    // made.
    tpl.AddCloneHook([&](SceneObject& clone) {
        j.push_back("hook");
        clone.GetComponent<Holder>()->OnHit.Add([&] { j.push_back("hit"); });
    });
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(j.empty()) << "a template never wakes";
    EXPECT_EQ(world.Find("Fire Elemental"), nullptr);

    SceneObject& clone = world.Instantiate(tpl, Vec3{2, 0, 5});
    // The hook's entry comes first, so a clone is already wired up when its components wake. The
    // clone's probe writes to the same journal as the template's, because the pointer is copied as
    // it is.
    EXPECT_EQ(j, (Journal{"hook", "P.Awake", "P.OnEnable"}));
    auto* h = clone.GetComponent<Holder>();
    EXPECT_EQ(h->lives, 7);
    EXPECT_EQ(h->sibling, clone.GetComponent<Probe>());
    h->OnHit.Invoke();
    EXPECT_EQ(h->OnHit.ListenerCount(), 1u) << "only the hook's listener, not the template's";
    EXPECT_EQ(clone.Position(), (Vec3{2, 0, 5}));
    ASSERT_NE(clone.FindChild("Part"), nullptr);
    // The child keeps its local offset: (0, 1, 0) under a clone at (2, 0, 5) gives (2, 1, 5).
    EXPECT_EQ(clone.FindChild("Part")->Position(), (Vec3{2, 1, 5}));
    // The clone carries the template's name, and the lookup that found nothing while only the
    // template existed now finds the clone.
    EXPECT_EQ(world.Find("Fire Elemental"), &clone);
}

TEST(Animator, AStateRunsAtItsParameterOnceSetAndAClonesAtItsOwn) {
    World world;
    SceneObject& o = world.CreateObject("runner");
    Animator& run = o.AddComponent<Animator>();
    AnimationState state;
    state.name = "Run";
    state.loop = true;
    state.speedParameter = "Speed";
    run.AddState(state);
    // One sixteenth is exact in binary and lies below the frame cap of 0.1 s, so the expected
    // times come out without rounding or clipping.
    const double step = 1.0 / 16;
    world.RunFrame(step);
    EXPECT_FLOAT_EQ(run.NormalizedTime(), 0) << "an unset parameter holds the state still";
    run.SetFloat("Speed", 2);
    world.RunFrame(step);
    EXPECT_FLOAT_EQ(run.NormalizedTime(), 0.125f);
    // The copy takes over the time reached so far, 2 × 1/16 = 0.125. From there the original adds
    // 4 × 1/16 to reach 0.375, and the copy adds 1 × 1/16 to reach 0.1875.
    Animator& copy = *world.Instantiate(o).GetComponent<Animator>();
    copy.SetFloat("Speed", 1);
    run.SetFloat("Speed", 4);
    world.RunFrame(step);
    EXPECT_FLOAT_EQ(run.NormalizedTime(), 0.375f);
    EXPECT_FLOAT_EQ(copy.NormalizedTime(), 0.1875f) << "the copy reads its own parameter";
}

TEST(RandomRanges, IntegerRangeExcludesItsTopFloatRangeIncludesBoth) {
    // A fixed seed makes the draws the same on every run, so the later check that 0, 1 and 2 all
    // turned up cannot fail by chance.
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomRanges, SameSeedSameSequence) {
    Random::Seed(42);
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

// A stream of its own: drawing more or less from one stream leaves the main stream's numbers where
// they were, each stream follows the seed, and a stream made after the seed starts as if made before.
TEST(RandomRanges, StreamsAreApartAndAllFollowTheSeed) {
    engine::RandomStream early(11);
    // Reseeds the main stream, draws the given number of values from the other stream, then
    // records twenty main draws. Equal results for 0, 5 and 500 show that the streams share no
    // position.
    auto mainAfter = [](int drawsElsewhere, engine::RandomStream& other) {
        Random::Seed(42);
        for (int i = 0; i < drawsElsewhere; ++i) other.Value();
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0, 1000));
        return out;
    };
    const auto none = mainAfter(0, early);
    EXPECT_EQ(mainAfter(5, early), none);
    EXPECT_EQ(mainAfter(500, early), none);

    Random::Seed(9);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(early.Value());
    // Seeding again also rewinds a stream that already exists and has been drawn from, so the
    // values must match exactly, not just closely.
    Random::Seed(9);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(early.Value(), first[static_cast<size_t>(i)]) << "the seed again, the numbers again";
    Random::Seed(9);
    engine::RandomStream late(11);   // the same salt, made after the seed
    for (int i = 0; i < 5; ++i) EXPECT_EQ(late.Value(), first[static_cast<size_t>(i)]);
    engine::RandomStream other(12);
    Random::Seed(9);
    std::vector<float> second;
    for (int i = 0; i < 5; ++i) second.push_back(other.Value());
    EXPECT_NE(second, first) << "another salt is another stream";
}

TEST(MathHelpers, RoundingSendsHalvesToEven) {
    struct Case { float in; int round, ceil, floor; };
    // The halves show the rule: 2.5 goes down to 2 and 3.5 up to 4, each to the even neighbour,
    // and -2.5 goes to -2. Ceil and floor of negative values go by direction, not by size: -2.5
    // gives -2 and -3.
    for (Case c : {Case{2.5f, 2, 3, 2}, Case{3.5f, 4, 4, 3}, Case{-2.5f, -2, -2, -3}, Case{0.49f, 0, 1, 0},
                   Case{-0.5f, 0, 0, -1}, Case{7.0f, 7, 7, 7}}) {
        EXPECT_EQ(RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(CeilToInt(c.in), c.ceil) << c.in;
        EXPECT_EQ(FloorToInt(c.in), c.floor) << c.in;
    }
}

TEST(MathHelpers, PerlinNoiseStaysInUnitRangeAndIsSmooth) {
    float prev = PerlinNoise(0.0f, 3.3f);
    for (int i = 1; i < 2000; ++i) {
        // Computed from the index instead of summed up, so rounding errors do not build up over
        // the 1999 steps to 19.99.
        float x = i * 0.01f;
        float v = PerlinNoise(x, 3.3f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LT(std::abs(v - prev), 0.1f) << "a 0.01 step must not jump";
        prev = v;
    }
    EXPECT_EQ(PerlinNoise(1.7f, 2.2f), PerlinNoise(1.7f, 2.2f));
}

TEST(MathHelpers, HtmlColoursParseInAllFourForms) {
    EXPECT_EQ(ParseHtmlColor("#F00"), Color::Rgb(255, 0, 0));
    // In the short forms each digit stands for itself doubled, so F becomes 0xFF and the alpha
    // digit 8 becomes 0x88. Letter case does not matter.
    EXPECT_EQ(ParseHtmlColor("#f008"), Color::Rgb(255, 0, 0, 0x88));
    EXPECT_EQ(ParseHtmlColor("#1A2b3C"), Color::Rgb(0x1a, 0x2b, 0x3c));
    EXPECT_EQ(ParseHtmlColor("#1A2B3C80"), Color::Rgb(0x1a, 0x2b, 0x3c, 0x80));
    // Refused are a missing hash, digits that are not hexadecimal, colour names, and digit counts
    // other than 3, 4, 6 or 8. Failure is an empty optional, so a caller must test the result
    // before using the colour.
    for (const char* bad : {"", "F00", "#F0", "#GGG", "#12345", "#123456789", "red"}) {
        EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
    }
}
