/*
 * Reads the loudness targets from a JSON object and looks them up by category name. Trouble with
 * the file or an unknown name becomes a runtime_error that says which.
 */
#include "bake/CategoryTable.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bake {

CategoryTable CategoryTable::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the category file " + file.string());
    CategoryTable table;
    try {
        const auto doc = nlohmann::json::parse(in);
        // Each entry needs a numeric "lufs"; other fields are ignored. A missing one throws a JSON
        // exception, rethrown below with the file name.
        for (auto it = doc.begin(); it != doc.end(); ++it) table.targets_[it.key()] = it.value().at("lufs").get<double>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return table;
}

double CategoryTable::targetLufs(const std::string& category) const {
    auto it = targets_.find(category);
    if (it == targets_.end()) {
        std::string known;
        for (const auto& [name, lufs] : targets_) known += (known.empty() ? "" : ", ") + name;
        throw std::runtime_error("unknown category '" + category + "' (known: " + known + ")");
    }
    return it->second;
}

}  // namespace bake
