// The catalogue reader: what a translator's file may hold, and where a broken one is at fault.
#include <gtest/gtest.h>

#include "engine/text/PoError.h"
#include "engine/text/PoReader.h"
#include "engine/text/TextCatalogue.h"
#include "engine/text/Translator.h"

namespace {

// The raw string hands the backslashes to the parser exactly as a translator types them, so the
// escapes are decoded by Parse and not by the C++ compiler.
TEST(PoReader, ReadsEscapesContextsContinuedLinesAndSkipsTheHeader) {
    const char* text = R"(# a comment
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Say \"hi\"\\now"
msgstr "Di \"hola\"\\ya"

msgctxt "language name"
msgid "English"
msgstr "Español"

msgid ""
"Two "
"lines\n"
"here"
msgstr "Dos\tlíneas"

#, fuzzy
msgid "Play"
msgstr "Jugar"
)";
    const auto entries = engine::PoReader::Parse(text, "es.po");
    // Five blocks give four entries, because the one with an empty id is the header. The "Two
    // lines" block also opens with an empty msgid, so emptiness can only be judged once the
    // continuation lines are joined.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].id, "Say \"hi\"\\now");
    EXPECT_EQ(entries[0].translation, "Di \"hola\"\\ya");
    EXPECT_EQ(entries[1].context, "language name");
    EXPECT_EQ(entries[1].translation, "Español");
    EXPECT_EQ(entries[2].id, "Two lines\nhere");
    EXPECT_EQ(entries[2].translation, "Dos\tlíneas");
    EXPECT_TRUE(entries[3].fuzzy);
    // Lines count from 1 at the opening comment, and an entry takes the line of its msgid: the
    // fuzzy flag is on 19, the msgid on 20.
    EXPECT_EQ(entries[3].line, 20);

    // A fuzzy entry is a guess: its English stands.
    const engine::TextCatalogue catalogue(entries);
    EXPECT_EQ(catalogue.Find("", "Play"), nullptr);
    ASSERT_NE(catalogue.Find("language name", "English"), nullptr);
    EXPECT_EQ(catalogue.Find("", "English"), nullptr) << "the context is part of the id";
}

TEST(PoReader, ABrokenFileNamesItsFileAndLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"unterminated text", "msgid \"Play\nmsgstr \"\"\n", "es.po:1: expected a text in double quotes"},
        {"unknown escape", "msgid \"a\\q\"\nmsgstr \"\"\n", "es.po:1: unknown escape \\q"},
        {"a msgid without msgstr", "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", "es.po:1: the msgid has no msgstr"},
        {"a stray word", "msgid \"a\"\nmsgstr \"b\"\nmsgtxt \"c\"\n", "es.po:3: expected msgctxt, msgid or msgstr"},
        {"a lone continuation", "\"text\"\n", "es.po:1: a text continues no msgid or msgstr"},
    };
    for (const auto& c : cases) {
        try {
            engine::PoReader::Parse(c.text, "es.po");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const engine::PoError& e) {
            // rfind with position 0 matches only at the start, so a message may carry further
            // detail after the expected part.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

TEST(Translator, AMissingTextStaysEnglishAndNamesAreLeftAlone) {
    engine::Translator t;
    EXPECT_EQ(t.Text("Play"), "Play") << "English is the source language";
    // The list names the known texts. "Quit" is in it but not in the catalogue, which sets it
    // apart from "Fire Loop", found in neither.
    t.Use("es", engine::TextCatalogue(engine::PoReader::Parse("msgid \"Play\"\nmsgstr \"Jugar\"\n", "es.po")),
          {"Play", "Quit"});
    EXPECT_EQ(t.Text("Play"), "Jugar");
    EXPECT_EQ(t.Text("Quit"), "Quit") << "known but untranslated: English, logged once";
    EXPECT_EQ(t.Text("Fire Loop"), "Fire Loop") << "not a text at all";
    // Each line is looked up by itself, and the empty line between them is kept.
    EXPECT_EQ(t.Lines("Play\n\nQuit"), "Jugar\n\nQuit");
    // Quote and Parse must be inverses: quotes, a line break and a final backslash survive the
    // round trip.
    EXPECT_EQ(engine::PoReader::Parse("msgid " + engine::PoReader::Quote("a \"b\"\n\\") + "\nmsgstr \"x\"\n", "q")[0].id,
              "a \"b\"\n\\");
}

} // namespace
