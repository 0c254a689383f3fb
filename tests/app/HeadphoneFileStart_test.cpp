// The game started with headphones chosen and a damaged headphone file: a SOFA file that claims a
// sample rate no measurement has (4 MHz) would have libmysofa resample it for many seconds before
// the first frame. The file is made from the system's own set, its sample rate rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShellRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDefaultSofa = "/usr/share/libmysofa/default.sofa";

// The system set stores its sample rate, 44100 as a double, in a deflated chunk of its own; the
// same chunk deflated from 4000000 has the same length, so it can be put in its place.
std::string Bytes(const char* hex) {
    std::string out;
    for (const char* p = hex; p[0] && p[1]; p += 2) out.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}
const std::string kRate44100 = Bytes("78016360606068e878ea000005aa022e");
const std::string kRate4MHz = Bytes("7801636060606868f173040004710194");

size_t Count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(HeadphoneFileStart, AFileAtAnImpossibleSampleRateIsRefusedAtOnceWithOneMessageAndTheGameGoesOnInStereo) {
    if (!fs::exists(kDefaultSofa)) GTEST_SKIP() << kDefaultSofa << " is not installed (scripts/setup installs it)";
    testing_support::TempDir dir;
    std::ifstream in(kDefaultSofa, std::ios::binary);
    std::string sofa((std::istreambuf_iterator<char>(in)), {});
    const size_t at = sofa.find(kRate44100);
    ASSERT_NE(at, std::string::npos) << "the system's set no longer stores its rate as this test knows it";
    sofa.replace(at, kRate4MHz.size(), kRate4MHz);
    const fs::path fast = dir.Write("fast.sofa", sofa);
    dir.Write("data/player.json", nlohmann::json{{"format", "earshot settings"},
                                                 {"version", 1},
                                                 {"entries", {{"Headphones", "True"}, {"HrtfFile", fast.string()}}}}
                                      .dump());

    const fs::path report = dir.Path() / "report.json";
    const auto run = testing_support::RunShellWithTrace(
        std::string("'") + EARSHOT_EXECUTABLE + "' --headless --seconds 3 --assets '" + EARSHOT_BUILD_ASSETS_DIR +
            "' --data-dir '" + (dir.Path() / "data").string() + "' --report '" + report.string() + "' --trace '" +
            (dir.Path() / "trace.jsonl").string() + "'",
        dir.Path() / "trace.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string message = "The 3D sound file \"" + fast.string() +
                                "\" is not a SOFA file of head-related impulse responses that can be read (its sample rate, "
                                "4000000 Hz, is outside 8000 to 192000 Hz); the sound stays in stereo.";
    EXPECT_EQ(Count(run.output, message), 1u) << run.output;
    EXPECT_EQ(Count(run.output, "Headphone sound from"), 0u) << run.output;
    // The splash speaks in its first frames, and the run's three simulated seconds take about as
    // long as ever: resampling the file took many seconds before the first frame.
    const auto speech = run.Events("speech");
    ASSERT_FALSE(speech.empty()) << run.output;
    EXPECT_LE(speech.front()["frame"].get<int>(), 3);
    std::ifstream reportIn(report);
    const auto summary = nlohmann::json::parse(reportIn, nullptr, false);
    ASSERT_FALSE(summary.is_discarded()) << run.output;
    EXPECT_LT(summary.value("wallSeconds", 99.0), 5.0) << run.output;
    // The stored choice stays for the next run, as with a missing file.
    EXPECT_NE(dir.Read("data/player.json").find("\"Headphones\": \"True\""), std::string::npos) << dir.Read("data/player.json");
}

} // namespace
