#pragma once
// The translations of one language, looked up by English text (and context). Built from the
// entries of a .po file; fuzzy and empty translations are left out, so their English stands.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/PoEntry.h"

namespace engine {

class TextCatalogue {
public:
    TextCatalogue() = default;
    explicit TextCatalogue(const std::vector<PoEntry>& entries);

    // The translation, or null when the catalogue has none.
    const std::string* Find(std::string_view context, std::string_view id) const;
    bool Empty() const { return texts_.empty(); }
    std::size_t Size() const { return texts_.size(); }

    // The key an entry is filed under: gettext's own, the context and the id joined by EOT.
    static std::string Key(std::string_view context, std::string_view id);

private:
    std::unordered_map<std::string, std::string> texts_;
};

} // namespace engine
