// How fast the asset baker makes sound: tunes and sound effects in seconds of audio per second
// of one core's time, and the Vorbis encoder. The full bake must stay under 30 s on two cores;
// these show where the time goes when it grows.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "audio/Loudness.h"
#include "bake/RecipeBook.h"
#include "io/AudioFile.h"
#include "music/MusicRenderer.h"
#include "music/SongRecipe.h"
#include "synth/SoundRecipe.h"
#include "synth/SoundRenderer.h"
#include "voice/SpeakerBook.h"
#include "voice/SpeechRenderer.h"

namespace {

const std::filesystem::path kRecipes = std::filesystem::path(EARSHOT_SOURCE_DIR) / "assets/recipes";

void BM_RenderTune(benchmark::State& state) {
    const auto book = bake::RecipeBook::load(kRecipes / "music");
    const auto& entry = book.entries().at(std::size_t(state.range(0)) % book.entries().size());
    const auto song = bake::SongRecipe::fromJson(entry.name, entry.resolved);
    for (auto _ : state) benchmark::DoNotOptimize(bake::MusicRenderer::render(song));
    state.SetLabel(entry.name);
    state.SetItemsProcessed(state.iterations() * std::int64_t(song.lengthSeconds()));  // items: seconds of music
}
BENCHMARK(BM_RenderTune)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_RenderEveryEffect(benchmark::State& state) {
    const auto book = bake::RecipeBook::load(kRecipes / "sfx");
    const auto speakers = bake::SpeakerBook::load(kRecipes / "voices.json");
    double seconds = 0.0;
    for (auto _ : state) {
        for (const auto& e : book.entries()) {
            const auto clip = bake::SoundRenderer::render(bake::SoundRecipe::fromJson(e.name, e.resolved), speakers);
            seconds += clip.seconds();
        }
    }
    state.SetItemsProcessed(std::int64_t(seconds));  // items: seconds of sound
}
BENCHMARK(BM_RenderEveryEffect)->Unit(benchmark::kMillisecond);

// One voice line of each speaker, engine start included (every line is spoken by a program of
// its own): items are seconds of speech.
void BM_SpeakVoiceLine(benchmark::State& state) {
    const auto speakers = bake::SpeakerBook::load(kRecipes / "voices.json");
    const char* names[] = {"Commentator", "Zadavozir", "Principal", "Dudivodi", "Trickster"};
    const auto& speaker = speakers.get(names[std::size_t(state.range(0)) % std::size(names)]);
    const std::string text = "Listen. A crackling fire elemental is coming down the middle lane. Water beats fire.";
    double seconds = 0.0;
    for (auto _ : state) seconds += bake::SpeechRenderer::speak(text, speaker).seconds();
    state.SetLabel(speaker.name);
    state.SetItemsProcessed(std::int64_t(seconds));
}
BENCHMARK(BM_SpeakVoiceLine)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_NormaliseAndEncodeVorbis(benchmark::State& state) {
    bake::AudioBuffer clip(2, 10 * bake::kSampleRate);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        clip.at(i, 0) = 0.3f * float(std::sin(double(i) * 0.05));
        clip.at(i, 1) = 0.3f * float(std::sin(double(i) * 0.031));
    }
    const auto out = std::filesystem::temp_directory_path() / "earshot-bake-bench.ogg";
    for (auto _ : state) {
        bake::AudioBuffer copy = clip;
        bake::Loudness::normalise(copy, -20.0);
        bake::AudioFile::write(copy, out, bake::AudioFormat::OggVorbis);
    }
    std::filesystem::remove(out);
    state.SetItemsProcessed(state.iterations() * 10);  // items: seconds of audio
}
BENCHMARK(BM_NormaliseAndEncodeVorbis)->Unit(benchmark::kMillisecond);

}  // namespace
