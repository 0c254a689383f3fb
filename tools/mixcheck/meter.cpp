// earshot_mix_meter: what a loudness meter says about recorded mixes (--record-audio files).
//
//   earshot_mix_meter FILE.wav...
//
// One line a file: integrated loudness (LUFS), true peak (dBTP), sample peak (dBFS) and the
// clipped frames (at or beyond full scale), with how many runs they come in and the longest.
#include <cstdio>
#include <exception>

#include "mixcheck/LoudnessMeter.h"
#include "mixcheck/MixFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: earshot_mix_meter FILE.wav...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            const auto mix = mixcheck::MixFile::Read(argv[i]);
            if (mix.rate != mixcheck::kMeterRate) {
                std::fprintf(stderr, "%s: the meter reads 48 kHz mixes, this one is %d Hz\n", argv[i], mix.rate);
                status = 1;
                continue;
            }
            const auto m = mixcheck::LoudnessMeter::Measure(mix.samples, mix.channels);
            std::printf("%s: %.1f LUFS, true peak %+.1f dBTP, sample peak %+.1f dBFS, %ld clipped frames in %ld runs "
                        "(longest %ld), %.1f s\n",
                        argv[i], m.integratedLufs, m.truePeakDb, m.samplePeakDb, m.clippedFrames, m.clippedRuns,
                        m.longestClipRun, static_cast<double>(mix.Frames()) / mix.rate);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    return status;
}
