/*
 * Turns audio files or samples in memory into shared clips. Load opens a reader and rejects empty
 * or truncated files, then either keeps just the path and sizes of a long file or reads it whole
 * and passes it to Decoded, where FromSamples also ends. Decoded converts to kMixRate and splits
 * the interleaved samples into one vector per channel. A file that fails gives null and a warning,
 * and LoadFolder leaves it out.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioFileReader.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Resampler.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The reason continues the sentence after the file name, so it must start with a verb, as in "is
// empty".
void WarnBadFile(const std::filesystem::path& path, const std::string& reason) {
    Log::Once(LogLevel::Warning, "Audio clip '" + path.string() + "' " + reason + "; it is skipped.");
}

// Keeps the first two channels: the game's clips are mono or stereo, and a surround file would
// otherwise come out with its centre and rears missing anyway.
std::vector<float> KeepTwoChannels(const std::vector<float>& in, int channels, int64_t frames) {
    // Needs at least two input channels. With six, frame 2 copies inputs 12 and 13 to outputs 4
    // and 5.
    std::vector<float> out(static_cast<size_t>(frames * 2));
    for (int64_t f = 0; f < frames; ++f) {
        out[static_cast<size_t>(f * 2)] = in[static_cast<size_t>(f * channels)];
        out[static_cast<size_t>(f * 2 + 1)] = in[static_cast<size_t>(f * channels + 1)];
    }
    return out;
}

bool IsAudioExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Lets ".WAV" match as well; the unsigned char matters because tolower is undefined for
    // negative values.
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
    if (reader->HeaderPromisesMore()) {
        WarnBadFile(path, "is truncated (its header promises more samples than it holds)");
        return nullptr;
    }
    const int fileChannels = reader->Channels();
    // A clip has room for two channel vectors, so the count is capped here while reads still use
    // the file's own count.
    const int channels = std::min(fileChannels, 2);
    const double seconds = static_cast<double>(frames) / reader->SampleRate();

    // Strictly longer: with the default limit, a clip of exactly 10 seconds is decoded whole.
    if (seconds > options.streamAboveSeconds) {
        // Read the last frame now, so a truncated long file is caught at load and not mid-play.
        std::vector<float> probe(static_cast<size_t>(fileChannels));
        // Frames count from zero, so the last is frames - 1; a failed seek or a short read both
        // mean the end is missing.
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
        // Worked out from the frame count alone, as nothing has been decoded.
        clip->frames_ = Resampler::OutputFrames(frames, reader->SampleRate(), kMixRate);
        clip->streamed_ = true;
        return clip;
    }

    // Each frame read fills every channel of the file, so the buffer is sized before extra
    // channels are dropped.
    std::vector<float> data(static_cast<size_t>(frames * fileChannels));
    const int64_t got = reader->Read(data.data(), frames);
    // A short read would leave the rest of the buffer as silence, so the clip is refused.
    if (got != frames) {
        std::string why = "is truncated (" + std::to_string(got) + " of " + std::to_string(frames) + " frames)";
        WarnBadFile(path, why);
        return nullptr;
    }
    // Must happen before Decoded, which expects data already laid out with the capped channel
    // count.
    if (fileChannels > 2) data = KeepTwoChannels(data, fileChannels, frames);
    return Decoded(path.stem().string(), path, std::move(data), channels, reader->SampleRate(), frames);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved,
                                                        int channels, int sampleRate) {
    // Channels must be 1 or 2, since it divides here and indexes two vectors in Decoded. An
    // incomplete last frame is dropped: 7 stereo values make 3 frames.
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
    // Data already at the mix rate skips the conversion and keeps its exact samples.
    if (rate != kMixRate && frames > 0) {
        interleaved = Resampler::Convert(interleaved.data(), frames, channels, rate, kMixRate);
    }
    // Counted from the data itself, because the conversion may have changed its length.
    const int64_t mixFrames = static_cast<int64_t>(interleaved.size()) / channels;
    clip->frames_ = mixFrames;
    for (int c = 0; c < channels; ++c) {
        auto& plane = clip->samples_[c];
        plane.resize(static_cast<size_t>(mixFrames));
        // Stereo data runs left 0, right 0, left 1, right 1, so channel 1 of frame 1 is read from
        // index 3.
        for (int64_t f = 0; f < mixFrames; ++f) plane[static_cast<size_t>(f)] = interleaved[static_cast<size_t>(f * channels + c)];
    }
    return clip;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClip::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::error_code ec;
    // With the error code, a folder that can't be examined counts as missing instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Once(LogLevel::Warning, "Audio folder '" + folder.string() + "' does not exist; no clips loaded from it.");
        return clips;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && IsAudioExtension(entry.path())) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the same list order on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // Uses the default options, so long files in the folder become streamed clips.
        if (auto clip = Load(f)) clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace engine
