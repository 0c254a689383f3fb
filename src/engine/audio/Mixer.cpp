#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioStream.h"
#include "engine/audio/MixKernels.h"

namespace engine {

namespace {
constexpr size_t kCommandQueue = 8192;
constexpr size_t kCaptureFrames = 4 * kMixRate;   // the recorder may fall 4 s behind
constexpr float kDenormal = 1e-20f;

float OnePoleCoefficient(float cutoffHz) {
    if (cutoffHz >= kOpenCutoffHz) return 1.0f;
    const float c = std::max(cutoffHz, 10.0f);
    return 1.0f - std::exp(-2.0f * 3.14159265f * c / static_cast<float>(kMixRate));
}
} // namespace

Mixer::Mixer() : commands_(kCommandQueue), captureRing_(kCaptureFrames * kMixChannels) {
    std::memset(scratch_, 0, sizeof scratch_);
}

void Mixer::Claim(VoiceSlot slot) {
    status_[slot.index].position.store(0, std::memory_order_relaxed);
    status_[slot.index].firstFrame.store(-1, std::memory_order_relaxed);
    status_[slot.index].ended.store(false, std::memory_order_release);
}

void Mixer::Release(VoiceSlot slot) { status_[slot.index].ended.store(true, std::memory_order_release); }

void Mixer::Apply(const MixerCommand& c) {
    Voice& v = voices_[c.slot.index];
    switch (c.type) {
    case MixerCommandType::Start:
        if (!v.active) active_[activeCount_++] = c.slot.index;
        v = Voice{};
        v.data[0] = c.data[0];
        v.data[1] = c.data[1];
        v.stream = c.stream;
        v.frames = c.frames;
        v.channels = c.channels;
        v.group = c.group;
        v.loop = c.loop;
        v.curLeft = v.wantLeft = c.gainLeft;
        v.curRight = v.wantRight = c.gainRight;
        v.positional = c.positional;
        v.wantGain = c.gain;
        v.azimuth = c.azimuth;
        v.far = c.far;
        v.binaural = BinauralVoice{c.gain, c.azimuth, c.far};
        v.active = true;
        // Commands are applied before the first block of a Render call, so the voice is mixed from
        // that call's first frame on.
        status_[c.slot.index].firstFrame.store(rendered_.load(std::memory_order_relaxed), std::memory_order_release);
        break;
    case MixerCommandType::SetGains:
        v.wantLeft = c.gainLeft;
        v.wantRight = c.gainRight;
        v.wantGain = c.gain;
        v.azimuth = c.azimuth;
        v.far = c.far;
        break;
    case MixerCommandType::SetLoop: v.loop = c.loop; break;
    case MixerCommandType::Pause:
        if (v.phase == Phase::Playing) v.phase = Phase::Pausing;
        break;
    case MixerCommandType::Resume:
        if (v.phase == Phase::Paused) {
            v.curLeft = v.curRight = 0;   // fade back in over the next block
            v.binaural.gain = 0;
            v.phase = Phase::Playing;
        } else if (v.phase == Phase::Pausing) {
            v.phase = Phase::Playing;
        }
        break;
    case MixerCommandType::Stop:
        // A sounding voice fades out over the next block; a paused one is silent already and ends
        // in that block too.
        if (v.active) v.phase = Phase::Stopping;
        break;
    case MixerCommandType::SetMono: mono_ = c.loop; break;
    case MixerCommandType::SetBinaural:
        if (modeFade_ == ModeFade::None && c.hrtf && !binaural_.On()) {
            modeFade_ = ModeFade::ToHeadphones;
            modeFadeElapsed_ = 0;
            binaural_.SetFilters(c.hrtf);
        } else if (modeFade_ == ModeFade::None && !c.hrtf && binaural_.On()) {
            modeFade_ = ModeFade::ToStereo;   // the filters go once the fade is over
            modeFadeElapsed_ = 0;
        } else if (modeFade_ == ModeFade::None && c.hrtf && binaural_.On()) {
            binaural_.ChangeFilters(c.hrtf);   // another set: the renderer fades from one to the other
        } else {
            // A second switch before the first is over: at once.
            modeFade_ = ModeFade::None;
            binaural_.SetFilters(c.hrtf);
        }
        binaural_.SetFarCutoff(c.cutoffHz);
        break;
    case MixerCommandType::SetGroup: {
        Bus& b = buses_[GroupIndex(c.group)];
        b.gainTarget = c.groupGain;
        b.coeff = OnePoleCoefficient(c.cutoffHz);
        break;
    }
    }
}

void Mixer::Render(float* interleaved, int frames) {
    MixerCommand c;
    while (commands_.Pop(c)) Apply(c);
    int done = 0;
    while (done < frames) {
        int n = std::min(frames - done, kMaxBlockFrames);
        // The headphone renderer works in whole blocks: no piece may straddle one's edge.
        if (binaural_.On()) n = std::min(n, binaural_.FramesToBoundary());
        RenderBlock(interleaved + static_cast<ptrdiff_t>(done) * kMixChannels, n);
        done += n;
    }
    rendered_.fetch_add(frames, std::memory_order_relaxed);
}

float Mixer::HeadphoneShare(int elapsed) const {
    if (modeFade_ == ModeFade::ToHeadphones) {
        const int t = elapsed - BinauralRenderer::kBlock;   // silent until its first block is out
        return std::clamp(static_cast<float>(t) / kModeFadeFrames, 0.0f, 1.0f);
    }
    return 1.0f - std::clamp(static_cast<float>(elapsed) / kModeFadeFrames, 0.0f, 1.0f);
}

void Mixer::Finish(uint32_t index) {
    Voice& v = voices_[index];
    v.active = false;
    status_[index].position.store(v.position, std::memory_order_relaxed);
    finished_[finishedCount_++] = index;
}

void Mixer::PublishEnded() {
    for (int i = 0; i < finishedCount_; ++i) status_[finished_[i]].ended.store(true, std::memory_order_release);
    finishedCount_ = 0;
}

bool Mixer::MixVoice(Voice& v, int n) {
    using namespace mixkernels;
    const bool sounding = v.phase == Phase::Playing;
    const float targetLeft = sounding ? v.wantLeft : 0.0f;
    const float targetRight = sounding ? v.wantRight : 0.0f;
    const float dl = (targetLeft - v.curLeft) / static_cast<float>(n);
    const float dr = (targetRight - v.curRight) / static_cast<float>(n);
    Bus& bus = buses_[GroupIndex(v.group)];
    const bool binaural = v.positional && v.group == kBinauralGroup && binaural_.On();
    const bool both = binaural && modeFade_ != ModeFade::None;
    if (binaural) {
        binaural_.BeginVoice(v.binaural, BinauralVoice{sounding ? v.wantGain : 0.0f, v.azimuth, v.far}, n);
    } else {
        bus.used = true;
    }
    if (both) fadeUsed_ = true;
    float* stereo[2] = {both ? fadeBuffer_[0] : bus.buffer[0], both ? fadeBuffer_[1] : bus.buffer[1]};

    bool ended = false;
    int done = 0;
    while (done < n) {
        if (v.position >= v.frames) {
            if (!v.loop || v.frames == 0) {
                ended = true;
                break;
            }
            v.position = 0;
        }
        int seg = static_cast<int>(std::min<int64_t>(n - done, v.frames - v.position));
        const float* src[2];
        bool shortRead = false;
        if (v.stream) {
            const int got = static_cast<int>(v.stream->Read(streamScratch_, static_cast<size_t>(seg)));
            if (got == 0) {
                // The decoder is behind; before the first frame that is the normal start-up wait.
                if (v.streamStarted) v.stream->NoteUnderrun();
                break;
            }
            v.streamStarted = true;
            if (v.channels == 2) {
                for (int i = 0; i < got; ++i) {
                    scratch_[0][i] = streamScratch_[2 * i];
                    scratch_[1][i] = streamScratch_[2 * i + 1];
                }
            } else {
                std::memcpy(scratch_[0], streamScratch_, sizeof(float) * static_cast<size_t>(got));
            }
            src[0] = scratch_[0];
            src[1] = scratch_[v.channels - 1];
            shortRead = got < seg;
            seg = got;
        } else {
            src[0] = v.data[0] + v.position;
            src[1] = v.data[v.channels - 1] + v.position;
        }
        if (binaural) {
            if (v.channels == 2) binaural_.AddStereo(src[0], src[1], done, seg);
            else binaural_.AddMono(src[0], done, seg, !v.stream);
        }
        if (!binaural || both) {
            AddScaled(stereo[0] + done, src[0], seg, v.curLeft + dl * static_cast<float>(done), dl);
            AddScaled(stereo[1] + done, src[1], seg, v.curRight + dr * static_cast<float>(done), dr);
        }
        v.position += seg;
        done += seg;
        if (shortRead) {
            v.stream->NoteUnderrun();
            break;
        }
    }
    if (!v.loop && v.position >= v.frames) ended = true;
    if (!v.stream && !ended) {
        // Ask for the next block's samples now: with many voices each reads its own stretch of
        // memory, more streams than the hardware prefetcher follows, so the mix would wait on RAM.
        const int64_t ahead = std::min<int64_t>(kMaxBlockFrames, v.frames - v.position);
        for (int ch = 0; ch < v.channels; ++ch) {
            const char* p = reinterpret_cast<const char*>(v.data[ch] + v.position);
            for (int64_t b = 0; b < ahead * static_cast<int64_t>(sizeof(float)); b += 64) __builtin_prefetch(p + b);
        }
    }

    if (binaural) {
        // The stereo gains stay at 0 meanwhile, so a return to stereo fades in.
        binaural_.EndVoice(v.binaural);
        v.curLeft = both ? targetLeft : 0.0f;
        v.curRight = both ? targetRight : 0.0f;
    } else {
        v.curLeft = targetLeft;
        v.curRight = targetRight;
        v.binaural.gain = 0;
    }
    if (v.phase == Phase::Pausing) v.phase = Phase::Paused;
    if (v.phase == Phase::Stopping) ended = true;
    return !ended;
}

void Mixer::ProcessBus(Bus& bus, int n) {
    using namespace mixkernels;
    const float a = bus.coeff;
    for (int ch = 0; ch < 2; ++ch) {
        float* x = bus.buffer[ch];
        if (a < 1.0f) {
            // Two one-pole stages: 12 dB per octave above the cutoff.
            float y1 = bus.state[ch][0], y2 = bus.state[ch][1];
            for (int i = 0; i < n; ++i) {
                y1 += a * (x[i] - y1);
                y2 += a * (y1 - y2);
                x[i] = y2;
            }
            if (std::fabs(y1) < kDenormal) y1 = 0;
            if (std::fabs(y2) < kDenormal) y2 = 0;
            bus.state[ch][0] = y1;
            bus.state[ch][1] = y2;
        } else {
            // Open: the stages follow the signal, so closing the filter later starts without a jump.
            bus.state[ch][0] = bus.state[ch][1] = x[n - 1];
        }
        if (bus.gainCur != 1.0f || bus.gainTarget != 1.0f) {
            Scale(x, n, bus.gainCur, (bus.gainTarget - bus.gainCur) / static_cast<float>(n));
        }
    }
    bus.gainCur = bus.gainTarget;
}

void Mixer::RenderBlock(float* out, int n) {
    using namespace mixkernels;
    for (auto& b : buses_) {
        std::memset(b.buffer[0], 0, sizeof(float) * static_cast<size_t>(n));
        std::memset(b.buffer[1], 0, sizeof(float) * static_cast<size_t>(n));
        b.used = false;
    }
    if (modeFade_ != ModeFade::None) {
        std::memset(fadeBuffer_, 0, sizeof fadeBuffer_);
        fadeUsed_ = false;
    }
    for (int i = 0; i < activeCount_;) {
        const uint32_t index = active_[i];
        Voice& v = voices_[index];
        if (v.phase == Phase::Paused) {
            ++i;
            continue;
        }
        if (MixVoice(v, n)) {
            status_[index].position.store(v.position, std::memory_order_relaxed);
            ++i;
        } else {
            Finish(index);
            active_[i] = active_[--activeCount_];
        }
    }

    if (binaural_.On() && modeFade_ != ModeFade::None) {
        Bus& world = buses_[GroupIndex(kBinauralGroup)];
        const float x0 = HeadphoneShare(modeFadeElapsed_), x1 = HeadphoneShare(modeFadeElapsed_ + n);
        if (fadeUsed_) {
            const float dg = (x0 - x1) / static_cast<float>(n);
            AddScaled(world.buffer[0], fadeBuffer_[0], n, 1.0f - x0, dg);
            AddScaled(world.buffer[1], fadeBuffer_[1], n, 1.0f - x0, dg);
            world.used = true;
        }
        if (binaural_.Finish(n, world.buffer[0], world.buffer[1], x0, x1)) world.used = true;
        modeFadeElapsed_ += n;
        const int length = kModeFadeFrames + (modeFade_ == ModeFade::ToHeadphones ? BinauralRenderer::kBlock : 0);
        if (modeFadeElapsed_ >= length) {
            if (modeFade_ == ModeFade::ToStereo) binaural_.SetFilters(nullptr);
            modeFade_ = ModeFade::None;
        }
    } else if (binaural_.On()) {
        Bus& world = buses_[GroupIndex(kBinauralGroup)];
        if (binaural_.Finish(n, world.buffer[0], world.buffer[1])) world.used = true;
    }

    Bus& master = buses_[GroupIndex(MixerGroup::Master)];
    for (int g = 0; g < kMixerGroupCount; ++g) {
        if (g == static_cast<int>(GroupIndex(MixerGroup::Master))) continue;
        Bus& b = buses_[g];
        const bool ringing = b.state[0][0] != 0 || b.state[0][1] != 0 || b.state[1][0] != 0 || b.state[1][1] != 0;
        if (!b.used && !ringing) {
            b.gainCur = b.gainTarget;
            continue;
        }
        ProcessBus(b, n);
        Add(master.buffer[0], b.buffer[0], n);
        Add(master.buffer[1], b.buffer[1], n);
    }
    ProcessBus(master, n);
    if (mono_) {
        // For one ear or one speaker: each side hears the whole field, at the loudness of the two.
        for (int i = 0; i < n; ++i) master.buffer[0][i] = master.buffer[1][i] = 0.5f * (master.buffer[0][i] + master.buffer[1][i]);
    }
    for (int i = 0; i < n; ++i) {
        out[2 * i] = std::clamp(master.buffer[0][i], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(master.buffer[1][i], -1.0f, 1.0f);
    }
    if (capture_.load(std::memory_order_acquire)) {
        const size_t want = static_cast<size_t>(n) * kMixChannels;
        const size_t pushed = captureRing_.PushMany(out, want);
        if (pushed < want) captureDropped_.fetch_add(static_cast<int64_t>((want - pushed) / kMixChannels), std::memory_order_relaxed);
    }
    PublishEnded();
}

} // namespace engine
