#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace bake {

// Loudness targets per sound category, from assets/recipes/categories.json:
// {"enemy loop": {"lufs": -20, "about": "..."}, ...}. Every clip of a category is normalised to
// its target, so the game's volume scales are the only differences between them.
class CategoryTable {
public:
    static CategoryTable load(const std::filesystem::path& file);

    // Throws std::runtime_error listing the known categories.
    double targetLufs(const std::string& category) const;
    const std::map<std::string, double>& all() const { return targets_; }

private:
    std::map<std::string, double> targets_;
};

}  // namespace bake
