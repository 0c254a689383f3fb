// The sound names the code asks for, checked against a bank of clips: the baked one holds them all,
// and a bank that lacks some reports each once, with the place that asks for it.
#include "audio/SoundNameCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/SoundNames.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace {

TEST(SoundNameCheck, TheBakedBankHoldsEveryNameTheCodeAsksFor) {
    const char* assets = std::getenv("EARSHOT_TEST_ASSETS");
    // Skips, rather than fails, when the variable is unset or the folder has no "Sfx" in it, so
    // the test can run on a machine without baked assets.
    if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "Sfx")) GTEST_SKIP() << "no baked assets";
    const auto missing = earshot::MissingSoundNames(engine::Resources(assets));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST(SoundNameCheck, ANameWithNoClipIsReportedOnceWithThePlaceThatAsks) {
    testing_support::TempDir bank;
    // Writes an empty file for each name but one in both folders. Empty files are enough because
    // the check goes by file name and does not decode.
    for (const auto& n : earshot::sfx::All) {
        if (n.name != earshot::sfx::Victory.name) bank.Write("Sfx/" + std::string(n.name) + ".wav", "");
    }
    for (const auto& n : earshot::voice::All) {
        if (n.name != earshot::voice::EndlessIntroLong.name) bank.Write("Voice Lines/" + std::string(n.name) + ".wav", "");
    }
    const engine::Resources resources(bank.Path());

    const auto missing = earshot::MissingSoundNames(resources);
    // One name is missing from each folder, and the sound effect is listed before the voice line.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].find("\"Victory\""), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("the story level's victory"), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("\"Sfx\""), std::string::npos) << missing[0];
    EXPECT_NE(missing[1].find("\"Endless Start Long\""), std::string::npos) << missing[1];
    EXPECT_NE(missing[1].find("\"Voice Lines\""), std::string::npos) << missing[1];

    engine::Log::SetQuiet(true);
    engine::Log::SetCapture(true);
    // Drops earlier messages, so the search below sees only what the two reports log.
    engine::Log::TakeCaptured();
    EXPECT_EQ(earshot::ReportMissingSoundNames(resources), 2);
    // The second call must add no message. The loop below looks for each text again just past its
    // first place and expects to find nothing.
    earshot::ReportMissingSoundNames(resources);   // a second start-up in the same process
    const std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    engine::Log::SetQuiet(false);
    for (const auto& message : missing) {
        const auto first = log.find(message);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(message, first + 1), std::string::npos) << "logged once: " << message;
    }
}

} // namespace
