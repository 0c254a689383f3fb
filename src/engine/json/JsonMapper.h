#pragma once
// Fills plain records from JSON text, field by field, by name.
//
// A record opts in by listing its fields once:
//
//   struct Door {
//       std::string Name;
//       int Width = 80;
//       static constexpr auto JsonFields() {
//           return std::tuple{engine::json::Field{"Name", &Door::Name}, engine::json::Field{"Width", &Door::Width}};
//       }
//   };
//
// Reading starts from a default-constructed record: a key that is absent keeps the field's default,
// keys that name no field are ignored, and letter case matters. Supported field types: bool, int
// (32-bit), float, double, std::string, std::vector<T>, std::optional<T> (JSON null gives none),
// records that list their own fields, and values read from a text (TextValue below). A value of the wrong type, a number out of range or text that
// is not JSON raises MapError, whose message names the source, the key and what was expected.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonFields.h"

namespace engine::json {

// Parses JSON text. Invalid JSON raises MapError naming the line and column.
nlohmann::json Parse(std::string_view text, std::string_view source);

namespace detail {

template <class T, class = void> struct HasFields : std::false_type {};
template <class T> struct HasFields<T, std::void_t<decltype(T::JsonFields())>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T, class = void> struct HasTextValue : std::false_type {};
template <class T>
struct HasTextValue<T, std::void_t<decltype(TextValue<T>::FromText(std::string_view{}))>> : std::true_type {};

std::string Describe(const nlohmann::json& j);
[[noreturn]] void Fail(const std::string& source, const std::string& key, const std::string& expected,
                       const nlohmann::json& found);
[[noreturn]] void FailProblem(const std::string& source, const std::string& key, const std::string& problem);
std::string Join(const std::string& key, const char* name);

struct Context {
    const std::string& source;
};

template <class T> void FillValue(const nlohmann::json& j, T& out, const Context& ctx, const std::string& key);

template <class Record>
void FillRecord(const nlohmann::json& j, Record& out, const Context& ctx, const std::string& key) {
    if (!j.is_object()) Fail(ctx.source, key, "an object", j);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    auto it = j.find(field.name);
                    if (it != j.end()) FillValue(*it, out.*(field.member), ctx, Join(key, field.name));
                }(),
                ...);
        },
        Record::JsonFields());
}

template <class T> void FillValue(const nlohmann::json& j, T& out, const Context& ctx, const std::string& key) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(ctx.source, key, "true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (j.is_number_unsigned()) {
            auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                FailProblem(ctx.source, key, "the number " + j.dump() + " is too large for a 32-bit integer");
            out = static_cast<int>(v);
        } else if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                FailProblem(ctx.source, key, "the number " + j.dump() + " does not fit a 32-bit integer");
            out = static_cast<int>(v);
        } else {
            Fail(ctx.source, key, "a whole number", j);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Fail(ctx.source, key, "a number", j);
        double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            FailProblem(ctx.source, key, "the number " + j.dump() + " is out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail(ctx.source, key, "a text", j);
        out = j.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            FillValue(j, v, ctx, key);
            out = std::move(v);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Fail(ctx.source, key, "a list", j);
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type v{};
            FillValue(j[i], v, ctx, key + "[" + std::to_string(i) + "]");
            items.push_back(std::move(v));
        }
        out = std::move(items);
    } else if constexpr (HasTextValue<T>::value) {
        if (!j.is_string()) Fail(ctx.source, key, "a text", j);
        out = TextValue<T>::FromText(j.get_ref<const std::string&>());
    } else if constexpr (HasFields<T>::value) {
        FillRecord(j, out, ctx, key);
    } else {
        static_assert(HasFields<T>::value, "this field type is not supported by the JSON mapper: add JsonFields() "
                                           "to the type or use one of the listed types");
    }
}

} // namespace detail

// Fills `out` from a parsed value; fields whose keys are absent keep their current values.
template <class Record> void Fill(const nlohmann::json& j, Record& out, std::string_view source) {
    const std::string src(source);
    detail::FillRecord(j, out, detail::Context{src}, "");
}

// Parses the text and fills a default-constructed record.
template <class Record> Record Read(std::string_view text, std::string_view source) {
    Record out{};
    Fill(Parse(text, source), out, source);
    return out;
}

} // namespace engine::json
