/*
 * Checks that the reported core count follows the calling thread's affinity mask, first as the
 * test finds it and then narrowed to one and to two cores. A scoped guard narrows the mask and
 * puts it back at the end of each pass, so the next pass picks from the full mask again.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "bake/UsableCores.h"

namespace {

// Confines the calling thread to the first `count` cores it may use now, and gives the old mask
// back when it goes.
class Confined {
public:
    explicit Confined(int count) {
        CPU_ZERO(&old_);
        ok_ = sched_getaffinity(0, sizeof old_, &old_) == 0;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &old_)) {
                CPU_SET(cpu, &fewer);
                ++taken;
            }
        }
        // With fewer than `count` cores in the old mask, `taken` falls short and the mask is left
        // as it was.
        ok_ = ok_ && taken == count && sched_setaffinity(0, sizeof fewer, &fewer) == 0;
    }
    ~Confined() { sched_setaffinity(0, sizeof old_, &old_); }
    bool ok() const { return ok_; }

private:
    cpu_set_t old_;
    bool ok_ = false;
};

int CoresNow() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    return CPU_COUNT(&mask);
}

TEST(UsableCoresTest, CountsTheCoresOfTheAffinityMaskNotTheMachine) {
    EXPECT_EQ(bake::UsableCores(), CoresNow());
    for (int count : {1, 2}) {
        if (count > CoresNow()) continue;
        Confined confined(count);
        ASSERT_TRUE(confined.ok()) << "could not confine the test to " << count << " cores";
        EXPECT_EQ(bake::UsableCores(), count) << "confined to " << count << " cores";
    }
}

}  // namespace
