#pragma once

namespace bake {

// How many processors this process may run on: the cores of its affinity mask (a machine shared
// through taskset or a container's CPU set has fewer than it has), at least 1. The baker starts
// one job per usable core, so a bake confined to two cores holds two jobs' memory, not one per
// core of the machine.
int UsableCores();

}  // namespace bake
