// The game in a second language, as a player meets it: a Spanish system starts in Spanish, the
// Options control switches an English start, and the texts check guards the catalogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "support/GameStart.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::vector<std::string>& said, const std::string& text) {
    return std::find(said.begin(), said.end(), text) != said.end();
}

class Languages : public testing::Test {
protected:
    testing_support::ShellRun Earshot(const std::string& env, const std::string& args) {
        const auto trace = dir.Path() / "trace.jsonl";
        return testing_support::RunShellWithTrace(
            env + " '" + EARSHOT_EXECUTABLE + "' --headless --assets '" + testing_support::BakedAssets().string() +
                "' --data-dir '" + (dir.Path() / "data").string() + "' --trace '" + trace.string() + "' " + args,
            trace);
    }
    testing_support::TempDir dir;
};

// Splash, main menu, then Play, Story and the first tutorial, whose lines the bot plays through.
constexpr const char* kToTutorialOne = "--autoplay --keys 2.5:Return,4:Return,5:Return,6:Return";

TEST_F(Languages, ASpanishSystemStartsInSpanishAndTheBotWinsTheFirstTutorial) {
    const auto run = Earshot("env -u LC_ALL -u LC_MESSAGES LANG=es_ES.UTF-8", kToTutorialOne);
    const auto said = run.Field("speech", "text");
    ASSERT_FALSE(said.empty()) << run.output;
    EXPECT_EQ(said.front().rfind("Earshot. Un juego que se juega de oído.", 0), 0u) << said.front();
    EXPECT_TRUE(Has(said, "Menú principal")) << testing::PrintToString(said);
    EXPECT_TRUE(Has(said, "Jugar, 1 de 9")) << testing::PrintToString(said);
    EXPECT_TRUE(Has(said, "Tutorial 1: Escucha, 1 de 3")) << testing::PrintToString(said);
    const auto lines = run.Events("voice_line");
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line.value("folder", ""), "Voice Lines es") << line.dump();
    const auto ended = run.Events("run_ended");
    ASSERT_EQ(ended.size(), 1u) << run.output;
    EXPECT_EQ(ended[0]["result"], "victory");
}

TEST_F(Languages, ARefusedElementIsNamedInSpanish) {
    // The first lesson allows fire and water only; play begins at 16 s.
    const auto run = Earshot("env -u LC_ALL -u LC_MESSAGES LANG=es_ES.UTF-8",
                             "--level 1 --seconds 22 --screen-reader on --keys 20:Down,21:Left");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto said = run.Field("speech", "text");
    EXPECT_TRUE(Has(said, "Rayo: aún no está disponible")) << testing::PrintToString(said);
    EXPECT_TRUE(Has(said, "Tierra: aún no está disponible")) << testing::PrintToString(said);
}

TEST_F(Languages, TheTextsTheMenusPutTogetherAreSaidInSpanish) {
    // A player who chose Spanish, with Level 1 won with three stars and Level 2 reached: the level
    // list, the main menu's About, the version, and the keys page's keys.
    testing_support::GameStart game;
    game.Save({{"Language", "es"}, {"StoryModeProgress", 5}, {"LEVEL 4 STAR RATING", 7},
               {"BuildVersion", engine::Application().Version()}});
    struct Case {
        const char* keys;
        const char* says;
    } cases[] = {
        {"--seconds 7 --keys 2.5:Return,4:Return,5:Return,6:Up,6.5:Up", "Nivel 1: La boca de la cueva, 3 estrellas"},
        {"--seconds 4 --keys 2.5:Return,3.5:A", "Acerca de, 6 de 9"},
        {"--seconds 5 --keys 2.5:Return,3.5:A,3.7:Return", "Versión: "},
        // Options, Keys, Enter on the first action, then Space, which another action has.
        {"--seconds 6 --keys 2.5:Return,3.5:O,3.7:Return,4.1:T,4.3:Return,5.2:Return", "Pulsa una tecla para Deslizar arriba. Escape conserva Arriba."},
        {"--seconds 6 --keys 2.5:Return,3.5:O,3.7:Return,4.1:T,4.3:Return,5.2:Return,5.5:Space", "Espacio ya está asignada a Tocar y mantener."},
    };
    for (const auto& c : cases) {
        const auto run = game.Run(c.keys);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto said = run.Field("speech", "text");
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& t) { return t.find(c.says) != std::string::npos; }))
            << c.says << "\n" << testing::PrintToString(said);
    }
}

TEST_F(Languages, TheOptionsControlSwitchesAnEnglishStartAndIsKept) {
    // Options, then the Language control (first on the page, just above the focus), pressed.
    const auto first = Earshot("env -u LC_ALL -u LC_MESSAGES LANG=C", "--seconds 8 --keys 2.5:Return,3.5:O,3.7:Return,4.2:Up,4.5:Return");
    const auto said = first.Field("speech", "text");
    EXPECT_TRUE(Has(said, "Language: English, 1 of 20")) << testing::PrintToString(said);
    // The menu is built anew in Spanish, on the options page again.
    EXPECT_TRUE(Has(said, "Opciones")) << testing::PrintToString(said);
    EXPECT_TRUE(Has(said, "Introducción hablada, interruptor, activado, 2 de 20")) << testing::PrintToString(said);
    std::ifstream store(dir.Path() / "data" / "player.json");
    const std::string kept((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("\"Language\": \"es\""), std::string::npos) << kept;

    // The next start, on the same English system, is Spanish, through to the tutorial's lines.
    const auto second = Earshot("env -u LC_ALL -u LC_MESSAGES LANG=C", kToTutorialOne);
    EXPECT_TRUE(Has(second.Field("speech", "text"), "Menú principal"));
    const auto lines = second.Events("voice_line");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].value("folder", ""), "Voice Lines es");
    const auto ended = second.Events("run_ended");
    ASSERT_EQ(ended.size(), 1u) << second.output;
    EXPECT_EQ(ended[0]["result"], "victory");
}

