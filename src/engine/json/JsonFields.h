#pragma once
// The names a record gives its fields for the JSON mapper (engine/json/JsonMapper.h), and the error
// a failed read raises. Kept apart from the mapper so that a header describing a record does not
// pull in the JSON library: only the files that read records pay for it.
#include <stdexcept>
#include <string>
#include <tuple>  // a record lists its fields as a tuple

namespace engine::json {

template <class Record, class Member>
struct Field {
    // A constructor rather than an aggregate, so that every compiler deduces the template arguments.
    constexpr Field(const char* fieldName, Member Record::*fieldMember) : name(fieldName), member(fieldMember) {}
    const char* name;
    Member Record::*member;
};

// A field type that a file names by a word (an enumeration) opts in by specialising this with
//   static T FromText(std::string_view text);
// which turns any text into a value (a text it does not know into a fallback: whoever reviews the
// file tells its author, the mapper does not). A value that is not a text raises MapError.
template <class T> struct TextValue {};

// The error of a failed read. Key is the dotted path of the offending value ("Waves[2].Delay"),
// empty when the whole text is at fault.
class MapError : public std::runtime_error {
public:
    MapError(std::string source, std::string key, const std::string& problem);
    const std::string& Source() const { return source_; }
    const std::string& Key() const { return key_; }
    // The problem alone, without source and key.
    const std::string& Problem() const { return problem_; }

private:
    std::string source_;
    std::string key_;
    std::string problem_;
};

} // namespace engine::json
