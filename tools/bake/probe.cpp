// earshot_bake_probe: prints what the baker's measures say about clips, for tuning recipes.
//
//   earshot_bake_probe FILE...
//
// For each clip: length, channels, integrated loudness (LUFS), peak, spectral centroid, the
// octave-band profile, and the jump across the loop seam (last sample to first) relative to the
// typical sample-to-sample step, which shows whether a loop clicks, and the share of its energy
// above 18 kHz (where folded or harsh top end shows).
#include <cmath>
#include <cstdio>
#include <exception>

#include "audio/Loudness.h"
#include "audio/SpectralProfile.h"
#include "io/AudioFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: earshot_bake_probe FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            const bake::AudioBuffer clip = bake::AudioFile::read(argv[i]);
            const auto profile = bake::SpectralProfile::of(clip);
            double step = 0.0;
            for (std::size_t f = 1; f < clip.frames(); ++f) step += std::fabs(clip.at(f, 0) - clip.at(f - 1, 0));
            step /= double(std::max<std::size_t>(1, clip.frames() - 1));
            const double seam = clip.frames() > 1 ? std::fabs(clip.at(0, 0) - clip.at(clip.frames() - 1, 0)) : 0.0;
            std::printf("%s\n  %.2f s, %d ch, %.2f LUFS, peak %.3f, centroid %.0f Hz, seam %.1f x step, %.2f %% above 18 kHz\n  bands",
                        argv[i], clip.seconds(), clip.channels(), bake::Loudness::integrated(clip), clip.peak(),
                        profile.centroidHz, step > 0.0 ? seam / step : 0.0,
                        100.0 * bake::SpectralProfile::shareAbove(clip, 18000.0));
            for (double b : profile.bandDb) std::printf(" %5.1f", b);
            std::printf("\n");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    return status;
}
