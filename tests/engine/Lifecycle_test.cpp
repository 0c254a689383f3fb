/*
 * Pins down the order in which a world calls its components' callbacks, by letting probes write
 * each callback into a shared journal and comparing it with an exact list. The tests build objects
 * directly or through registered scenes, run single frames, and often clear the journal so that
 * only the step in question is left. Between them they cover waking, starting, updating, disabling
 * and destroying, then scene loads and a load that fails. The journal has to be declared before
 * the world, because probes still write to it while the world is torn down.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

using engine::LoadMode;
using engine::SceneObject;
using engine::World;
using testing_support::Journal;
using testing_support::Probe;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Keeps only the entries of one probe, or those matching a callback name.
Journal Only(const Journal& j, const std::string& prefix) {
    // A search from the end limited to position 0 is a test for "starts with". Callers include the
    // dot, as in "C.", so a probe whose name merely begins with the same letter is not picked up.
    Journal out;
    for (auto& e : j) {
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}
} // namespace

TEST(Lifecycle, SceneLoadWakesEverythingBeforeAnyStartInCreationOrder) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    world.RegisterScene("Level", [&](World& w, engine::Scene&) {
        auto& a = w.CreateObject("A");
        a.AddComponent<Probe>("A1", &j);
        a.AddComponent<Probe>("A2", &j);
        auto& b = w.CreateObject("B", &a);
        b.AddComponent<Probe>("B1", &j);
        // This entry comes before the first Awake in the expected list: while a scene is being
        // built, waking is held back until its builder has returned, so a component can count on
        // the whole scene being there when it wakes.
        j.push_back("builder done");
    });
    world.OnSceneLoaded.Add([&](engine::Scene& s, LoadMode) { j.push_back("loaded " + s.Name()); });
    world.LoadScene("Level");
    world.RunFrame(kFrame);
    // The rounds do not mix: all probes wake, then the load is announced, then all start, and only
    // then do the updates begin. Within a round the order is that of creation, and a component is
    // enabled directly after its own Awake.
    Journal expected = {"builder done", "A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B1.Awake",
                        "B1.OnEnable", "loaded Level", "A1.Start", "A2.Start", "B1.Start", "A1.Update",
                        "A2.Update", "B1.Update", "A1.LateUpdate", "A2.LateUpdate", "B1.LateUpdate"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, ObjectCreatedByAnotherUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    auto& maker = world.CreateObject("Maker");
    auto& p = maker.AddComponent<Probe>("M", &j);
    bool made = false;
    p.onUpdate = [&](Probe& self) {
        // The update runs again in the second frame; without this flag a second child would add
        // its own entries to the journal.
        if (made) return;
        made = true;
        auto& child = self.GetWorld().CreateObject("Child");
        child.AddComponent<Probe>("C", &j);
    };
    world.RunFrame(kFrame);
    EXPECT_EQ(Only(j, "C."), (Journal{"C.Awake", "C.OnEnable"})) << "no Start, Update or LateUpdate in the frame it was made";
    j.clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(Only(j, "C."), (Journal{"C.Start", "C.Update", "C.LateUpdate"}));
}

TEST(Lifecycle, CreatedEnabledAndDestroyedWithinOneFrame) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    auto& maker = world.CreateObject("Maker");
    auto& p = maker.AddComponent<Probe>("M", &j, true);
    // A weak reference becomes null once the object is really gone, which lets the test tell
    // "marked for destruction" from "destroyed".
    engine::Weak<SceneObject> made;
    p.onUpdate = [&](Probe& self) {
        // After the frame the weak reference is null again, so it cannot by itself stop a second
        // object from being made; the frame count does that.
        if (made || self.Time().FrameCount() > 1) return;
        auto& o = self.GetWorld().CreateObject("Brief");
        o.AddComponent<Probe>("B", &j);
        made = &o;
        self.GetWorld().Destroy(o);
        EXPECT_EQ(self.GetWorld().Find("Brief"), nullptr) << "a destroyed object is no longer found";
        EXPECT_NE(made.Get(), nullptr) << "but it lives until the end of the frame";
    };
    world.RunFrame(kFrame);
    // Start is missing: the object woke as it was created, but it was gone before a Start was due.
    // Disable and destroy are still reported, so what was set up in Awake or OnEnable can be
    // undone.
    EXPECT_EQ(Only(j, "B."), (Journal{"B.Awake", "B.OnEnable", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_EQ(made.Get(), nullptr);
}

TEST(Lifecycle, DeactivationDisablesChildrenFirstAndReactivationDoesNotWakeAgain) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    auto& parent = world.CreateObject("P");
    // With false as its last argument the probe leaves Update and LateUpdate out of the journal,
    // so these lists show only the changes of state.
    parent.AddComponent<Probe>("P", &j, false);
    auto& child = world.CreateObject("C", &parent);
    child.AddComponent<Probe>("C", &j, false);
    world.RunFrame(kFrame);
    j.clear();
    parent.SetActive(false);
    EXPECT_EQ(j, (Journal{"C.OnDisable", "P.OnDisable"}));
    // The child's own switch stays on and only its effective state follows the parent. That is why
    // it comes back by itself when the parent is activated again.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    j.clear();
    parent.SetActive(true);
    world.RunFrame(kFrame);
    // Enabling runs parent first, the reverse of disabling. Awake and Start are not repeated.
    EXPECT_EQ(j, (Journal{"P.OnEnable", "C.OnEnable"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    auto& o = world.CreateObject("Sleeper");
    // Has to come before the component is added; on an active object the probe would wake
    // immediately.
    o.SetActive(false);
    o.AddComponent<Probe>("S", &j);
    world.RunFrame(kFrame);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    world.RunFrame(kFrame);
    EXPECT_EQ(j, (Journal{"S.Awake", "S.OnEnable", "S.Start", "S.Update", "S.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsOnlyWhenEnabled) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    auto& o = world.CreateObject("O");
    auto& p = o.AddComponent<Probe>("P", &j);
    // Awake and OnEnable have already run when the component was added, so switching it off
    // reports OnDisable at once. Start is held back until the component is enabled again.
    p.SetEnabled(false);
    world.RunFrame(kFrame);
    EXPECT_EQ(j, (Journal{"P.Awake", "P.OnEnable", "P.OnDisable"}));
    j.clear();
    p.SetEnabled(true);
    world.RunFrame(kFrame);
    EXPECT_EQ(j, (Journal{"P.OnEnable", "P.Start", "P.Update", "P.LateUpdate"}));
}

TEST(Lifecycle, DestructionHappensAtTheEndOfTheFrameChildrenFirst) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    auto& parent = world.CreateObject("P");
    auto& pp = parent.AddComponent<Probe>("P", &j);
    auto& child = world.CreateObject("C", &parent);
    child.AddComponent<Probe>("C", &j, false);
    world.RunFrame(kFrame);
    j.clear();
    // The object destroys itself in the middle of its own update, yet its LateUpdate still
    // follows. The whole family is then disabled before anything is destroyed, and the child goes
    // with its parent.
    pp.onUpdate = [&](Probe& self) { self.GetWorld().Destroy(self.Object()); };
    world.RunFrame(kFrame);
    Journal expected = {"P.Update", "P.LateUpdate", "C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy"};
    EXPECT_EQ(j, expected) << "the destroyed object still finishes its frame";
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// A world that goes disables everything before it destroys anything, so a hook in one scene may
// still use a peer in another (the options page saves preferences held by the start-up object).
TEST(Lifecycle, TheWorldsEndDisablesEveryObjectBeforeAnyIsDestroyed) {
    Journal j;
    {
        World world;
        auto& a = world.CreateObject("A");
        a.AddComponent<Probe>("A", &j, false);
        world.CreateObject("A child", &a).AddComponent<Probe>("AC", &j, false);
        world.CreateObject("B").AddComponent<Probe>("B", &j, false);
        world.RunFrame(kFrame);
        // The world ends with this brace while the journal lives on, so the entries of the
        // teardown can be read below.
        j.clear();
    }
    Journal expected = {"AC.OnDisable", "A.OnDisable", "B.OnDisable", "AC.OnDestroy", "A.OnDestroy", "B.OnDestroy"};
    EXPECT_EQ(j, expected);
}

TEST(Lifecycle, SingleLoadDestroysAllButSurvivors) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    world.RegisterScene("First", [&](World& w, engine::Scene&) {
        auto& keep = w.CreateObject("Keeper");
        keep.AddComponent<Probe>("K", &j, false);
        w.DontDestroyOnLoad(keep);
        w.CreateObject("Scenery").AddComponent<Probe>("S", &j, false);
    });
    world.RegisterScene("Second", [](World& w, engine::Scene&) { w.CreateObject("Fresh"); });
    // Loads at once, while the later LoadScene waits for the next frame to carry it out.
    world.LoadSceneNow("First");
    world.RunFrame(kFrame);
    j.clear();
    world.LoadScene("Second");
    world.RunFrame(kFrame);
    // The kept object does not appear here: it is neither disabled nor woken again by the change
    // of scene. It does not keep its old scene loaded either, as the scene count below shows.
    EXPECT_EQ(j, (Journal{"S.OnDisable", "S.OnDestroy"}));
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Fresh"), nullptr);
    EXPECT_EQ(world.Find("Scenery"), nullptr);
    ASSERT_EQ(world.LoadedScenes().size(), 1u);
    EXPECT_EQ(world.LoadedScenes()[0]->Name(), "Second");
}

TEST(Lifecycle, AdditiveLoadsNotifyInRequestOrderBetweenFrames) {
    Journal j;   // outlives the world, whose teardown still reports
    World world;
    for (const char* name : {"Game", "Forest"}) {
        // The name is captured by value because the builder runs later, when the loop variable is
        // gone; the journal can be captured by reference since it outlives the world.
        world.RegisterScene(name, [&j, name](World& w, engine::Scene&) {
            w.CreateObject(std::string(name) + " root").AddComponent<Probe>(name, &j, false);
        });
    }
    world.OnSceneLoaded.Add([&](engine::Scene& s, LoadMode m) {
        j.push_back("loaded " + s.Name() + (m == LoadMode::Additive ? " additive" : " single"));
    });
    auto game = world.LoadScene("Game", LoadMode::Single);
    auto forest = world.LoadScene("Forest", LoadMode::Additive);
    EXPECT_FALSE(game->IsDone()) << "loads wait for the frame boundary";
    world.RunFrame(kFrame);
    EXPECT_TRUE(game->IsDone() && forest->IsDone());
    // Each scene is woken and announced before the next is built, so a listener for the first load
    // does not yet see the second. The Start calls of both come together afterwards, and the added
    // scene does not become the active one.
    Journal expected = {"Game.Awake", "Game.OnEnable", "loaded Game single", "Forest.Awake", "Forest.OnEnable",
                        "loaded Forest additive", "Game.Start", "Forest.Start"};
    EXPECT_EQ(j, expected);
    EXPECT_EQ(world.ActiveScene()->Name(), "Game");
    EXPECT_EQ(world.LoadedScenes().size(), 2u);
}

TEST(Lifecycle, UnknownSceneFailsWithoutStoppingTheFrame) {
    World world;
    engine::Log::SetCapture(true);
    engine::Log::SetQuiet(true);
    // An unknown name fails right here and does not wait for a frame: the operation is already
    // done, but not successful. The message is captured so the test can look for the scene's name
    // in it, and quiet mode covers only this call.
    auto op = world.LoadScene("Nowhere");
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_NE(engine::Log::TakeCaptured().find("Nowhere"), std::string::npos);
    engine::Log::SetCapture(false);
    // The failed load must leave nothing behind that would upset the next frame.
    world.RunFrame(kFrame);
}
