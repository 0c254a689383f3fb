#include "app/Options.h"

#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

namespace earshot::app {

void AddOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--headless", o.headless,
                 "Run the same start-up with no window and no devices (offline audio, silent speech)");
    cli.add_option("--seconds", o.seconds, "Stop after N seconds (headless: simulated seconds)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", o.frames, "Stop after N frames")->type_name("N")->check(CLI::PositiveNumber);
    cli.add_flag("--dev", o.dev, "Development mode: draft levels load, extra logging");

    cli.add_option("--data-dir", o.dataDir, "Folder of the saved settings and progress")->type_name("DIR");
    cli.add_option("--assets", o.assets, "Folder of the baked assets")->type_name("DIR")->check(CLI::ExistingDirectory);

    auto* level = cli.add_option("--level", o.level, "Go straight to the game with the story level of this Index")
                      ->type_name("INDEX");
    auto* endless = cli.add_flag("--endless", o.endless, "Go straight to the game with a generated endless level");
    level->excludes(endless);
    cli.add_option("--seed", o.seed, "Seed of the random generator")->type_name("N");
    cli.add_option("--screen-reader", o.screenReader, "Screen reader on or off (default: on)")
        ->type_name("on|off")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, ScreenReaderMode>{{"on", ScreenReaderMode::On}, {"off", ScreenReaderMode::Off}},
            CLI::ignore_case));

    cli.add_option_function<std::vector<std::string>>(
           "--screenshot",
           [&o](const std::vector<std::string>& v) {
               for (size_t i = 0; i + 1 < v.size(); i += 2) {
                   double at = 0;
                   try {
                       size_t used = 0;
                       at = std::stod(v[i + 1], &used);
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
    cli.add_option("--trace", o.trace, "Write one JSON line per observable event (see the README)")
        ->type_name("FILE");
    cli.add_option("--log", o.log, "Write the log to a file as well")->type_name("FILE");
}

ParseOutcome ParseOptions(int argc, const char* const* argv) {
    ParseOutcome out;
    CLI::App cli{"Earshot: an audio-first action game, made to be played without sight.", "earshot"};
    AddOptions(cli, out.options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        out.exitCode = cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "earshot: %s\nRun 'earshot --help' for the options.\n", e.what());
        out.exitCode = 2;
    }
    return out;
}

} // namespace earshot::app
