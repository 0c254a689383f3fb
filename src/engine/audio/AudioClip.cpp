/*
 * Turns audio files, samples in memory or a live feed into immutable shared clips. Load opens a
 * reader, rejects bad files with a warning, and then takes one of three ways: a long file keeps
 * only its description for streaming, a 16-bit file at the mix rate is split straight into integer
 * planes, and anything else goes through floats and Decoded. Decoded resamples where needed and
 * then picks the 16-bit or float form from the samples themselves.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>

#include "engine/audio/AudioFileReader.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Resampler.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The reason is placed right after the file name, so it must read as the rest of that sentence, as
// the reader's error texts do.
void WarnBadFile(const std::filesystem::path& path, const std::string& reason) {
    Log::Once(LogLevel::Warning, "Audio clip '" + path.string() + "' " + reason + "; it is skipped.");
}

// Keeps the first two channels: the game's clips are mono or stereo, and a surround file would
// otherwise come out with its centre and rears missing anyway.
std::vector<float> KeepTwoChannels(const std::vector<float>& in, int channels, int64_t frames) {
    // Needs at least two input channels, since it always reads the one at offset 1. With 6
    // channels, output samples 4 and 5 (frame 2) come from inputs 12 and 13.
    std::vector<float> out(static_cast<size_t>(frames * 2));
    for (int64_t f = 0; f < frames; ++f) {
        out[static_cast<size_t>(f * 2)] = in[static_cast<size_t>(f * channels)];
        out[static_cast<size_t>(f * 2 + 1)] = in[static_cast<size_t>(f * channels + 1)];
    }
    return out;
}

// The sample is some s / 32768 with s a 16-bit integer, so a 16-bit plane holds it exactly.
bool OnPcm16Grid(float x) {
    const float s = x * 32768.0f;   // exact: a power of two
    // 0.5 gives 16384 and passes; 1.0 gives 32768, one above the largest 16-bit value, and fails,
    // as does NaN.
    return s >= -32768.0f && s <= 32767.0f && s == std::nearbyint(s);
}

bool IsAudioExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Lower-cased so that "A.WAV" counts too; the unsigned char parameter keeps tolower defined
    // for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".ogg" || ext == ".flac";
}
} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) { return Load(path, LoadOptions{}); }

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path, const LoadOptions& options) {
    std::string error;
    auto reader = AudioFileReader::Open(path, error);
    if (!reader) {
        WarnBadFile(path, error);
        return nullptr;
    }
    const int64_t frames = reader->Frames();
    if (frames <= 0) {
        WarnBadFile(path, "holds no samples");
        return nullptr;
    }
    // Checked apart from the short reads below, because the frame count here already covers only
    // what is present and would be read in full.
    if (reader->HeaderPromisesMore()) {
        WarnBadFile(path, "is truncated (its header promises more samples than it holds)");
        return nullptr;
    }
    const int fileChannels = reader->Channels();
    const int channels = std::min(fileChannels, 2);
    const double seconds = static_cast<double>(frames) / reader->SampleRate();

    // Strictly longer: at 48000 Hz and the default limit, 480000 frames are decoded whole and
    // 480001 are streamed.
    if (seconds > options.streamAboveSeconds) {
        // Read the last frame now, so a truncated long file is caught at load and not mid-play.
        std::vector<float> probe(static_cast<size_t>(fileChannels));
        // One frame fills one float per file channel, so the probe is sized by the file's channels
        // and not by the clip's.
        if (!reader->Seek(frames - 1) || reader->Read(probe.data(), 1) != 1) {
            WarnBadFile(path, "is truncated (its end cannot be read)");
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>(Token{});
        clip->name_ = path.stem().string();
        clip->path_ = path;
        clip->channels_ = channels;
        clip->sourceRate_ = reader->SampleRate();
        clip->sourceFrames_ = frames;
        // The length at the mix rate is worked out from the frame count alone, as nothing is
        // decoded here.
        clip->frames_ = Resampler::OutputFrames(frames, reader->SampleRate(), kMixRate);
        clip->streamed_ = true;
        return clip;
    }

    const auto warnShort = [&](int64_t got) {
        WarnBadFile(path, "is truncated (" + std::to_string(got) + " of " + std::to_string(frames) + " frames)");
    };
    // Both conditions matter: this path neither resamples nor goes through floats, so another rate
    // has to take the general one.
    if (reader->IsPcm16() && reader->SampleRate() == kMixRate) {
        // Read as stored: no float copy of the whole file on the way.
        std::vector<int16_t> data(static_cast<size_t>(frames * fileChannels));
        const int64_t got = reader->ReadPcm16(data.data(), frames);
        if (got != frames) {
            warnShort(got);
            return nullptr;
        }
        return DecodedPcm16(path.stem().string(), path, data, fileChannels, channels, frames);
    }
    std::vector<float> data(static_cast<size_t>(frames * fileChannels));
    const int64_t got = reader->Read(data.data(), frames);
    if (got != frames) {
        warnShort(got);
        return nullptr;
    }
    // From here on the buffer's stride equals channels, which Decoded relies on to find its
    // frames. Mono and stereo data already fit.
    if (fileChannels > 2) data = KeepTwoChannels(data, fileChannels, frames);
    return Decoded(path.stem().string(), path, std::move(data), channels, reader->SampleRate(), frames);
}

std::shared_ptr<const AudioClip> AudioClip::Live(std::string name, std::shared_ptr<AudioStream> feed) {
    assert(feed && feed->IsLive() && "a live clip plays from a stream made by AudioStream::Live");
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->name_ = std::move(name);
    // Read before feed is moved into the clip below, which leaves it null.
    clip->channels_ = feed->Channels();
    clip->sourceRate_ = kMixRate;
    clip->sourceFrames_ = kLiveFrames;
    clip->frames_ = kLiveFrames;
    clip->streamed_ = true;
    clip->live_ = std::move(feed);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                        int channels, int sampleRate) {
    // Channels must be 1 or 2: it divides here and indexes the clip's two planes later. A trailing
    // partial frame is not counted, so 5 stereo samples make 2 frames.
    const int64_t frames = static_cast<int64_t>(interleaved.size()) / channels;
    return Decoded(std::move(name), {}, std::vector<float>(interleaved.begin(), interleaved.end()), channels,
                   sampleRate, frames);
}

std::shared_ptr<const AudioClip> AudioClip::Decoded(std::string name, std::filesystem::path path,
                                                    std::vector<float> interleaved, int channels, int rate,
                                                    int64_t frames) {
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    clip->channels_ = channels;
    clip->sourceRate_ = rate;
    clip->sourceFrames_ = frames;
    // Source rate and frame count were stored above, before conversion, so Length stays exact to
    // the source.
    if (rate != kMixRate && frames > 0) {
        interleaved = Resampler::Convert(interleaved.data(), frames, channels, rate, kMixRate);
    }
    // Counted from the buffer itself, because resampling may have changed its size.
    const int64_t mixFrames = static_cast<int64_t>(interleaved.size()) / channels;
    clip->frames_ = mixFrames;
    const size_t n = static_cast<size_t>(mixFrames);
    // One sample off the grid keeps the whole clip as floats. An empty buffer passes and becomes a
    // 16-bit clip with empty planes.
    if (std::all_of(interleaved.begin(), interleaved.end(), OnPcm16Grid)) {
        clip->format_ = SampleFormat::Pcm16;
        for (int c = 0; c < channels; ++c) {
            auto& plane = clip->pcm16_[c];
            plane.resize(n);
            // The cast loses nothing, as every sample has passed the grid test: 0.25 becomes 8192.
            // Frame 3 of a stereo clip's right channel is read from index 7.
            for (size_t f = 0; f < n; ++f) plane[f] = static_cast<int16_t>(interleaved[f * channels + c] * 32768.0f);
        }
        return clip;
    }
    for (int c = 0; c < channels; ++c) {
        auto& plane = clip->samples_[c];
        plane.resize(n);
        for (size_t f = 0; f < n; ++f) plane[f] = interleaved[f * channels + c];
    }
    return clip;
}

// Takes the file's channel count as the stride and the clip's as the number of planes, so extra
// channels are stepped over: with 4 in the file, frame 10 comes from indices 40 and 41.
std::shared_ptr<const AudioClip> AudioClip::DecodedPcm16(std::string name, std::filesystem::path path,
                                                         const std::vector<int16_t>& interleaved, int fileChannels,
                                                         int channels, int64_t frames) {
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    clip->channels_ = channels;
    clip->sourceRate_ = kMixRate;
    clip->sourceFrames_ = clip->frames_ = frames;
    clip->format_ = SampleFormat::Pcm16;
    const size_t n = static_cast<size_t>(frames);
    const size_t stride = static_cast<size_t>(fileChannels);
    for (int c = 0; c < channels; ++c) {
        auto& plane = clip->pcm16_[c];
        plane.resize(n);
        for (size_t f = 0; f < n; ++f) plane[f] = interleaved[f * stride + static_cast<size_t>(c)];
    }
    return clip;
}

// Returns a copy, so it costs an allocation on every call. Stored -16384 comes out as -0.5. The
// channel must be 0 or 1; for a mono clip, channel 1 is empty.
std::vector<float> AudioClip::ChannelSamples(int channel) const {
    if (streamed_) return {};
    if (format_ == SampleFormat::Float) return samples_[channel];
    const auto& plane = pcm16_[channel];
    std::vector<float> out(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) out[i] = static_cast<float>(plane[i]) * kPcm16Scale;
    return out;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClip::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Once(LogLevel::Warning, "Audio folder '" + folder.string() + "' does not exist; no clips loaded from it.");
        return clips;
    }
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, the error code form gives an end iterator and the loop does
    // not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && IsAudioExtension(entry.path())) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the list the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        if (auto clip = Load(f)) clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace engine
