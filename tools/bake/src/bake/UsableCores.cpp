/*
 * Counts the processors in the process's Linux affinity mask, or else the hardware threads, whose
 * count may be 0 and is raised to 1.
 */
#include "bake/UsableCores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace bake {

int UsableCores() {
#if defined(__linux__)
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0) return count;
    }
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace bake
