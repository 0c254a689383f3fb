#pragma once
// Reading the game's trace in tests: one field of an event's lines, from a line count on.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Trace.h"

namespace testing_support {

// The values of `field` in the `event` lines since line `since` (strings as they are, anything
// else as its JSON text).
inline std::vector<std::string> TraceValues(const std::string& event, const std::string& field, size_t since = 0) {
    std::vector<std::string> out;
    const auto& all = engine::Trace::Lines();
    for (size_t i = since; i < all.size(); ++i) {
        if (all[i].value("event", "") == event && all[i].contains(field)) {
            out.push_back(all[i][field].is_string() ? all[i][field].get<std::string>() : all[i][field].dump());
        }
    }
    return out;
}

} // namespace testing_support
