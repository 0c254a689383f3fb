#pragma once
#include <filesystem>
#include <set>
#include <string>

namespace bake {

// Mirrors the hand-written data of assets/ (levels, hats, unlocks, texts, json files) into the
// build's asset tree, keeping names. Files removed from the source are removed from the tree
// too (only those this copier put there, listed in its record file).
class DataCopier {
public:
    struct Result {
        int copied = 0;
        int removed = 0;
    };
    // `skip` holds top-level names of assets/ that are not data (the recipes folder).
    static Result mirror(const std::filesystem::path& assets, const std::filesystem::path& out,
                         const std::filesystem::path& recordFile, const std::set<std::string>& skip);
};

}  // namespace bake
