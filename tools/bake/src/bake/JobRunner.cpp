/*
 * Sorts the jobs by falling cost and lets the threads draw from that one list until it is used up.
 * The shared index hands out the work, and the mutex guards the failure list and the printed
 * lines.
 */
#include "bake/JobRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "bake/Stamp.h"

namespace bake {

std::vector<std::string> JobRunner::run(std::vector<BakeJob>& jobs, int threads, bool verbose) {
    std::sort(jobs.begin(), jobs.end(), [](const BakeJob& a, const BakeJob& b) { return a.cost > b.cost; });
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= jobs.size()) return;
            BakeJob& job = jobs[i];
            try {
                job.bake(job.output);
                // Written only after bake has returned, so a job that throws is not marked as
                // done.
                Stamp::write(job.stampFile, job.stamp);
                if (verbose) {
                    std::lock_guard<std::mutex> guard(lock);
                    std::printf("bake: %s/%s\n", job.folder.c_str(), job.name.c_str());
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> guard(lock);
                failures.push_back(job.folder + "/" + job.name + " (" + job.source.string() + "): " + e.what());
            }
        }
    };
    // The calling thread works too: 8 threads and 3 jobs give a count of 3, so 2 are started. With
    // no jobs the count is 1 and the worker returns at once.
    const int count = std::max(1, std::min<int>(threads, int(jobs.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < count; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    return failures;
}

}  // namespace bake
