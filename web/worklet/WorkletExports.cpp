// The functions the page's audio worklet (web/mixer-worklet.js) calls in the mixer's own
// WebAssembly module. The module has no loader: the worklet instantiates it from its bytes and
// calls _initialize, then these.
#include <cstdint>

#include "web/worklet/WorkletMixer.h"

// extern "C" and export_name fix the name the worklet looks up, and `used` keeps the function
// although nothing in the module calls it.
#define WORKLET_EXPORT(name) extern "C" __attribute__((used, export_name(#name)))

namespace {
// One mixer per module instance. The functions below use it without a check, so earshot_mixer_init
// must come first.
engine::WorkletMixer* g_mixer = nullptr;
int g_reportBytes = 0;
} // namespace

WORKLET_EXPORT(earshot_mixer_init) void earshot_mixer_init() {
    // A repeated call keeps the existing mixer and its clips.
    if (!g_mixer) g_mixer = new engine::WorkletMixer();
}
// The frame count comes as a double because a 64-bit integer parameter would need a BigInt in
// JavaScript; whole numbers up to 2^53 survive exactly.
WORKLET_EXPORT(earshot_mixer_add_clip) void* earshot_mixer_add_clip(int id, int channels, double frames, int pcm16) {
    return g_mixer->AddClip(id, channels, static_cast<int64_t>(frames), pcm16 != 0);
}
WORKLET_EXPORT(earshot_mixer_free_clip) void earshot_mixer_free_clip(int id) { g_mixer->FreeClip(id); }
WORKLET_EXPORT(earshot_mixer_hrtf_space) void* earshot_mixer_hrtf_space() { return g_mixer->HrtfSpace(); }
WORKLET_EXPORT(earshot_mixer_add_hrtf) void earshot_mixer_add_hrtf(int id) { g_mixer->AddHrtf(id); }
WORKLET_EXPORT(earshot_mixer_command_space) void* earshot_mixer_command_space(int bytes) {
    return g_mixer->CommandSpace(bytes);
}
WORKLET_EXPORT(earshot_mixer_apply) void earshot_mixer_apply(int bytes) { g_mixer->Apply(bytes); }
WORKLET_EXPORT(earshot_mixer_stream_space) float* earshot_mixer_stream_space(int samples) {
    return g_mixer->StreamSpace(samples);
}
WORKLET_EXPORT(earshot_mixer_feed_stream) void earshot_mixer_feed_stream(int slot, int generation, int frames) {
    g_mixer->FeedStream(static_cast<uint32_t>(slot), static_cast<uint32_t>(generation), frames);
}
WORKLET_EXPORT(earshot_mixer_render) const float* earshot_mixer_render(int frames) { return g_mixer->Render(frames); }
// Returns the address and stores the size on the side, so earshot_mixer_report_bytes is valid only
// after this call and describes the latest report.
WORKLET_EXPORT(earshot_mixer_report) const uint8_t* earshot_mixer_report() { return g_mixer->Report(g_reportBytes); }
WORKLET_EXPORT(earshot_mixer_report_bytes) int earshot_mixer_report_bytes() { return g_reportBytes; }
