/*
 * Turns the recipes under the assets folder into finished sound, music, speech and picture files,
 * redoing only what has changed. run() first mirrors the plain data files, then has plan()
 * describe each output as a BakeJob, drops the jobs whose output exists with a matching stamp,
 * hands the rest to JobRunner and finally sweeps out files no job wants. A stamp is made from the
 * text a plan function collects, so whatever shapes an output has to be in that text. The audio
 * jobs end in writeNormalised(), which sets the level and checks the written clip.
 */
#include "bake/Baker.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "audio/Loudness.h"
#include "bake/CategoryTable.h"
#include "bake/DataCopier.h"
#include "engine/text/PoReader.h"
#include "bake/JobRunner.h"
#include "bake/RecipeBook.h"
#include "bake/Stamp.h"
#include "bake/UsableCores.h"
#include "io/AudioFile.h"
#include "music/MusicRenderer.h"
#include "music/SongRecipe.h"
#include "pictures/PictureRecipe.h"
#include "pictures/PictureRenderer.h"
#include "io/PngFile.h"
#include "synth/SoundRecipe.h"
#include "synth/SoundRenderer.h"
#include "voice/SpeakerBook.h"
#include "voice/SpeechRenderer.h"

namespace bake {

namespace {

std::filesystem::path recipesDir(const BakeOptions& o) { return o.assets / "recipes"; }

// Speakers named by speech layers, so that a changed voice re-bakes the sounds using it.
void collectSpeakers(const nlohmann::json& j, std::set<std::string>& out) {
    // Walks the whole tree, since a speech layer may sit at any depth. Plain values match neither
    // branch and end the recursion, and the set keeps a speaker used by several layers only once.
    if (j.is_object()) {
        if (j.contains("speaker") && j.at("speaker").is_string()) out.insert(j.at("speaker").get<std::string>());
        for (const auto& v : j) collectSpeakers(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collectSpeakers(v, out);
    }
}

// Held through a shared_ptr that the bake lambdas capture: they run after the planning function
// has returned, so the books must live as long as the last job that uses them.
struct Shared {
    SpeakerBook speakers;
    CategoryTable categories;
};

// The most a written clip's mean may be, as a fraction of full scale. An offset in a clip adds up
// in the mix (every voice of it pushes the whole mix one way) and wastes headroom.
constexpr double kMaxMean = 1e-4;

// Takes the offset out, normalises and writes a clip. Vorbis shifts the loudness a little (it
// drops the highest frequencies), so an encoded clip is read back and, if it missed its target by
// more than a fifth of a decibel, encoded once more with the difference corrected. The clip as
// written is read back and fails the bake if an offset is left.
void writeNormalised(AudioBuffer clip, double targetLufs, const std::filesystem::path& out, AudioFormat format) {
    // An offset would bring the peaks on one side to the soft clipper's ceiling sooner than those
    // on the other, so it comes out before the level is set.
    clip.removeMean();
    Loudness::normalise(clip, targetLufs);
    clip.removeMean();   // rounding off the peaks of a lopsided wave (speech) leaves an offset
    AudioFile::write(clip, out, format);
    AudioBuffer written = AudioFile::read(out);
    if (format == AudioFormat::OggVorbis) {
        // Positive when the encoded clip came out too quiet. An error of 0.5 dB gives a gain of
        // 10^(0.5 / 20), about 1.06, and one of -0.5 dB about 0.94.
        const double error = targetLufs - Loudness::integrated(written);
        // Vorbis keeps the lowest frequencies only roughly, so it may add an offset of its own;
        // the one measured on its output is taken out of the clip before encoding again.
        const bool offset = written.largestMean() >= kMaxMean / 2;
        // There is one correction and no loop, so the second encoding is not measured for loudness
        // again. An offset already counts at half the limit, which leaves some room before the
        // final check would fail the bake.
        if (std::fabs(error) > 0.2 || offset) {
            if (std::fabs(error) > 0.2) clip.scale(float(std::pow(10.0, error / 20.0)));
            // The means were taken over the decoded frames, so they are applied only if the
            // decoded clip is as long as the one they are taken out of.
            if (offset && written.frames() == clip.frames()) clip.removeOffsets(written.channelMeans());
            AudioFile::write(clip, out, format);
            written = AudioFile::read(out);
        }
    }
    // Both formats reach this check, and after a second encoding it measures that newer file. The
    // file is removed before the throw so that no clip over the limit stays at `out`.
    const double mean = written.largestMean();
    if (mean >= kMaxMean) {
        std::filesystem::remove(out);
        throw std::runtime_error(out.string() + ": its mean is " + std::to_string(mean) +
                                 " of full scale after baking (at most " + std::to_string(kMaxMean) +
                                 "); an offset is left in the clip");
    }
}

}  // namespace

// The folders the baker owns: plan() refuses them among the assets, and removeStale() deletes
// unplanned files only in them. An output folder that is not listed here gets neither treatment,
// so a new job folder, including one for another language, needs its entry.
const std::vector<std::string>& Baker::bakedFolders() {
    static const std::vector<std::string> folders = {"Sfx", "Voice Lines", "Voice Lines es", "Music", "Ambience",
                                                     "Pictures"};
    return folders;
}

// A thread count of 0 or less means one is chosen from the usable cores.
Baker::Baker(BakeOptions options) : options_(std::move(options)) {
    if (options_.threads <= 0) options_.threads = UsableCores();
}

// Fills in all of a job except its cost and its bake function. For folder "Sfx", name "click" and
// extension ".wav" the output is Sfx/click.wav under the output folder, and the stamp is
// Sfx/click.stamp under the stamps folder. `recipeText` must hold everything the result depends
// on, because a change that is not in it leaves the old output counted as up to date.
BakeJob Baker::makeJob(const std::string& folder, const std::string& name, const std::string& extension,
                       const std::filesystem::path& source, const std::string& recipeText) {
    // A slash would move the output into a subfolder, which removeStale() does not look into.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        throw std::runtime_error(source.string() + ": asset name '" + name + "' may not contain a slash");
    BakeJob job;
    job.folder = folder;
    job.name = name;
    job.source = source;
    job.output = options_.out / folder / (name + extension);
    job.stampFile = options_.stamps / folder / (name + ".stamp");
    job.stamp = Stamp::of(folder, recipeText);
    return job;
}

// Plans one job per recipe in `recipeFolder`, writing to `folder`. The extension also picks the
// encoder: ".ogg" gives Vorbis and anything else 16-bit WAV.
void Baker::planSounds(const std::string& recipeFolder, const std::string& folder, const std::string& extension,
                       std::vector<BakeJob>& jobs) {
    const RecipeBook book = RecipeBook::load(recipesDir(options_) / recipeFolder);
    auto shared = std::make_shared<Shared>(Shared{SpeakerBook::load(recipesDir(options_) / "voices.json"),
                                                  CategoryTable::load(recipesDir(options_) / "categories.json")});
    for (const auto& entry : book.entries()) {
        std::set<std::string> used;
        collectSpeakers(entry.resolved, used);
        std::string text = entry.resolved.dump();
        const std::string category = entry.resolved.value("category", std::string());
        // The target level belongs in the stamp because it lives in categories.json and not in the
        // recipe: moving a category from -20 to -18 re-bakes its sounds. A category that is not in
        // the table is written as 0.0 here without being looked up.
        text += "\ncategory " + category + " " + std::to_string(shared->categories.all().count(category)
                                                                    ? shared->categories.targetLufs(category) : 0.0);
        for (const auto& s : used) text += "\nspeaker " + s + " " + shared->speakers.fingerprint(s);
        BakeJob job = makeJob(folder, entry.name, extension, entry.file, text);
        const bool ogg = extension == ".ogg";
        // Ogg clips count three times their duration, so 2 seconds cost 6 as Ogg and 2 as WAV. A
        // recipe without a duration counts as 1 second.
        job.cost = entry.resolved.value("duration", 1.0) * (ogg ? 3.0 : 1.0);
        // Name and recipe are copied into the lambda, since `entry` refers into `book`, which is
        // gone by the time the job runs.
        job.bake = [shared, name = entry.name, recipe = entry.resolved, ogg](const std::filesystem::path& out) {
            const SoundRecipe r = SoundRecipe::fromJson(name, recipe);
            writeNormalised(SoundRenderer::render(r, shared->speakers), shared->categories.targetLufs(r.category), out,
                            ogg ? AudioFormat::OggVorbis : AudioFormat::Wav16);
        };
        jobs.push_back(std::move(job));
    }
}

// Plans one WAV per line of the manifest, then the translated lines. Without a manifest there are
// no voice lines in any language, and that is not an error.
void Baker::planVoiceLines(std::vector<BakeJob>& jobs) {
    const auto manifest = options_.assets / "voice-lines.json";
    if (!std::filesystem::exists(manifest)) return;
    std::ifstream in(manifest);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message does not name the file, so its path is put in front.
        throw std::runtime_error(manifest.string() + ": " + e.what());
    }
    auto shared = std::make_shared<Shared>(Shared{SpeakerBook::load(recipesDir(options_) / "voices.json"),
                                                  CategoryTable::load(recipesDir(options_) / "categories.json")});
    const double target = shared->categories.targetLufs("voice");
    for (auto it = doc.at("lines").begin(); it != doc.at("lines").end(); ++it) {
        const std::string name = it.key();
        if (!it.value().contains("speaker") || !it.value().contains("text"))
            throw std::runtime_error(manifest.string() + ": voice line '" + name + "' needs a speaker and a text");
        const std::string speaker = it.value().at("speaker").get<std::string>();
        const std::string text = it.value().at("text").get<std::string>();
        shared->speakers.get(speaker);  // an unknown speaker fails the plan with a clear message
        BakeJob job = makeJob("Voice Lines", name, ".wav", manifest,
                              speaker + "\n" + text + "\n" + shared->speakers.fingerprint(speaker) + "\n" +
                                  std::to_string(target));
        job.cost = 0.2;
        job.bake = [shared, speaker, text, target](const std::filesystem::path& out) {
            writeNormalised(SpeechRenderer::speak(text, shared->speakers.get(speaker)), target, out, AudioFormat::Wav16);
        };
        jobs.push_back(std::move(job));
    }
    // Comes after the loop above, which has checked that each line has a speaker and a text; the
    // translated plan reads both without testing for them.
    planTranslatedVoiceLines(doc.at("lines"), shared->speakers, target, jobs);
}

// Each language with a catalogue (assets/Languages/<code>.po) and a voice book for it
// (recipes/voices.<code>.json) gets its own folder, "Voice Lines <code>": every line the catalogue
// translates, spoken by espeak-ng's voice for the language with the speaker's own processing.
// Lines it does not translate are left to the English clip, which the game falls back to.
void Baker::planTranslatedVoiceLines(const nlohmann::json& lines,
                                     const SpeakerBook& speakers, double target,
                                     std::vector<BakeJob>& jobs) {
    const auto folder = options_.assets / "Languages";
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".po") continue;
        // The file name is the language code: es.po looks for voices.es.json and fills "Voice
        // Lines es". A language without a voice book is passed over.
        const std::string code = file.path().stem().string();
        const auto voicesFile = recipesDir(options_) / ("voices." + code + ".json");
        if (!std::filesystem::exists(voicesFile)) continue;
        std::ifstream poIn(file.path(), std::ios::binary), voicesIn(voicesFile);
        const std::string poText((std::istreambuf_iterator<char>(poIn)), std::istreambuf_iterator<char>());
        std::map<std::string, std::string> translated;
        // Keeps only finished translations without a context. emplace() does not overwrite, so the
        // first entry wins if an id appears twice.
        for (const auto& e : engine::PoReader::Parse(poText, file.path().string()))
            if (!e.fuzzy && !e.translation.empty() && e.context.empty()) translated.emplace(e.id, e.translation);
        nlohmann::json voices;
        try {
            voices = nlohmann::json::parse(voicesIn);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(voicesFile.string() + ": " + e.what());
        }
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            const std::string speakerName = it.value().at("speaker").get<std::string>();
            // Lines are matched by their exact English text, not by name, so rewording a line in
            // the manifest drops its translated clip until the catalogue carries the new wording.
            auto found = translated.find(it.value().at("text").get<std::string>());
            if (found == translated.end()) continue;
            // A copy, because the changes below are for this language only and must not reach the
            // English speaker.
            Speaker speaker = speakers.get(speakerName);
            // A speaker missing from the language's voice book gets an empty object and so the
            // defaults below: the language code as the voice, and the speaker's own rate, pitch
            // and range. The tape value is the exception, as it goes back to 1.0 and does not
            // follow the speaker.
            const nlohmann::json own = voices.value(speakerName, nlohmann::json::object());
            speaker.engine = SpeechEngine::Espeak;
            speaker.voice = own.value("voice", code);
            speaker.rate = own.value("rate", speaker.rate);
            speaker.pitch = own.value("pitch", speaker.pitch);
            speaker.range = own.value("range", speaker.range);
            speaker.tape = own.value("tape", 1.0);
            const std::string text = found->second;
            // The language's own settings join the speaker's fingerprint in the stamp, so an edit
            // in either voice book re-bakes the line. The language code gets in through the folder
            // name.
            BakeJob job = makeJob("Voice Lines " + code, it.key(), ".wav", file.path(),
                                  speakerName + "\n" + text + "\n" + speakers.fingerprint(speakerName) + "\n" +
                                      own.dump() + "\n" + std::to_string(target));
            job.cost = 0.2;
            // The adjusted speaker is captured by value, so this job does not need the shared
            // books.
            job.bake = [speaker, text, target](const std::filesystem::path& out) {
                writeNormalised(SpeechRenderer::speak(text, speaker), target, out, AudioFormat::Wav16);
            };
            jobs.push_back(std::move(job));
        }
    }
}

