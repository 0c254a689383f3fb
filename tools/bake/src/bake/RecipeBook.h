#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

// All recipes of one folder (e.g. assets/recipes/sfx), by asset name.
//
// A file holds either one recipe (named by its "name" field or, failing that, its file name) or
// many under a collection key ("sounds", "pictures" or "tracks"). A recipe may start from another
// with "extends": "Other Name" (fields given here replace the other's, objects merge) and add
// layers or shapes with "addLayers" / "addShapes". "extends" may also list several names: the
// first is the base, the others are mixins whose layers and shapes are added. Names beginning
// with "_" are bases only and are never baked.
class RecipeBook {
public:
    struct Entry {
        std::string name;
        std::filesystem::path file;
        nlohmann::json resolved;  // with "extends" applied
    };

    // Throws std::runtime_error naming the file: bad JSON, a duplicate name, an unknown or
    // circular "extends".
    static RecipeBook load(const std::filesystem::path& folder);

    const std::vector<Entry>& entries() const { return entries_; }

private:
    nlohmann::json resolve(const std::string& name, std::vector<std::string>& chain);

    std::map<std::string, std::pair<std::filesystem::path, nlohmann::json>> raw_;
    std::map<std::string, nlohmann::json> done_;
    std::vector<Entry> entries_;
};

}  // namespace bake
