/*
 * Copies changed data files into the output tree and deletes those that an earlier run copied but
 * the source no longer has. The record file carries the list of names from one run to the next, so
 * files from elsewhere are left alone.
 */
#include "bake/DataCopier.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace bake {

namespace {
bool sameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (!std::filesystem::exists(b, ec)) return false;
    // Sizes must match before the comparison below, because this form of std::equal takes the
    // second file to be at least as long as the first.
    if (std::filesystem::file_size(a, ec) != std::filesystem::file_size(b, ec)) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb));
}
}  // namespace

DataCopier::Result DataCopier::mirror(const std::filesystem::path& assets, const std::filesystem::path& out,
                                      const std::filesystem::path& recordFile, const std::set<std::string>& skip) {
    Result result;
    std::set<std::string> now;
    if (std::filesystem::is_directory(assets)) {
        for (auto it = std::filesystem::recursive_directory_iterator(assets);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            const auto rel = std::filesystem::relative(it->path(), assets);
            // Skipping applies at the top level only: "recipes" is left out, but "levels/recipes"
            // would be copied.
            if (it.depth() == 0 && skip.count(rel.string())) {
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            // Noted even if the copy is up to date, as a recorded name missing from this set is
            // deleted below.
            now.insert(rel.generic_string());
            const auto dest = out / rel;
            if (sameContent(it->path(), dest)) continue;
            std::filesystem::create_directories(dest.parent_path());
            std::filesystem::copy_file(it->path(), dest, std::filesystem::copy_options::overwrite_existing);
            ++result.copied;
        }
    }
    std::ifstream before(recordFile);
    // On a first run there is no record, so the loop ends at once and nothing is removed.
    for (std::string line; std::getline(before, line);) {
        if (line.empty() || now.count(line)) continue;
        std::error_code ec;
        if (std::filesystem::remove(out / line, ec)) ++result.removed;
    }
    std::filesystem::create_directories(recordFile.parent_path());
    // Opening the record empties it, so this must come after the old list has been read.
    std::ofstream record(recordFile);
    for (const auto& f : now) record << f << '\n';
    return result;
}

}  // namespace bake