TEST_F(Languages, TheTextsCheckPassesOnTheGameAndFailsOnAMissingIdOrAPlaceholder) {
    const fs::path assets = fs::path(EARSHOT_SOURCE_DIR) / "assets";
    const auto shipped = testing_support::RunShell(std::string("'") + EARSHOT_EXECUTABLE + "' texts check --assets '" +
                                                   assets.string() + "'");
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;

    // A small tree: one data text, its template, and a catalogue at fault in one way each time.
    const fs::path root = dir.Path() / "assets";
    fs::create_directories(root / "data");
    fs::create_directories(root / "Languages");
    std::ofstream(root / "data" / "menu.json") << R"({"play": "Play", "lives": "Lives: {0}"})";
    std::ofstream(root / "Languages" / "sources.json") << R"({"data": {"names": []}})";
    const auto extract = testing_support::RunShell(std::string("'") + EARSHOT_EXECUTABLE + "' texts extract --assets '" +
                                                   root.string() + "'");
    ASSERT_EQ(extract.exitCode, 0) << extract.output;
    const std::string header = "msgctxt \"language name\"\nmsgid \"English\"\nmsgstr \"Español\"\n\n"
                               "msgctxt \"digit group separator\"\nmsgid \",\"\nmsgstr \".\"\n\n";
    struct Case {
        const char* what;
        std::string po;
        const char* flag;
        int status;
        const char* says;
    } cases[] = {
        {"complete", header + "msgid \"Play\"\nmsgstr \"Jugar\"\n\nmsgid \"Lives: {0}\"\nmsgstr \"Vidas: {0}\"\n", "", 0, "0 fault(s), 0 missing"},
        {"a missing id", header + "msgid \"Play\"\nmsgstr \"Jugar\"\n", " --complete", 1, "es.po: missing: \"Lives: {0}\""},
        {"a mismatched placeholder", header + "msgid \"Play\"\nmsgstr \"Jugar\"\n\nmsgid \"Lives: {0}\"\nmsgstr \"Vidas: {1}\"\n", "", 1,
         "placeholders differ"},
        {"an unused entry", header + "msgid \"Play\"\nmsgstr \"Jugar\"\n\nmsgid \"Lives: {0}\"\nmsgstr \"Vidas: {0}\"\n\nmsgid \"Gone\"\nmsgstr \"Ido\"\n", "", 1,
         "unused: \"Gone\""},
        {"a broken file", header + "msgid \"Play\n", "", 1, "es.po:"},
    };
    for (const auto& c : cases) {
        std::ofstream(root / "Languages" / "es.po") << c.po;
        const auto run = testing_support::RunShell(std::string("'") + EARSHOT_EXECUTABLE + "' texts check --assets '" +
                                                   root.string() + "'" + c.flag);
        EXPECT_EQ(run.exitCode, c.status) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << "\n" << run.output;
    }

    // A language listed as complete fails on a missing translation even without --complete.
    std::ofstream(root / "Languages" / "sources.json") << R"({"data": {"names": []}, "complete": ["es"]})";
    std::ofstream(root / "Languages" / "es.po") << header + "msgid \"Play\"\nmsgstr \"Jugar\"\n";
    const auto complete = testing_support::RunShell(std::string("'") + EARSHOT_EXECUTABLE + "' texts check --assets '" +
                                                    root.string() + "'");
    EXPECT_EQ(complete.exitCode, 1) << complete.output;
    EXPECT_NE(complete.output.find("es.po: not translated: \"Lives: {0}\""), std::string::npos) << complete.output;

    // Texts that must fit one line, in characters (an "ñ" is one), the English and the translation alike.
    struct Fit {
        int characters;
        const char* play;
        int status;
        const char* says;
    } fits[] = {
        {12, "Jugar", 0, "0 fault(s)"},
        {12, "Jugar ya mismo", 1, "es.po:1: \"Jugar ya mismo\" is longer than 12 characters"},
        {12, "ññññññññññññ", 0, "0 fault(s)"},
        {3, "Jug", 1, "data/menu.json: \"Play\" is longer than 3 characters"},
    };
    for (const auto& f : fits) {
        std::ofstream(root / "Languages" / "sources.json")
            << R"({"data": {"names": []}, "fit": [{"in": ["data/menu.json"], "characters": )" << f.characters << "}]}";
        std::ofstream(root / "Languages" / "es.po") << "msgid \"Play\"\nmsgstr \"" << f.play << "\"\n\n" << header
                                                    << "msgid \"Lives: {0}\"\nmsgstr \"Vidas: {0}\"\n";
        const auto run = testing_support::RunShell(std::string("'") + EARSHOT_EXECUTABLE + "' texts check --assets '" +
                                                   root.string() + "'");
        EXPECT_EQ(run.exitCode, f.status) << f.play << "\n" << run.output;
        EXPECT_NE(run.output.find(f.says), std::string::npos) << f.play << "\n" << run.output;
    }
}

} // namespace
