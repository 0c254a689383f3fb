/*
 * Judges one level against the limits, the enemy roster, the clips and the pictures, and repairs
 * what can be repaired. Review writes replacements straight into the record and returns findings;
 * LeavesOut then tells the caller whether one of them rules the level out. It needs the JSON
 * document as well as the record, because missing keys, unknown keys and misspelt lanes can no
 * longer be seen once the record is filled. What the constructor learns about the content is
 * reused for each level reviewed.
 */
#include "content/LevelReviewer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/Level.h"
#include "content/LevelLimits.h"
#include "core/Lane.h"
#include "engine/audio/AudioFileReader.h"
#include "engine/resources/ResourceData.h"

namespace earshot {
namespace {

using Effect = LevelFinding::Effect;

// Where an instruction that names no lane, or a text that is none, sends its enemies.
constexpr Lane FALLBACK_LANE = Lane::Middle;

// Takes the names from the record's own JsonFields table, so a field added there is known here
// without a second list.
template <class Record> std::set<std::string, std::less<>> KeysOf() {
    std::set<std::string, std::less<>> keys;
    std::apply([&keys](const auto&... field) { (keys.insert(field.name), ...); }, Record::JsonFields());
    return keys;
}

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Both ends belong to the range, and a value inside it leaves no finding. WaitTime 150 becomes 120
// and is told as "150 is outside 0 to 120; 120 is used".
template <class T>
void Clamp(std::vector<LevelFinding>& findings, const std::string& key, T& value, T low, T high) {
    if (value >= low && value <= high) return;
    const T kept = std::clamp(value, low, high);
    findings.push_back({key,
                        Number(static_cast<double>(value)) + " is outside " + Number(static_cast<double>(low)) +
                            " to " + Number(static_cast<double>(high)) + "; " + Number(static_cast<double>(kept)) +
                            " is used",
                        Effect::Clamped});
    value = kept;
}

// Looks at one level of keys only and passes over anything but an object. `at` is the prefix that
// places the keys, such as "EnemySpawnData[2].".
void UnknownKeys(std::vector<LevelFinding>& findings, const nlohmann::json& object, const std::string& at,
                 const std::set<std::string, std::less<>>& known) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        if (!known.count(key))
            findings.push_back({at + key, "the game reads no such key (letter case matters); it is ignored",
                                Effect::Ignored});
    }
}

// The first `count` characters of UTF-8 text, never cutting one in two.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. For "aéb" with
        // count 2, the two bytes of "é" count once, and the cut comes where "b" starts, at byte 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == count) return text.substr(0, i);
    }
    return text;
}

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

bool LeavesOut(const std::vector<LevelFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const LevelFinding& f) { return f.effect == Effect::LeftOut; });
}

LevelReviewer::LevelReviewer(const engine::Resources& content) : LevelReviewer(content, EnemyRoster::Read(content)) {}

LevelReviewer::LevelReviewer(const engine::Resources& content, EnemyRoster roster)
    : content(content), roster(std::move(roster)), packs(PackIndex::Load(content)) {
    // With no clips at all, Review skips the sound test, which would otherwise reject each level
    // whose enemies are not packed.
    checkSounds = !content.List("Sfx", engine::AssetKind::Audio).empty();
    for (const auto& entry : content.List("Pictures", engine::AssetKind::Picture)) pictures.insert(entry.name);
}

std::string LevelReviewer::ClipProblem(const std::string& clip) const {
    auto entry = content.Find("Sfx", clip, engine::AssetKind::Audio);
    if (!entry) return "\"" + clip + "\" is not in the \"Sfx\" folder";
    std::string error;
    auto reader = engine::AudioFileReader::Open(entry->path, error);
    if (!reader) return entry->Label() + " " + error;
    if (reader->Frames() <= 0) return entry->Label() + " holds no sound";
    return "";
}

// Keeps its answer per kind, an empty one included, so a kind sent by many waves has its clips
// opened once. Empty means no trouble was found.
const std::string& LevelReviewer::SoundProblem(const std::string& kind) const {
    if (auto it = soundProblems.find(kind); it != soundProblems.end()) return it->second;
    // The kind is heard while any one of its clips plays; the first clip's trouble is the one told.
    std::string problem;
    // Their sounds were checked when they were packed; a level that sends the kind waits for them.
    if (!packs.ForEnemies({kind}).empty()) return soundProblems.emplace(kind, std::move(problem)).first->second;
    const auto clips = roster.HeardBy(kind);
    if (clips.empty()) problem = "the enemy \"" + kind + "\" names no loop in templates/enemies, so nobody could hear it";
    for (const auto& clip : clips) {
        std::string trouble = ClipProblem(clip);
        // One working clip is enough: if the first is missing and the second opens, the earlier
        // complaint is cleared and the rest are not tried.
        if (trouble.empty()) {
            problem.clear();
            break;
        }
        if (problem.empty()) problem = "the enemy \"" + kind + "\" would be silent: its sound " + trouble;
    }
    return soundProblems.emplace(kind, std::move(problem)).first->second;
}