// Plans one Ogg file per song. A recipe without a category is levelled as "music", and the target
// is part of the stamp as it is for sounds.
void Baker::planMusic(std::vector<BakeJob>& jobs) {
    const RecipeBook book = RecipeBook::load(recipesDir(options_) / "music");
    auto categories = std::make_shared<CategoryTable>(CategoryTable::load(recipesDir(options_) / "categories.json"));
    for (const auto& entry : book.entries()) {
        const std::string category = entry.resolved.value("category", std::string("music"));
        BakeJob job = makeJob("Music", entry.name, ".ogg", entry.file,
                              entry.resolved.dump() + "\n" + std::to_string(categories->targetLufs(category)));
        job.cost = 200.0;
        job.bake = [categories, name = entry.name, recipe = entry.resolved,
                    category](const std::filesystem::path& out) {
            const SongRecipe song = SongRecipe::fromJson(name, recipe);
            writeNormalised(MusicRenderer::render(song), categories->targetLufs(category), out, AudioFormat::OggVorbis);
        };
        jobs.push_back(std::move(job));
    }
}

// Plans one PNG per picture recipe. The resolved recipe alone makes up the stamp text, since no
// table or speaker plays a part.
void Baker::planPictures(std::vector<BakeJob>& jobs) {
    const RecipeBook book = RecipeBook::load(recipesDir(options_) / "pictures");
    for (const auto& entry : book.entries()) {
        BakeJob job = makeJob("Pictures", entry.name, ".png", entry.file, entry.resolved.dump());
        job.cost = 0.5;
        job.bake = [name = entry.name, recipe = entry.resolved](const std::filesystem::path& out) {
            const PictureRecipe picture = PictureRecipe::fromJson(name, recipe);
            int width = 0, height = 0;
            const auto rgba = PictureRenderer::render(picture, width, height);
            PngFile::write(out, width, height, rgba);
        };
        jobs.push_back(std::move(job));
    }
}

