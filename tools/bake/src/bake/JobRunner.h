#pragma once
#include <string>
#include <vector>

#include "bake/BakeJob.h"

namespace bake {

// Runs jobs on a pool of threads, longest first. A failing job does not stop the others; its
// message (naming the asset and its recipe file) is returned.
class JobRunner {
public:
    static std::vector<std::string> run(std::vector<BakeJob>& jobs, int threads, bool verbose);
};

}  // namespace bake
