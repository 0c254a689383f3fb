// Cost of one frame of the engine core: component updates, routine resumes, trigger checks.
//   build/bench/engine_frame_bench
#include <benchmark/benchmark.h>

#include "engine/scene/TriggerVolume.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// The update body is one increment, so what a frame of many Counters costs is nearly all the
// engine's own work of reaching them.
class Counter : public ComponentOf<Counter> {
public:
    Counter() { ReceiveUpdates(true); }
    long long ticks = 0;
protected:
    void Update() override { ++ticks; }
};

class Walker : public ComponentOf<Walker> {
public:
    Walker() { ReceiveUpdates(true); }
protected:
    void Update() override {
        Vec3 p = Object().Position();
        p.z -= 3.0f * Time().DeltaTime();
        // Starting over at 20 keeps the walkers on the field however many frames are timed: a
        // frame of 1/60 s moves one by 0.05, so a lap takes about 400 frames.
        if (p.z < 0) p.z = 20;
        Object().SetPosition(p);
    }
};

class Looper : public ComponentOf<Looper> {
public:
    long long resumes = 0;
    // Never returns, so the number of live routines stays the same through the whole timing. The
    // wait comes before the count, so starting the routine is not counted as a resume.
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    // With frames of 1/60 s this wakes about once in 60 frames; in the others it is only a waiting
    // routine.
    Routine EverySecond() {
        for (;;) co_await WaitSeconds(1.0);
    }
};

// Each Counter gets an object of its own, while the routines all share one Looper. That host is
// made even when routines is 0.
void Populate(World& world, int components, int routines) {
    for (int i = 0; i < components; ++i) world.CreateObject("c").AddComponent<Counter>();
    auto& host = world.CreateObject("routines");
    auto& looper = host.AddComponent<Looper>();
    for (int i = 0; i < routines; ++i) looper.StartRoutine(looper.EveryFrame());
}
} // namespace

static void BM_Frame_ComponentUpdates(benchmark::State& state) {
    World world;
    Populate(world, static_cast<int>(state.range(0)), 0);
    // One frame before the timed loop keeps first-frame work out of the figure.
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));   // items/s = component updates/s
}
BENCHMARK(BM_Frame_ComponentUpdates)->Arg(10000);

static void BM_Frame_RoutineResumes(benchmark::State& state) {
    World world;
    Populate(world, 0, static_cast<int>(state.range(0)));
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));   // items/s = routine resumes/s
}
BENCHMARK(BM_Frame_RoutineResumes)->Arg(1000);

static void BM_Frame_10kComponents_1kRoutines(benchmark::State& state) {
    World world;
    // The same loads as the two benchmarks above, together in one world, so the times can be
    // compared.
    Populate(world, 10000, 1000);
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
}
BENCHMARK(BM_Frame_10kComponents_1kRoutines);

// About what a busy game scene holds: lanes, a player, a dozen walking enemies with trigger volumes,
// spells in flight, HUD and controllers, with a few dozen waiting routines.
static void BM_Frame_BusyScene200(benchmark::State& state) {
    World world;
    // 140 of these, the controllers object and the 59 walkers below make 200 objects.
    for (int i = 0; i < 140; ++i) world.CreateObject("static").AddComponent<Counter>();
    auto& host = world.CreateObject("controllers");
    auto& looper = host.AddComponent<Looper>();
    for (int i = 0; i < 30; ++i) looper.StartRoutine(looper.EverySecond());
    for (int i = 0; i < 59; ++i) {
        auto& o = world.CreateObject(i < 40 ? "enemy" : "spell");
        // Lanes at x -2, 0 and 2, depths 0 to 19: i = 23 starts at x 2, z 3. 3 and 20 share no
        // factor, so none of the 59 start on the same spot.
        o.SetPosition({float(i % 3) * 2 - 2, 0, float(i % 20)});
        o.AddComponent<Walker>();
        // Spheres in one lane start at least 1 apart, more than their two radii (0.8), so none
        // overlap at the start.
        if (i < 24) o.AddComponent<TriggerVolume>(TriggerVolume::Sphere(0.4f));
    }
    world.RunFrame(1.0 / 60);
    for (auto _ : state) world.RunFrame(1.0 / 60);
    state.counters["objects"] = double(world.ObjectCount());
}
BENCHMARK(BM_Frame_BusyScene200);
