/*
 * Drives coroutine routines through a headless world and checks when each kind of wait resumes and
 * what ends a routine early. A routine is started on a probe component, runs at once to its first
 * wait, and is then carried on only as the fixture steps the world by fixed frames. Its progress
 * is written to a journal, so the tests compare the order of entries or the last one. Several
 * tests put the frame count into the entry to pin the exact frame of a resume.
 */
#include <gtest/gtest.h>

#include "engine/platform/HeadlessDriver.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

namespace {
constexpr double kFrame = 0.1;   // large steps keep the arithmetic of the waits readable

// The journal is declared first because the probe is given its address, and the world comes before
// the object and component it creates, since members are initialised in declaration order.
struct Fixture {
    Journal j;
    World world;
    SceneObject& owner = world.CreateObject("Owner");
    Probe& probe = owner.AddComponent<Probe>("P", &j, false);
    void Frames(int n) { HeadlessDriver(world).Step(n, kFrame); }
};

// The coroutine keeps a reference to the journal, not a copy, so the journal must still exist
// whenever the routine is resumed. The last entry tells the state: "begin" while waiting, "end"
// once the wait is over.
Routine Waits(Journal& j, bool real, double seconds) {
    j.push_back("begin");
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
    j.push_back("end");
}
} // namespace

TEST(Routines, StepsUpToTheFirstWaitRunInsideStart) {
    Fixture f;
    f.probe.StartRoutine(Waits(f.j, false, 0.25));
    EXPECT_EQ(f.j.back(), "begin");
}

TEST(Routines, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    Fixture f;
    Journal game, real;
    f.probe.StartRoutine(Waits(game, false, 0.25));
    f.probe.StartRoutine(Waits(real, true, 0.25));
    f.world.Time().SetTimeScale(0);
    // Five frames are 0.5 s of real time, past the 0.25 s wait, but add nothing to game time at
    // scale 0.
    f.Frames(5);
    EXPECT_EQ(game.back(), "begin") << "game-time wait must freeze";
    EXPECT_EQ(real.back(), "end") << "real-time wait must go on";
    f.world.Time().SetTimeScale(1);
    // Two frames bring game time to 0.2 s, still short of 0.25 s; the third makes it 0.3 s.
    f.Frames(2);
    EXPECT_EQ(game.back(), "begin");
    f.Frames(1);
    EXPECT_EQ(game.back(), "end") << "0.3 s of game time have passed";
}

