/*
 * Loads the voices into two maps with the same keys: parsed speakers for get, and their JSON text
 * for fingerprint. The constructor parses all entries up front, so one bad speaker stops the whole
 * book from loading.
 */
#include "voice/SpeakerBook.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bake {

SpeakerBook::SpeakerBook(const nlohmann::json& speakers) {
    for (auto it = speakers.begin(); it != speakers.end(); ++it) {
        speakers_.emplace(it.key(), Speaker::fromJson(it.key(), it.value()));
        // Dumping the parsed value drops the file's layout, so reindenting an entry keeps its
        // fingerprint.
        source_.emplace(it.key(), it.value().dump());
    }
}

SpeakerBook SpeakerBook::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the voice file " + file.string());
    try {
        return SpeakerBook(nlohmann::json::parse(in));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

const Speaker& SpeakerBook::get(const std::string& name) const {
    auto it = speakers_.find(name);
    if (it == speakers_.end()) {
        std::string known;
        for (const auto& [n, s] : speakers_) known += (known.empty() ? "" : ", ") + n;
        throw std::runtime_error("no speaker named '" + name + "' (known: " + known + ")");
    }
    return it->second;
}

// An unknown name gives an empty string here, where get would throw.
std::string SpeakerBook::fingerprint(const std::string& name) const {
    auto it = source_.find(name);
    return it == source_.end() ? std::string() : it->second;
}

}  // namespace bake