// Builds the complete list of jobs, including those already up to date, which run() filters out
// later. It throws on the first bad input. A baked folder among the assets is refused because its
// files would share an output folder with baked ones, where removeStale() deletes whatever has no
// job.
std::vector<BakeJob> Baker::plan() {
    for (const auto& folder : bakedFolders())
        if (std::filesystem::exists(options_.assets / folder))
            throw std::runtime_error((options_.assets / folder).string() +
                                     ": this folder is made by the baker; put recipes under assets/recipes instead");
    std::vector<BakeJob> jobs;
    planSounds("sfx", "Sfx", ".wav", jobs);
    planSounds("ambience", "Ambience", ".ogg", jobs);
    planVoiceLines(jobs);
    planMusic(jobs);
    planPictures(jobs);
    return jobs;
}

// Deletes files in the baked folders that no job produces and returns how many. `all` must be the
// full plan: given only the jobs still to be done, it would delete each clip that is up to date.
int Baker::removeStale(const std::vector<BakeJob>& all) {
    std::set<std::filesystem::path> wanted;
    for (const auto& job : all) wanted.insert(job.output);
    int removed = 0;
    for (const auto& folder : bakedFolders()) {
        const auto dir = options_.out / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        // Paths are gathered first and deleted afterwards, so the directory does not change while
        // it is being walked.
        std::vector<std::filesystem::path> doomed;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file() && !wanted.count(e.path())) doomed.push_back(e.path());
        for (const auto& p : doomed) {
            std::filesystem::remove(p);
            std::filesystem::remove(options_.stamps / folder / (p.stem().string() + ".stamp"));
            ++removed;
        }
    }
    return removed;
}

