// earshot_bake: makes the game's asset tree from the recipes in assets/recipes.
//
//   earshot_bake --assets <repo>/assets --out <build>/assets --stamps <dir> [--jobs N] [--force]
//                [--verbose] [--list] [--check <sources dir>]
//
// Only outputs whose recipe (or the baker) changed since the last bake are made again.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bake/Baker.h"
#include "check/RequiredAssets.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: earshot_bake --assets DIR --out DIR --stamps DIR [--jobs N] [--force] [--verbose]\n"
                 "                    [--list] [--check SOURCES_DIR]\n");
}

}  // namespace

// Returns 0 on success, 1 when baking or the asset check fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
    bake::BakeOptions options;
    bool list = false;
    std::string checkSources;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current flag and moves i onto it, so the loop does not read
        // it as a flag: "--jobs 4" uses up two arguments. A flag that comes last without its value
        // ends the program with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--assets") options.assets = value();
        else if (arg == "--out") options.out = value();
        else if (arg == "--stamps") options.stamps = value();
        else if (arg == "--jobs") options.threads = std::atoi(value().c_str());
        else if (arg == "--force") options.force = true;
        else if (arg == "--verbose") options.verbose = true;
        else if (arg == "--list") list = true;
        else if (arg == "--check") {
            check = true;
            checkSources = value();
        } else {
            usage();
            return 2;
        }
    }
    // All three directories are required, even when only listing.
    if (options.assets.empty() || options.out.empty() || options.stamps.empty()) {
        usage();
        return 2;
    }
    try {
        bake::Baker baker(options);
        // Returns before run(), so listing bakes nothing and ignores --check.
        if (list) {
            for (const auto& job : baker.plan()) std::printf("%s/%s\n", job.folder.c_str(), job.name.c_str());
            return 0;
        }
        const bake::BakeReport report = baker.run();
        // Errors are collected in the report, so the summary is still printed after them and the
        // exit code is decided last.
        for (const auto& e : report.errors) std::fprintf(stderr, "bake: error: %s\n", e.c_str());
        std::printf("bake: %d assets, %d baked, %d up to date, %d data files copied, %d removed, %.2f s\n",
                    report.planned, report.baked, report.upToDate, report.copied, report.removed, report.seconds);
        // Stops before the check, which would otherwise also report assets that are absent because
        // their bake failed.
        if (!report.errors.empty()) return 1;
        if (check) {
            // Runs after baking because it compares the required names with what is now in the
            // output directory.
            const auto required = bake::RequiredAssets::collect(options.assets, checkSources);
            const auto absent = bake::RequiredAssets::missing(required, options.out);
            for (const auto& m : absent)
                std::fprintf(stderr, "bake: missing %s/%s (asked for by %s)\n", m.folder.c_str(), m.name.c_str(),
                             m.askedBy.c_str());
            if (!absent.empty()) return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        // Catches what the baker's constructor, the plan, the run or the check throws, so these
        // end with a message and 1.
        std::fprintf(stderr, "bake: error: %s\n", e.what());
        return 1;
    }
}
