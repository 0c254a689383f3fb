// earshot_bake_listen: how well a listener who has never heard them follows the baked voice lines.
//
//   earshot_bake_listen [--assets assets] [--baked build/assets] [--speaker NAME]... [LINE NAME]...
//
// Each line of assets/voice-lines.json (or only those named, or only those of the named
// speakers) is read from the baked tree's "Voice Lines" folder and written down by the speech
// recogniser. Prints each line's word errors and transcript, then each speaker's word error rate.
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "SpeechRecogniser.h"
#include "WordErrorRate.h"
#include "io/AudioFile.h"

int main(int argc, char** argv) {
    std::filesystem::path assets = "assets", baked = "build/assets";
    std::set<std::string> speakers, names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--assets" || arg == "--baked" || arg == "--speaker") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--assets") assets = value;
            else if (arg == "--baked") baked = value;
            else speakers.insert(value);
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: earshot_bake_listen [--assets DIR] [--baked DIR] [--speaker NAME]... [LINE]...\n");
            return 2;
        } else {
            names.insert(arg);
        }
    }
    try {
        std::ifstream in(assets / "voice-lines.json");
        if (!in) throw std::runtime_error("cannot open " + (assets / "voice-lines.json").string());
        const auto lines = nlohmann::json::parse(in).at("lines");
        bake::SpeechRecogniser listener(bake::SpeechRecogniser::defaultModelDir());
        std::map<std::string, bake::WordErrorRate> bySpeaker;
        bake::WordErrorRate all;
        for (const auto& [name, line] : lines.items()) {
            const std::string speaker = line.at("speaker").get<std::string>(), text = line.at("text").get<std::string>();
            if (!names.empty() && !names.count(name)) continue;
            if (!speakers.empty() && !speakers.count(speaker)) continue;
            const std::string heard = listener.transcribe(bake::AudioFile::read(baked / "Voice Lines" / (name + ".wav")));
            const auto wer = bake::WordErrorRate::between(text, heard);
            std::printf("%-32s %-12s %2zu/%-2zu  %s\n", name.c_str(), speaker.c_str(), wer.errors, wer.words, heard.c_str());
            bySpeaker[speaker] += wer;
            all += wer;
        }
        for (const auto& [speaker, wer] : bySpeaker)
            std::printf("%-12s word error rate %5.1f %% (%zu of %zu words)\n", speaker.c_str(), 100.0 * wer.rate(),
                        wer.errors, wer.words);
        std::printf("%-12s word error rate %5.1f %% (%zu of %zu words)\n", "all", 100.0 * all.rate(), all.errors, all.words);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "earshot_bake_listen: %s\n", e.what());
        return 1;
    }
    return 0;
}