TEST(Routines, FrameTimeIsCappedAndScaled) {
    Fixture f;
    f.world.Time().SetTimeScale(0.5f);
    // A 2 s frame is cut to a 0.1 s step, which the scale of 0.5 halves to 0.05 s, while the
    // real-time clock still takes the full 2 s.
    f.world.RunFrame(2.0);
    EXPECT_FLOAT_EQ(f.world.Time().UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(f.world.Time().DeltaTime(), 0.05f);
    EXPECT_DOUBLE_EQ(f.world.Time().RealTime(), 2.0);
}

TEST(Routines, DeactivatingTheOwnerEndsItsRoutinesButDisablingDoesNot) {
    Fixture f;
    auto h = f.probe.StartRoutine(Waits(f.j, false, 0.05));
    f.probe.SetEnabled(false);
    f.Frames(1);
    EXPECT_EQ(f.j.back(), "end") << "disabling the component leaves its routines running";
    f.probe.SetEnabled(true);
    Journal k;
    h = f.probe.StartRoutine(Waits(k, false, 0.05));
    f.owner.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Switching the owner back on must not revive the routine: three more frames would cover its
    // 0.05 s wait many times over, yet no "end" appears.
    f.owner.SetActive(true);
    f.Frames(3);
    EXPECT_EQ(k, (Journal{"begin"}));
}

TEST(Routines, DestroyingTheOwnerEndsItsRoutines) {
    Fixture f;
    Journal k;
    auto h = f.probe.StartRoutine(Waits(k, false, 1.0));
    f.world.Destroy(f.owner);
    f.Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(k, (Journal{"begin"}));
}

TEST(Routines, NestedRoutineResumesItsCallerInTheStepItEnds) {
    Fixture f;
    Journal k;
    // A lambda coroutine reads its captures through the lambda object, so both lambdas are named
    // locals that outlive the frames resuming them.
    auto inner = [&]() -> Routine {
        k.push_back("inner begin");
        co_await NextFrame{};
        k.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        k.push_back("outer begin");
        co_await inner();
        k.push_back("outer after inner " + std::to_string(f.world.Time().FrameCount()));
    };
    f.probe.StartRoutine(outer());
    EXPECT_EQ(k, (Journal{"outer begin", "inner begin"}));
    f.Frames(1);
    EXPECT_EQ(k, (Journal{"outer begin", "inner begin", "inner end", "outer after inner 1"}));
}

TEST(Routines, StoppingTheOuterRoutineEndsTheInnerOne) {
    Fixture f;
    Journal k;
    auto inner = [&]() -> Routine {
        co_await WaitSeconds(1);
        k.push_back("inner end");
    };
    auto outer = [&]() -> Routine { co_await inner(); k.push_back("outer end"); };
    auto h = f.probe.StartRoutine(outer());
    f.probe.StopRoutine(h);
    // Twelve frames are 1.2 s, longer than the inner wait of 1 s, so an inner routine left running
    // would have written its entry.
    f.Frames(12);
    EXPECT_TRUE(k.empty());
}

TEST(Routines, ConditionsArePolledOncePerFrameFromTheNextFrame) {
    Fixture f;
    int polls = 0;
    bool flag = false;
    Journal k;
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { ++polls; return flag; });
        k.push_back("until");
        co_await WaitWhile([&] { return flag; });
        k.push_back("while");
    };
    f.probe.StartRoutine(r());
    // Starting only reaches the wait; the condition is first asked in the next frame, hence zero
    // polls here and three after three frames.
    EXPECT_EQ(polls, 0);
    f.Frames(3);
    EXPECT_EQ(polls, 3);
    flag = true;
    f.Frames(1);
    EXPECT_EQ(k, (Journal{"until"}));
    flag = false;
    f.Frames(1);
    EXPECT_EQ(k, (Journal{"until", "while"}));
}

TEST(Routines, EndOfFrameResumesAfterDrawingInTheSameFrame) {
    Fixture f;
    Journal k;
    auto body = [&]() -> Routine {
        co_await EndOfFrame{};
        k.push_back("end of frame " + std::to_string(f.world.Time().FrameCount()));
        co_await EndOfFrame{};
        k.push_back("end of frame " + std::to_string(f.world.Time().FrameCount()));
    };
    // The routine starts from within frame 1's update, so its first wait ends in that same frame.
    // The second wait begins at the end of frame 1 and must last until the end of frame 2.
    f.probe.onUpdate = [&](Probe& p) {
        if (p.Time().FrameCount() == 1) p.StartRoutine(body());
    };
    f.probe.EnableUpdates();
    f.Frames(2);
    EXPECT_EQ(k, (Journal{"end of frame 1", "end of frame 2"}));
}

TEST(Routines, ARoutineMayStopItself) {
    Fixture f;
    Journal k;
    RoutineHandle h;
    auto r = [&]() -> Routine {
        // This wait lets StartRoutine return and fill the handle before the body uses it. Stopping
        // itself does not cut the body off at once: it runs on to its next wait and is never
        // resumed from there.
        co_await NextFrame{};
        f.probe.StopRoutine(h);
        k.push_back("after stop");
        co_await NextFrame{};
        k.push_back("never");
    };
    h = f.probe.StartRoutine(r());
    f.Frames(3);
    EXPECT_EQ(k, (Journal{"after stop"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routines, RenderedFrameWaitsCountFrames) {
    Fixture f;
    Journal k;
    auto body = [&]() -> Routine {
        co_await WaitRenderedFrames(3);
        k.push_back("after 3 at " + std::to_string(f.world.Time().FrameCount()));
    };
    f.probe.StartRoutine(body());
    // Started before frame 1, the routine lets frames 1, 2 and 3 go by and resumes in frame 4.
    f.Frames(4);
    EXPECT_EQ(k, (Journal{"after 3 at 4"}));
}
