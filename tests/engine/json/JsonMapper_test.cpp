/*
 * Reads JSON text into a record that holds a list of smaller records, and checks what is filled,
 * what keeps its default and how errors are worded. Each type lists its keys and members in
 * JsonFields, and Read follows those lists down into the nested records. Failures arrive as a
 * MapError that starts with the file name given to Read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"

namespace {
struct Wave {
    float Delay = 1.5f;
    // Not empty by default, so a test can tell an empty list in the file from a missing key.
    std::vector<std::string> Names{"a", "b"};
    static constexpr auto JsonFields() {
        return std::tuple{engine::json::Field{"Delay", &Wave::Delay}, engine::json::Field{"Names", &Wave::Names}};
    }
};
struct Record {
    std::string Title = "untitled";
    int Count = 3;
    bool On = false;
    double Ratio = 0.25;
    std::optional<std::vector<int>> Ids;
    // A list in the file replaces this default entry and is not added to it: two waves in the text
    // give a size of 2, not 3.
    std::vector<Wave> Waves{Wave{}};
    static constexpr auto JsonFields() {
        using engine::json::Field;
        return std::tuple{Field{"Title", &Record::Title}, Field{"Count", &Record::Count}, Field{"On", &Record::On},
                          Field{"Ratio", &Record::Ratio}, Field{"Ids", &Record::Ids}, Field{"Waves", &Record::Waves}};
    }
};

// Turns the outcome into text that can be compared. If nothing is thrown, "no error" matches none
// of the expected messages, so the test fails.
std::string ErrorOf(const std::string& text) {
    try {
        engine::json::Read<Record>(text, "Levels/x.json");
    } catch (const engine::json::MapError& e) {
        return e.what();
    }
    return "no error";
}
} // namespace

TEST(JsonMapper, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The lower-case key comes after the real one, so a reader that ignored case would end with
    // 99.
    auto r = engine::json::Read<Record>(R"({"Count": 7, "count": 99, "Extra": {"deep": [1]}})", "x");
    EXPECT_EQ(r.Count, 7) << "letter case matters";
    EXPECT_EQ(r.Title, "untitled");
    EXPECT_DOUBLE_EQ(r.Ratio, 0.25);
    EXPECT_FALSE(r.Ids.has_value());
    ASSERT_EQ(r.Waves.size(), 1u);
    EXPECT_EQ(r.Waves[0].Names, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonMapper, FillsNestedRecordsListsAndOptionals) {
    auto r = engine::json::Read<Record>(
        R"({"Title": "T", "On": true, "Ratio": 2, "Ids": [5, -1], "Waves": [{}, {"Delay": 3, "Names": []}]})", "x");
    EXPECT_EQ(r.Title, "T");
    EXPECT_TRUE(r.On);
    EXPECT_DOUBLE_EQ(r.Ratio, 2.0) << "a whole number fills a float field";
    EXPECT_EQ(r.Ids, (std::vector<int>{5, -1}));
    ASSERT_EQ(r.Waves.size(), 2u);
    EXPECT_FLOAT_EQ(r.Waves[0].Delay, 1.5f) << "an empty object is a default record";
    EXPECT_EQ(r.Waves[0].Names.size(), 2u);
    EXPECT_FLOAT_EQ(r.Waves[1].Delay, 3.0f);
    EXPECT_TRUE(r.Waves[1].Names.empty());
    // For an optional field null means no value. For a plain one such as Title it is an error, as
    // the cases below show.
    EXPECT_FALSE(engine::json::Read<Record>(R"({"Ids": null})", "x").Ids.has_value());
}

TEST(JsonMapper, ErrorsNameTheFileTheKeyAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // List positions in a key path count from 0, and an error at the root names no key. 3000000000
    // is above 2147483647, the largest 32-bit integer, and 1e300 would fit a double but not the
    // float in Delay.
    const Case cases[] = {
        {R"({"Count": "3"})", "Levels/x.json: key \"Count\": expected a whole number, found a text"},
        {R"({"Count": 2.5})", "Levels/x.json: key \"Count\": expected a whole number, found the number 2.5"},
        {R"({"Count": 3000000000})", "Levels/x.json: key \"Count\": the number 3000000000 is too large for a 32-bit integer"},
        {R"({"On": "true"})", "Levels/x.json: key \"On\": expected true or false, found a text"},
        {R"({"Title": null})", "Levels/x.json: key \"Title\": expected a text, found null"},
        {R"({"Waves": [{}, {"Delay": "soon"}]})", "Levels/x.json: key \"Waves[1].Delay\": expected a number, found a text"},
        {R"({"Waves": [{"Names": ["a", 1]}]})", "Levels/x.json: key \"Waves[0].Names[1]\": expected a text, found the whole number 1"},
        {R"({"Waves": {}})", "Levels/x.json: key \"Waves\": expected a list, found an object"},
        {R"({"Waves": [{"Delay": 1e300}]})", "Levels/x.json: key \"Waves[0].Delay\": the number 1e+300 is out of range"},
        {R"([1, 2])", "Levels/x.json: expected an object, found a list"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(JsonMapper, InvalidJsonNamesTheLineAndColumn) {
    std::string e = ErrorOf("{\n  \"Count\": 3,\n  \"Title\": \"x\"\n  \"On\": true\n}");
    // Finding the words at position 0 makes this a test of the beginning only, so the parser's own
    // details may follow.
    EXPECT_EQ(e.rfind("Levels/x.json: not valid JSON at line 4, column 6", 0), 0u) << e;
    EXPECT_EQ(ErrorOf("").rfind("Levels/x.json: not valid JSON at line 1", 0), 0u);
    // Found by fuzzing: a number beyond any type is reported like any other broken file.
    EXPECT_EQ(ErrorOf(R"({"Count": 88e8888})").rfind("Levels/x.json: not valid JSON (number overflow", 0), 0u)
        << ErrorOf(R"({"Count": 88e8888})");
}
