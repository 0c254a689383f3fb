// The trigger step on a crowded field: it tests only the pairs whose extents meet along one axis
// and whose layers meet, keeps the sweep's order from frame to frame, and must still report every
// new overlap, in the order a test of every pair would, once.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/TriggerSystem.h"
#include "engine/scene/TriggerVolume.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

class Recorder : public ComponentOf<Recorder> {
public:
    Recorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    void OnTriggerEnter(TriggerVolume& other) override {
        journal_->push_back(name_ + " meets " + other.Object().Name());
    }

private:
    std::string name_;
    Journal* journal_;
};

struct Field {
    World world;
    Journal journal;
    std::vector<SceneObject*> objects;
    std::vector<TriggerVolume*> volumes;   // in the order they were registered

    // What a test of every pair finds, given the pairs that overlapped at the last check.
    Journal Expected(std::set<std::pair<size_t, size_t>>& before) const {
        Journal out;
        std::set<std::pair<size_t, size_t>> now;
        for (size_t i = 0; i < volumes.size(); ++i) {
            for (size_t j = i + 1; j < volumes.size(); ++j) {
                TriggerVolume& a = *volumes[i];
                TriggerVolume& b = *volumes[j];
                if (!a.IsActiveAndEnabled() || !b.IsActiveAndEnabled() || &a.Object() == &b.Object()) continue;
                if (!(a.layers & b.meets) || !(b.layers & a.meets)) continue;
                if (!a.Overlaps(b)) continue;
                now.insert({i, j});
                if (before.count({i, j})) continue;
                out.push_back(a.Object().Name() + " meets " + b.Object().Name());
                out.push_back(b.Object().Name() + " meets " + a.Object().Name());
            }
        }
        before = now;
        return out;
    }
};

} // namespace

TEST(TriggerOverlaps, ACrowdedFieldReportsWhatTestingEveryPairReports) {
    // Positions on a quarter grid and sizes in quarters, so that volumes often touch exactly; a
    // field longer than it is wide, like three lanes; some objects carry two volumes, and some
    // volumes are switched off and on again. Volumes sit on layers that meet everything, only one
    // other layer, or nothing at all; on one field a dozen kinds of volume each meet a few others
    // (too many kinds for the step to sweep kind against kind). Some fields are thrown about each
    // frame (the sweep's order from the last frame is no help), others creep a step at a time (it
    // is nearly right).
    struct Layering {
        uint32_t layers, meets;
    };
    const Layering layerings[] = {{1, ~0u}, {2, 4}, {4, 2}, {2 | 4, 2}, {1, 0}};
    struct Case {
        unsigned seed;
        bool creep, manyKinds;
    };
    for (auto [seed, creep, manyKinds] : {Case{1, false, false}, Case{2, false, false}, Case{3, true, false},
                                          Case{4, true, false}, Case{5, true, true}, Case{6, false, true}}) {
        Field f;
        std::mt19937 rng(seed);
        auto quarter = [&](int lo, int hi) { return 0.25f * static_cast<float>(std::uniform_int_distribution<int>(lo, hi)(rng)); };
        for (int k = 0; k < 40; ++k) {
            SceneObject& o = f.world.CreateObject("V" + std::to_string(k));
            f.objects.push_back(&o);
            const int volumesHere = k % 9 == 0 ? 2 : 1;
            for (int v = 0; v < volumesHere; ++v) {
                TriggerVolume shape = (k + v) % 3 == 0 ? TriggerVolume::Box({quarter(1, 4), quarter(1, 4), quarter(1, 4)})
                                                       : TriggerVolume::Sphere(quarter(1, 6));
                shape.center = {0, 0, quarter(-2, 2)};
                shape.layers = layerings[(k + v) % std::size(layerings)].layers;
                shape.meets = layerings[(k + v) % std::size(layerings)].meets;
                if (manyKinds) {
                    shape.layers = 1u << ((k + v) % 12);
                    shape.meets = static_cast<uint32_t>(rng()) & 0xfffu;
                }
                f.volumes.push_back(&o.AddComponent<TriggerVolume>(shape));
            }
            o.AddComponent<Recorder>(o.Name(), &f.journal);
        }
        std::set<std::pair<size_t, size_t>> before;
        for (int frame = 0; frame < 60; ++frame) {
            for (SceneObject* o : f.objects) {
                if (frame == 0 || (!creep && rng() % 3 == 0)) {
                    o->SetPosition({quarter(-12, 12), quarter(-2, 2), quarter(-4, 80)});
                } else if (creep) {
                    o->SetPosition(o->Position() + Vec3{quarter(-1, 1), 0, quarter(-2, 2)});
                }
            }
            if (frame % 7 == 3) f.volumes[rng() % f.volumes.size()]->SetEnabled(false);
            if (frame % 7 == 5) {
                for (TriggerVolume* v : f.volumes) v->SetEnabled(true);
            }
            f.journal.clear();
            f.world.RunFrame(1.0 / 60);
            const Journal expected = f.Expected(before);
            ASSERT_EQ(f.journal, expected) << "seed " << seed << ", frame " << frame;
            EXPECT_EQ(f.world.Triggers().OverlapCount(), before.size());
        }
    }
}

TEST(TriggerOverlaps, AVolumeFlungToInfinityTouchesNothingAndSpoilsNoOtherPair) {
    Field f;
    for (const char* name : {"A", "B", "Far"}) {
        SceneObject& o = f.world.CreateObject(name);
        f.objects.push_back(&o);
        f.volumes.push_back(&o.AddComponent<TriggerVolume>(TriggerVolume::Sphere(0.5f)));
        o.AddComponent<Recorder>(name, &f.journal);
    }
    f.objects[1]->SetPosition({0.5f, 0, 0});
    f.objects[2]->SetPosition({std::numeric_limits<float>::infinity(), 0, std::numeric_limits<float>::quiet_NaN()});
    f.world.RunFrame(1.0 / 60);
    EXPECT_EQ(f.journal, (Journal{"A meets B", "B meets A"}));
}
