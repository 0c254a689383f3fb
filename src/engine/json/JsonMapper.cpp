/*
 * Holds the parts of the JSON mapper that need no templates: parsing the text and wording the
 * errors. Parse turns the library's exceptions into MapError, and the header's Fill functions
 * report bad values through Fail and FailProblem, with key paths built by Join. Callers therefore
 * see one error type for both bad syntax and bad values.
 */
#include "engine/json/JsonMapper.h"

#include <algorithm>

namespace engine::json {
namespace {
// Source "a.json", key "Waves[2].Delay" and problem "expected a number, found null" give: a.json:
// key "Waves[2].Delay": expected a number, found null.
std::string Compose(const std::string& source, const std::string& key, const std::string& problem) {
    std::string out = source.empty() ? std::string("JSON text") : source;
    if (!key.empty()) out += ": key \"" + key + "\"";
    return out + ": " + problem;
}
} // namespace

// The base class is initialised first, so Compose reads source and key before they are moved into
// the members.
MapError::MapError(std::string source, std::string key, const std::string& problem)
    : std::runtime_error(Compose(source, key, problem)), source_(std::move(source)), key_(std::move(key)),
      problem_(problem) {}

nlohmann::json Parse(std::string_view text, std::string_view source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann counts bytes from 1; turn that into the line and column an editor shows.
        std::size_t upTo = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < upTo; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Keep nlohmann's own description but drop its "[json.exception...] parse error at ..." prefix.
        auto colon = what.find(": ");
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        throw MapError(std::string(source), "",
                       "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                           " (" + detail + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any number type ("1e999") is no syntax error and carries no
        // position, but it is just as much a broken file.
        std::string what = e.what();
        auto bracket = what.find("] ");
        throw MapError(std::string(source), "",
                       "not valid JSON (" + (bracket == std::string::npos ? what : what.substr(bracket + 2)) + ")");
    }
}

namespace detail {

// Numbers are shown with their value, which explains a refusal such as 1.0 for an int field:
// "expected a whole number, found the number 1.0". Other kinds are only named, which keeps long
// texts and lists out of the message.
std::string Describe(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "the number " + j.dump();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "the whole number " + j.dump();
    default: return "an unsupported value";
    }
}

void Fail(const std::string& source, const std::string& key, const std::string& expected, const nlohmann::json& found) {
    throw MapError(source, key, "expected " + expected + ", found " + Describe(found));
}

// For values of the right kind that cannot be stored, such as a number too large for an int. Like
// Fail it is declared noreturn, so it must always throw; FillValue would otherwise carry on with
// the bad value.
void FailProblem(const std::string& source, const std::string& key, const std::string& problem) {
    throw MapError(source, key, problem);
}

// An empty key means the top level, where a dot would be wrong: "" and "Waves" give "Waves", while
// "Waves[2]" and "Delay" give "Waves[2].Delay".
std::string Join(const std::string& key, const char* name) { return key.empty() ? std::string(name) : key + "." + name; }

} // namespace detail
} // namespace engine::json
