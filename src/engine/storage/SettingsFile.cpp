#include "engine/storage/SettingsFile.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/math/FloatText.h"

namespace engine {
namespace {
constexpr const char* kFormat = "earshot settings";
// The reader accepts this exact number only. Raising it makes settings saved under the old number
// come back as an error, which the store handles like a damaged file.
constexpr int kVersion = 1;

// A float written with the fewest digits that read back to the same float, so that 0.8f is
// stored as 0.8 and not as 0.800000011920929.
double ShortestDouble(float f) {
    char buf[FloatText::kMaxChars + 1];
    buf[FloatText::Shortest(buf, f)] = '\0';
    return std::strtod(buf, nullptr);
}
} // namespace

SettingsParseResult ParseSettingsFile(std::string_view text) {
    SettingsParseResult out;
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = "it is not valid JSON (cut short or overwritten?)";
        return out;
    }
    if (!doc.is_object()) {
        out.error = "it holds no settings object";
        return out;
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormat) {
        out.error = "it is not an earshot settings file";
        return out;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        out.error = "its version is not one this build reads";
        return out;
    }
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) {
        out.error = "it has no entries";
        return out;
    }
    auto keep = [&out](const std::string& key, const nlohmann::json& v) {
        out.kept.emplace(key, v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    };
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            out.entries.emplace(it.key(), v.get<std::string>());
        } else if (v.is_number_integer() && !v.is_number_unsigned()) {
            auto n = v.get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                out.entries.emplace(it.key(), static_cast<int>(n));
            else
                keep(it.key(), v);
        } else if (v.is_number_unsigned()) {
            auto n = v.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                out.entries.emplace(it.key(), static_cast<int>(n));
            else
                keep(it.key(), v);
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                out.entries.emplace(it.key(), static_cast<float>(d));
            else
                keep(it.key(), v);
        } else {
            keep(it.key(), v);
        }
    }
    return out;
}

std::string WriteSettingsFile(const SettingsMap& entries, const KeptEntries& kept) {
    nlohmann::json doc = nlohmann::json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    nlohmann::json& out = doc["entries"] = nlohmann::json::object();
    for (const auto& [key, text] : kept) {
        // Kept text is JSON the reader wrote itself; should it not read, the entry is written as null.
        out[key] = nlohmann::json::parse(text, nullptr, false);
        if (out[key].is_discarded()) out[key] = nullptr;
    }
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            out[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // JSON has no infinity or NaN; such a value is written as null and not read back.
            if (std::isfinite(*f)) out[key] = ShortestDouble(*f);
            else out[key] = nullptr;
        } else {
            out[key] = std::get<std::string>(value);
        }
    }
    // Invalid UTF-8 in a stored text is replaced rather than making the whole save fail.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace engine
