/*
 * Turns the command line into a filled options record, or into an exit code once the message has
 * been printed. ParseOptions has AddOptions bind the parser to the record inside its own outcome
 * and then parses. Plain options go straight from the library into their fields. Options with a
 * form of their own (on or off, pairs, lists, key scripts) go through callbacks that check the
 * text, fill the record, and throw CLI::ValidationError on bad input. That error reaches the same
 * handler as the library's own, so both kinds are reported alike with exit code 2.
 */
#include "app/Options.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

namespace earshot::app {

namespace {
// "must be more than 0", without the library's wording of the range.
const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
        // std::stod throws on text that is not a number; the empty catch lets that case fall
        // through to the same message as a number that is too small.
        try {
            size_t used = 0;
            const double v = std::stod(text, &used);
            // `used` is how many characters were read, so trailing text is refused: "5s" reads 5
            // but uses 1 character of 2. An empty string tells the library that the value is good.
            if (used == text.size() && v > 0) return {};
        } catch (const std::exception&) {
        }
        return "must be a number greater than 0, not '" + text + "'";
    },
    "");
} // namespace

// The parser holds references to the fields of `o`, and the callbacks capture it by reference, so
// the record must stay alive and in place until parsing is over.
void AddOptions(CLI::App& cli, Options& o) {
    // The same version the About page shows: both read the build's project version.
    cli.set_version_flag("--version", std::string("earshot ") + EARSHOT_VERSION, "Print the version and quit");
    cli.add_flag("--headless", o.headless,
                 "Run the same start-up with no window and no devices (offline audio, recorded speech)");
    cli.add_flag("--paced-speech", o.pacedSpeech,
                 "Headless: recorded speech lasts as long as saying it would (what waits and what cuts in is heard as played)");
    cli.add_option("--seconds", o.seconds, "Stop after N seconds (headless: simulated seconds)")
        ->type_name("N")
        ->check(kPositive);
    cli.add_option("--frames", o.frames, "Stop after N frames")->type_name("N")->check(kPositive);
    cli.add_flag("--dev", o.dev, "Development mode: draft levels load, extra logging");
    // Both ends of the range are allowed; at 48 kHz, 64 to 4096 frames is about 1.3 to 85 ms. The
    // empty description keeps the library's range text out of the help.
    cli.add_option("--audio-buffer", o.audioBuffer,
                   "The sound card's buffer in frames at 48 kHz (default 512; smaller answers sooner, "
                   "larger is safer on a busy machine)")
        ->type_name("FRAMES")
        ->check(CLI::Range(64, 4096).description(""));

    cli.add_option("--data-dir", o.dataDir, "Folder of the saved settings and progress")->type_name("DIR");
    // Refused while parsing unless the folder exists, so a mistyped path ends the program before
    // start-up.
    cli.add_option("--assets", o.assets, "Folder of the baked assets")->type_name("DIR")->check(CLI::ExistingDirectory.description(""));

    auto* level = cli.add_option("--level", o.level, "Go straight to the game with the story level of this Index")
                      ->type_name("INDEX");
    auto* endless = cli.add_flag("--endless", o.endless, "Go straight to the game with a generated endless level");
    // Giving both is a parse error, so a parsed record never holds a level together with
    // `endless`.
    level->excludes(endless);
    cli.add_option("--seed", o.seed, "Seed of the random generator")->type_name("N");
    // Without this option the callback does not run and the mode stays Default, which keeps "not
    // said" apart from an explicit "on".
    cli.add_option_function<std::string>(
           "--screen-reader",
           [&o](const std::string& v) {
               if (v == "on") o.screenReader = ScreenReaderMode::On;
               else if (v == "off") o.screenReader = ScreenReaderMode::Off;
               else throw CLI::ValidationError("--screen-reader", "must be on or off, not '" + v + "'");
           },
           "Screen reader on or off (default: on; F2 switches it while playing)")
        ->type_name("on|off");

    // All uses of the option arrive in one flat list, because TakeAll gathers them: "a.png 1" and
    // "b.png 2.5" come as four strings, and the loop takes them in pairs. allow_extra_args(false)
    // keeps one use from taking more than its two values.
    cli.add_option_function<std::vector<std::string>>(
           "--screenshot",
           [&o](const std::vector<std::string>& v) {
               if (v.size() % 2 != 0) throw CLI::ValidationError("--screenshot", "needs FILE.png and AT_SECONDS");
               for (size_t i = 0; i + 1 < v.size(); i += 2) {
                   double at = 0;
                   try {
                       size_t used = 0;
                       at = std::stod(v[i + 1], &used);
                       // Thrown only to reach the catch below, so "3s" gets the same message as
                       // text with no number in it.
                       if (used != v[i + 1].size()) throw std::invalid_argument("trailing text");
                   } catch (const std::exception&) {
                       throw CLI::ValidationError("--screenshot", "AT_SECONDS must be a number, not '" + v[i + 1] + "'");
                   }
                   if (at < 0) throw CLI::ValidationError("--screenshot", "AT_SECONDS must not be negative");
                   o.screenshots.push_back({v[i], at});
               }
           },
           "Save a picture of the screen at AT_SECONDS (may be given more than once)")
        ->type_name("FILE.png AT_SECONDS")
        ->expected(2)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    cli.add_option("--record-audio", o.recordAudio, "Write everything the game plays to a WAV file")
        ->type_name("FILE.wav");
    cli.add_option_function<std::string>(
           "--silence",
           [&o](const std::string& v) {
               size_t from = 0;
               while (from <= v.size()) {
                   // With no comma left, find gives npos and min turns it into the end of the
                   // text, so the last name is cut like the others. For "a,,b" the start goes 0,
                   // 2, 3, then 5, which is past the size of 4 and ends the loop; the empty piece
                   // at 2 is skipped.
                   const size_t comma = std::min(v.find(',', from), v.size());
                   if (comma > from) o.silence.push_back(v.substr(from, comma - from));
                   from = comma + 1;
               }
           },
           "Play these clips at no volume: \"NAME,NAME,...\" (everything else sounds and runs as before)")
        ->type_name("CLIPS");
    cli.add_option("--trace", o.trace, "Write one JSON line per observable event (see the README)")
        ->type_name("FILE");
    cli.add_option("--log", o.log, "Write the log to a file as well")->type_name("FILE");
    cli.add_option_function<std::string>(
           "--keys",
           [&o](const std::string& v) {
               std::string error;
               // A bad script gives no keys and leaves the reason in `error`, which becomes the
               // option's message.
               auto keys = engine::ScriptedKeys::Parse(v, &error);
               if (!keys) throw CLI::ValidationError("--keys", error);
               o.keys.insert(o.keys.end(), keys->begin(), keys->end());
           },
           "Press keys at set times: \"T:KEY,T:KEY/D,...\" (T seconds after start, headless: simulated; KEY a key name "
           "such as Down, Return, Space, Escape, F2 or a letter; /D holds it D seconds)")
        ->type_name("SCRIPT");
    cli.add_option_function<std::string>(
           "--autoplay",
           [&o](const std::string& v) {
               // The value is optional: a bare --autoplay arrives as an empty string and gets the
               // bot that does not go by ear. The comparison is exact, so "Ears" is refused.
               if (!v.empty() && v != "ears") throw CLI::ValidationError("--autoplay", "the only kind of bot to name is 'ears', not '" + v + "'");
               o.autoplay = true;
               o.autoplayByEar = v == "ears";
           },
           "A bot plays the run through the touch list, then the program quits (headless: no time limit). "
           "'--autoplay ears': a bot that hears the mix and nothing else")
        ->expected(0, 1)
        ->type_name("[ears]");
    cli.add_option("--report", o.report, "At the end, write a JSON summary of the run (see the README)")
        ->type_name("FILE");
}

ParseOutcome ParseOptions(int argc, const char* const* argv) {
    ParseOutcome out;
    CLI::App cli{"Earshot: an audio-first action game, made to be played without sight.", "earshot"};
    AddOptions(cli, out.options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // CLI::Success derives from CLI::ParseError, so its handler has to come first; otherwise
        // --help and --version would be reported as bad options. exit prints the text asked for
        // and returns 0.
        out.exitCode = cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "earshot: %s\nRun 'earshot --help' for the options.\n", e.what());
        // Some fields may already be filled when an error is found, so callers look at exitCode
        // before they use the options.
        out.exitCode = 2;
    }
    return out;
}

} // namespace earshot::app