// `level` must have been filled from `doc`, since entries of both are matched by position. It is
// changed in place even when a finding leaves it out.
std::vector<LevelFinding> LevelReviewer::Review(const nlohmann::json& doc, Level& level) const {
    static const auto levelKeys = KeysOf<Level>();
    static const auto waveKeys = KeysOf<EnemySpawnData>();
    std::vector<LevelFinding> findings;
    UnknownKeys(findings, doc, "", levelKeys);

    // Asked of the document, because a record without the key holds 0, just like one that gives 0.
    if (!doc.contains("Index"))
        findings.push_back({"Index", "missing: every level needs its place in the story", Effect::LeftOut});
    else if (IsEndless(level))
        findings.push_back({"Index", std::to_string(Level::ENDLESS_INDEX) + " is the endless challenge's index",
                            Effect::LeftOut});

    if (CharacterCount(level.Name) > LevelLimits::MAX_NAME_CHARACTERS) {
        findings.push_back({"Name",
                            std::to_string(CharacterCount(level.Name)) + " characters is longer than " +
                                std::to_string(LevelLimits::MAX_NAME_CHARACTERS) + "; it is cut there",
                            Effect::Clamped});
        level.Name = FirstCharacters(level.Name, LevelLimits::MAX_NAME_CHARACTERS);
    }
    Clamp(findings, "PlayerLives", level.PlayerLives, LevelLimits::MIN_LIVES, LevelLimits::MAX_LIVES);
    Clamp(findings, "FogDistance", level.FogDistance, LevelLimits::MIN_FOG_DISTANCE, LevelLimits::MAX_FOG_DISTANCE);
    Clamp(findings, "BadPerformanceThreshold", level.BadPerformanceThreshold,
          LevelLimits::MIN_PERFORMANCE_THRESHOLD, LevelLimits::MAX_PERFORMANCE_THRESHOLD);

    const std::string defaultFace = Level{}.IntroFace;
    // The default face is accepted without a look-up. Another must pass IsSafeName and, when
    // pictures are known, be in the folder or in a pack; with no pictures listed only the name
    // itself is tested.
    if (level.IntroFace != defaultFace &&
        (!engine::Resources::IsSafeName(level.IntroFace) || (!pictures.empty() && !pictures.count(level.IntroFace) &&
                                                               packs.ForClip("Pictures", level.IntroFace).empty()))) {
        findings.push_back({"IntroFace",
                            "\"" + level.IntroFace + "\" is no picture of the \"Pictures\" folder; \"" + defaultFace +
                                "\" is shown",
                            Effect::Clamped});
        level.IntroFace = defaultFace;
    }

    auto waves = doc.find("EnemySpawnData");
    // Stops here, as the loop below indexes this array by the record's entries, and the record's
    // built-in entry has no partner in the file.
    if (waves == doc.end() || !waves->is_array() || waves->empty()) {
        findings.push_back({"EnemySpawnData", "no spawn instructions: the level would have nothing to beat",
                            Effect::LeftOut});
        return findings;
    }
    if (roster.GetState() == EnemyRoster::State::Broken) {
        findings.push_back({"EnemySpawnData", "no enemy can be spawned: " + roster.Problem(), Effect::LeftOut});
        return findings;
    }
    bool spawnsAny = false;
    for (std::size_t w = 0; w < level.EnemySpawnData.size(); ++w) {
        auto& wave = level.EnemySpawnData[w];
        const std::string at = "EnemySpawnData[" + std::to_string(w) + "].";
        UnknownKeys(findings, (*waves)[w], at, waveKeys);
        Clamp(findings, at + "WaitTime", wave.WaitTime, LevelLimits::MIN_WAIT_SECONDS, LevelLimits::MAX_WAIT_SECONDS);
        Clamp(findings, at + "SpawnDistance", wave.SpawnDistance, LevelLimits::MIN_SPAWN_DISTANCE,
              LevelLimits::MAX_SPAWN_DISTANCE);
        Clamp(findings, at + "DifficultyMultiplier", wave.DifficultyMultiplier, LevelLimits::MIN_DIFFICULTY,
              LevelLimits::MAX_DIFFICULTY);
        // An entry without enemies is allowed and its numbers are still held to their limits, but
        // it does not count towards spawnsAny.
        if (wave.EnemiesToSpawn.empty()) continue;
        spawnsAny = true;
        if (wave.Lanes.empty()) {
            findings.push_back({at + "Lanes", "no lane is named; its enemies come down the middle", Effect::Clamped});
            wave.Lanes = {FALLBACK_LANE};
        }
        // The record holds the middle lane for a text that names none; the file says which text it was.
        const auto named = (*waves)[w].find("Lanes");
        // Only reports: for ["Left", "Top"] it names Lanes[1] and leaves the record alone, which
        // already has the middle there.
        for (std::size_t l = 0; named != (*waves)[w].end() && l < named->size(); ++l) {
            const std::string text = (*named)[l].get<std::string>();
            if (!LaneFromName(text)) {
                findings.push_back({at + "Lanes[" + std::to_string(l) + "]",
                                    "\"" + text + "\" is no lane (Left, Middle or Right); the middle is used",
                                    Effect::Clamped});
            }
        }
        // Without a roster that was read there is nothing to compare the kinds with, so they pass
        // unchecked.
        if (roster.GetState() != EnemyRoster::State::Read) continue;
        for (std::size_t e = 0; e < wave.EnemiesToSpawn.size(); ++e) {
            const std::string& kind = wave.EnemiesToSpawn[e];
            const std::string key = at + "EnemiesToSpawn[" + std::to_string(e) + "]";
            // The sound is looked into only for a kind the roster knows. One finding from here
            // drops the whole level, even if its other waves could be played.
            if (!roster.Knows(kind)) findings.push_back({key, "no enemy is named \"" + kind + "\"", Effect::LeftOut});
            else if (checkSounds && !SoundProblem(kind).empty())
                findings.push_back({key, SoundProblem(kind), Effect::LeftOut});
        }
    }
    // Catches a list that has entries but no enemies in them; an empty list was already turned
    // away above.
    if (!spawnsAny)
        findings.push_back({"EnemySpawnData", "no instruction spawns an enemy: the level would have nothing to beat",
                            Effect::LeftOut});
    return findings;
}

} // namespace earshot
