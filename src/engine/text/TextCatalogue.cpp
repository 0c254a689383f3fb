/*
 * Files translations in a hash map; the constructor and Find both go through Key, so stored and
 * looked-up keys match.
 */
#include "engine/text/TextCatalogue.h"

namespace engine {

TextCatalogue::TextCatalogue(const std::vector<PoEntry>& entries) {
    for (const auto& e : entries) {
        if (e.fuzzy || e.translation.empty()) continue;
        // emplace keeps the first of two entries with the same key.
        texts_.emplace(Key(e.context, e.id), e.translation);
    }
}

std::string TextCatalogue::Key(std::string_view context, std::string_view id) {
    std::string key;
    if (!context.empty()) {
        key.append(context);
        key.push_back('\x04');
    }
    key.append(id);
    return key;
}

const std::string* TextCatalogue::Find(std::string_view context, std::string_view id) const {
    auto it = texts_.find(Key(context, id));
    return it == texts_.end() ? nullptr : &it->second;
}

} // namespace engine