BakeReport Baker::run() {
    const auto started = std::chrono::steady_clock::now();
    BakeReport report;
    // Recipes are input for the baker alone and stay out of the output tree.
    std::set<std::string> skip = {"recipes"};
    const auto copied = DataCopier::mirror(options_.assets, options_.out, options_.stamps / "copied-data.list", skip);
    report.copied = copied.copied;
    report.removed = copied.removed;

    std::vector<BakeJob> all;
    try {
        all = plan();
    } catch (const std::exception& e) {
        // Returning here also protects the earlier results: going on with an empty plan would make
        // removeStale() delete every file in the baked folders. The data files have already been
        // mirrored by then.
        report.errors.push_back(e.what());
        return report;
    }
    report.planned = int(all.size());
    std::vector<BakeJob> todo;
    for (auto& job : all) {
        // A job is skipped only if its output is still there as well as its stamp matching, so
        // deleting a clip by hand is enough to have it baked again.
        if (!options_.force && std::filesystem::exists(job.output) && Stamp::read(job.stampFile) == job.stamp) {
            ++report.upToDate;
            continue;
        }
        // Copied and not moved, because removeStale() still needs the output path of each job in
        // `all`.
        todo.push_back(job);
    }
    report.errors = JobRunner::run(todo, options_.threads, options_.verbose);
    // Counts on one error per failed job: 10 jobs with 2 errors make 8 baked.
    report.baked = int(todo.size() - report.errors.size());
    // Adds to the count the mirror left. Failed jobs are still in `all`, so the sweep does not
    // take away an output they had from an earlier run.
    report.removed += removeStale(all);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace bake
