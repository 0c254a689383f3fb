// earshot_bake_speak VOICE RATE PITCH RANGE WORDGAP TEXT
// Speaks one line with a freshly started espeak-ng and writes, to standard output, a header
// (status, sample rate; two 32-bit integers) and then the samples (16-bit, the engine's rate).
// The baker starts one of these for every voice line: espeak-ng carries state from one utterance
// to the next inside a process, so only a fresh engine gives the same line on every bake. It is a
// program of its own, started afresh, because a child forked from the baker's worker threads may
// inherit a lock another thread held (the sanitizers' allocator's, say) and hang.
#include <espeak-ng/speak_lib.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "voice/SpeechProtocol.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    using bake::SpeechStatus;
    bake::SpeechHeader header;
    std::vector<short> pcm;
    if (argc != 7) {
        header.status = SpeechStatus::BadRequest;
    } else if ((header.rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT)) <= 0) {
        header.status = SpeechStatus::NoEngine;
    } else if (espeak_SetVoiceByName(argv[1]) != EE_OK) {
        header.status = SpeechStatus::NoVoice;
    } else {
        espeak_SetSynthCallback(collect);
        espeak_SetParameter(espeakRATE, std::atoi(argv[2]), 0);
        espeak_SetParameter(espeakPITCH, std::atoi(argv[3]), 0);
        espeak_SetParameter(espeakRANGE, std::atoi(argv[4]), 0);
        espeak_SetParameter(espeakWORDGAP, std::atoi(argv[5]), 0);
        espeak_SetParameter(espeakVOLUME, 100, 0);
        const char* text = argv[6];
        const espeak_ERROR err = espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, &pcm);
        espeak_Synchronize();
        header.status = err == EE_OK ? SpeechStatus::Spoke : SpeechStatus::Failed;
    }
    const bool sent = writeAll(STDOUT_FILENO, &header, sizeof header) &&
                      (pcm.empty() || writeAll(STDOUT_FILENO, pcm.data(), pcm.size() * sizeof(short)));
    // Straight out: the engine is not torn down, so a leak checker would only report its tables.
    ::_exit(sent ? 0 : 1);
}
