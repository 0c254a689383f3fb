// earshot_mix_parts: a part of a recorded mix against the rest of it. The mixer is linear, so the
// same seeded run rendered with the part's clips silenced (--silence) is the rest, and the whole
// less the rest is the part.
//
//   earshot_mix_parts WHOLE.wav REST.wav FROM:TO [FROM:TO ...]
//
// For each stretch (seconds into the recordings): the part's and the rest's K-weighted levels
// (LUFS) and the part's level over the rest's (dB).
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "mixcheck/LoudnessMeter.h"
#include "mixcheck/MixFile.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: earshot_mix_parts WHOLE.wav REST.wav FROM:TO...\n");
        return 2;
    }
    try {
        const auto whole = mixcheck::MixFile::Read(argv[1]);
        const auto rest = mixcheck::MixFile::Read(argv[2]);
        if (whole.channels != rest.channels || whole.rate != rest.rate) {
            std::fprintf(stderr, "%s and %s are not of one format\n", argv[1], argv[2]);
            return 1;
        }
        std::vector<float> part(whole.samples.size());
        for (size_t i = 0; i < part.size(); ++i) part[i] = whole.samples[i] - (i < rest.samples.size() ? rest.samples[i] : 0.0f);
        for (int a = 3; a < argc; ++a) {
            const std::string span = argv[a];
            const size_t colon = span.find(':');
            if (colon == std::string::npos) {
                std::fprintf(stderr, "'%s' is no stretch: FROM:TO in seconds\n", argv[a]);
                return 2;
            }
            const double from = std::stod(span.substr(0, colon)), to = std::stod(span.substr(colon + 1));
            const auto f0 = static_cast<size_t>(std::max(0.0, from) * whole.rate);
            const auto f1 = static_cast<size_t>(std::max(0.0, to) * whole.rate);
            const double p = mixcheck::LoudnessMeter::StretchLufs(part, whole.channels, f0, f1);
            const double r = mixcheck::LoudnessMeter::StretchLufs(rest.samples, rest.channels, f0, f1);
            std::printf("%7.2f-%7.2f s: part %6.1f LUFS, rest %6.1f LUFS, part over rest %+5.1f dB\n", from, to, p, r, p - r);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
