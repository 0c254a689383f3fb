// earshot_bake_speak espeak VOICE RATE PITCH RANGE WORDGAP TEXT
// earshot_bake_speak flite VOICE STRETCH TEXT
// Speaks one line with a freshly started engine and writes, to standard output, a header
// (status, sample rate; two 32-bit integers) and then the samples (16-bit, the engine's rate).
// The baker starts one of these for every voice line: espeak-ng carries state from one utterance
// to the next inside a process, so only a fresh engine gives the same line on every bake. It is a
// program of its own, started afresh, because a child forked from the baker's worker threads may
// inherit a lock another thread held (the sanitizers' allocator's, say) and hang. Flite keeps its
// voices in globals too, so it is started the same way.
#include <espeak-ng/speak_lib.h>
#include <flite/flite.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "voice/SpeechProtocol.h"

extern "C" {
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

namespace {

using bake::SpeechHeader;
using bake::SpeechStatus;

int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* out = static_cast<std::vector<short>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;
}

bool writeAll(int fd, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= std::size_t(n);
    }
    return true;
}

SpeechHeader speakWithEspeak(char** args, std::vector<short>& pcm) {
    SpeechHeader header;
    if ((header.rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT)) <= 0) {
        header.status = SpeechStatus::NoEngine;
    } else if (espeak_SetVoiceByName(args[0]) != EE_OK) {
        header.status = SpeechStatus::NoVoice;
    } else {
        espeak_SetSynthCallback(collect);
        espeak_SetParameter(espeakRATE, std::atoi(args[1]), 0);
        espeak_SetParameter(espeakPITCH, std::atoi(args[2]), 0);
        espeak_SetParameter(espeakRANGE, std::atoi(args[3]), 0);
        espeak_SetParameter(espeakWORDGAP, std::atoi(args[4]), 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        const char* text = args[5];
        const espeak_ERROR err = espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, &pcm);
        espeak_Synchronize();
        header.status = err == EE_OK ? SpeechStatus::Spoke : SpeechStatus::Failed;
    }
    return header;
}

cst_voice* fliteVoice(std::string_view name) {
    if (name == "rms") return register_cmu_us_rms(nullptr);
    if (name == "slt") return register_cmu_us_slt(nullptr);
    if (name == "awb") return register_cmu_us_awb(nullptr);
    if (name == "kal16") return register_cmu_us_kal16(nullptr);
    return nullptr;
}

SpeechHeader speakWithFlite(char** args, std::vector<short>& pcm) {
    SpeechHeader header;
    if (flite_init() != 0) {
        header.status = SpeechStatus::NoEngine;
        return header;
    }
    cst_voice* voice = fliteVoice(args[0]);
    if (!voice) {
        header.status = SpeechStatus::NoVoice;
        return header;
    }
    feat_set_float(voice->features, "duration_stretch", float(std::atof(args[1])));
    cst_wave* wave = flite_text_to_wave(args[2], voice);
    if (!wave || wave->num_channels != 1) {
        header.status = SpeechStatus::Failed;
        return header;
    }
    header.rate = wave->sample_rate;
    pcm.assign(wave->samples, wave->samples + wave->num_samples);
    header.status = SpeechStatus::Spoke;
    return header;
}

}  // namespace

int main(int argc, char** argv) {
    SpeechHeader header;
    header.status = SpeechStatus::BadRequest;
    std::vector<short> pcm;
    const std::string_view engine = argc > 1 ? argv[1] : "";
    if (engine == "espeak" && argc == 8) header = speakWithEspeak(argv + 2, pcm);
    else if (engine == "flite" && argc == 5) header = speakWithFlite(argv + 2, pcm);
    const bool sent = writeAll(STDOUT_FILENO, &header, sizeof header) &&
                      (pcm.empty() || writeAll(STDOUT_FILENO, pcm.data(), pcm.size() * sizeof(short)));
    // Straight out: the engine is not torn down, so a leak checker would only report its tables.
    ::_exit(sent ? 0 : 1);
}
