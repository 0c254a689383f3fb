/*
 * Loads a folder of JSON recipes and works out their inheritance. All files are first read into
 * raw_, so a recipe may extend one from a later file. Then resolve merges each recipe with its
 * bases, keeping finished results in done_, and the ones meant for baking become entries.
 */
#include "bake/RecipeBook.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace bake {

namespace {
const char* const kCollections[] = {"sounds", "pictures", "tracks"};
}

RecipeBook RecipeBook::load(const std::filesystem::path& folder) {
    RecipeBook book;
    if (!std::filesystem::is_directory(folder)) return book;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is not specified; sorting makes the load order, and with it the files named
    // in a duplicate error, repeatable.
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        std::ifstream in(file);
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        if (!doc.is_object()) throw std::runtime_error(file.string() + ": a recipe file holds a JSON object");
        auto add = [&](const std::string& name, const nlohmann::json& recipe) {
            if (!recipe.is_object())
                throw std::runtime_error(file.string() + ": recipe '" + name + "' is not an object");
            // emplace leaves an existing recipe in place, so the message can name both the first
            // file and this one.
            auto [it, fresh] = book.raw_.emplace(name, std::make_pair(file, recipe));
            if (!fresh)
                throw std::runtime_error("recipe '" + name + "' is defined twice: in " + it->second.first.string() +
                                         " and in " + file.string());
        };
        bool collection = false;
        for (const char* key : kCollections) {
            if (!doc.contains(key)) continue;
            collection = true;
            for (auto it = doc.at(key).begin(); it != doc.at(key).end(); ++it) add(it.key(), it.value());
        }
        // Without a collection key the whole document is one recipe, named by its "name" field or
        // else by the file: door.json gives "door".
        if (!collection) add(doc.value("name", file.stem().string()), doc);
    }

    for (const auto& [name, source] : book.raw_) {
        std::vector<std::string> chain;
        nlohmann::json resolved = book.resolve(name, chain);
        // Names starting with an underscore serve as bases and get no entry. They are resolved
        // first all the same, so a mistake in an unused one is still reported.
        if (name.empty() || name[0] == '_') continue;
        book.entries_.push_back({name, source.first, std::move(resolved)});
    }
    return book;
}

// Works depth first. The chain holds the recipes being resolved right now, from the outermost to
// the one whose base is wanted.
nlohmann::json RecipeBook::resolve(const std::string& name, std::vector<std::string>& chain) {
    if (auto it = done_.find(name); it != done_.end()) return it->second;
    auto raw = raw_.find(name);
    if (raw == raw_.end()) {
        throw std::runtime_error("recipe '" + (chain.empty() ? name : chain.back()) + "' extends '" + name +
                                 "', which no recipe defines");
    }
    // Meeting a name still in the chain means a circle, such as a extends b extends a, which would
    // otherwise recurse without end.
    if (std::find(chain.begin(), chain.end(), name) != chain.end())
        throw std::runtime_error(raw->second.first.string() + ": recipe '" + name + "' extends itself in a circle");
    chain.push_back(name);
    nlohmann::json own = raw->second.second;
    nlohmann::json result;
    if (own.contains("extends")) {
        // The first base gives everything; further bases are mixins whose layers and shapes are
        // added and whose other fields replace what came before.
        std::vector<std::string> bases;
        if (own.at("extends").is_array()) bases = own.at("extends").get<std::vector<std::string>>();
        else bases.push_back(own.at("extends").get<std::string>());
        if (bases.empty()) throw std::runtime_error(raw->second.first.string() + ": recipe '" + name + "' extends nothing");
        own.erase("extends");
        result = resolve(bases[0], chain);
        auto addFrom = [&result](const nlohmann::json& from, const char* key, const char* into) {
            if (!from.contains(key)) return;
            for (const auto& item : from.at(key)) result[into].push_back(item);
        };
        for (std::size_t b = 1; b < bases.size(); ++b) {
            nlohmann::json mixin = resolve(bases[b], chain);
            // Lists are appended by hand and erased from the mixin, because merge_patch would
            // replace the whole array.
            addFrom(mixin, "layers", "layers");
            addFrom(mixin, "shapes", "shapes");
            mixin.erase("layers");
            mixin.erase("shapes");
            result.merge_patch(mixin);
        }
        // Keeps the add lists for later while they are erased from own, so they do not end up as
        // fields of the result. With base layers A, mixin layers B and addLayers C the result is
        // A, B, C; if the recipe also has its own layers D, it is D, C.
        nlohmann::json extra = own;
        own.erase("addLayers");
        own.erase("addShapes");
        result.merge_patch(own);
        addFrom(extra, "addLayers", "layers");
        addFrom(extra, "addShapes", "shapes");
    } else {
        result = own;
    }
    // The name is the key in the book; left in, a base's name would be passed on to the recipes
    // extending it.
    result.erase("name");
    // Restores the caller's chain, so that a missing further base is blamed on the recipe that
    // asked for it.
    chain.pop_back();
    done_[name] = result;
    return result;
}

}  // namespace bake
