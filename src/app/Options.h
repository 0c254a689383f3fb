#pragma once
// The options of the earshot executable. Parsing lives in Options.cpp (CLI11); the rest of the game
// sees only this plain record, so a new option is one field here and one line in AddOptions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/ScriptedKeys.h"

namespace CLI {
class App;
}

namespace earshot::app {

enum class ScreenReaderMode { Default, On, Off };

struct ScreenshotRequest {
    std::string file;
    double atSeconds = 0;   // real seconds after start
};

struct Options {
    // How to run.
    bool headless = false;
    // Headless: each recorded utterance lasts as long as saying it would, so speech waits and cuts in
    // as a listener hears it.
    bool pacedSpeech = false;
    std::optional<double> seconds;      // stop after this many seconds (real time; headless: simulated)
    std::optional<long long> frames;    // stop after this many frames
    bool dev = false;
    std::optional<int> audioBuffer;     // the sound card's buffer in frames (windowed runs)

    // Where things are.
    std::optional<std::string> dataDir;
    std::optional<std::string> assets;

    // What to start with.
    std::optional<int> level;           // a story level Index: go straight to the game scene
    bool endless = false;               // a generated endless level: go straight to the game scene
    std::optional<std::uint32_t> seed;  // seeds the engine's random generator
    ScreenReaderMode screenReader = ScreenReaderMode::Default;
    bool autoplay = false;              // the autoplay bot plays the run and quits after it
    bool autoplayByEar = false;         // --autoplay ears: the bot hears the mix and nothing else
    std::vector<engine::ScriptedKey> keys;  // --keys: presses played at set seconds after start

    // What to write.
    std::vector<ScreenshotRequest> screenshots;
    std::optional<std::string> recordAudio;
    // Clips played at no volume (the mix without them, for taking a mix apart into its parts).
    std::vector<std::string> silence;
    std::optional<std::string> trace;
    std::optional<std::string> log;
    std::optional<std::string> report;  // a JSON summary of the run, written at the end

    bool GoesStraightToGame() const { return level.has_value() || endless; }
};

// Declares every option of `Options` on the parser. Whoever adds an option adds it here.
void AddOptions(CLI::App& cli, Options& options);

struct ParseOutcome {
    Options options;
    // Set when the program should end at once with this code: 0 after --help, 2 after a bad option
    // (the message has been printed to stderr).
    std::optional<int> exitCode;
};

ParseOutcome ParseOptions(int argc, const char* const* argv);

} // namespace earshot::app
