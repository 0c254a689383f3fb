#include "content/LevelCheck.h"

#include <map>
#include <set>
#include <vector>

#include "content/Hats.h"
#include "content/Level.h"
#include "content/Unlock.h"
#include "core/Lane.h"
#include "core/WizardingHat.h"
#include "engine/render/Color.h"
#include "engine/resources/ResourceData.h"

namespace earshot {
namespace {

using NameSet = std::set<std::string, std::less<>>;

struct Catalogues {
    NameSet unlocks;
    std::set<int> hats;
    bool haveUnlocks = false;   // without the folders, names cannot be checked (and are not)
    bool haveHats = false;
    // Names the waves and the talk use: enemy templates (the "templates/enemies" data asset), and
    // the baked clips of "Voice Lines", "Music" and "Ambience". Empty sets are not checked.
    NameSet enemies, voiceLines, music, ambience;
};

NameSet AudioNames(const engine::Resources& content, std::string_view folder) {
    NameSet names;
    for (const auto& entry : content.List(folder, engine::AssetKind::Audio)) names.insert(entry.name);
    return names;
}

NameSet EnemyNames(const engine::Resources& content) {
    NameSet names;
    auto entry = content.Find("templates", "enemies", engine::AssetKind::Data);
    if (!entry) return names;
    try {
        auto doc = engine::json::Parse(content.ReadText(*entry), entry->Label());
        for (const auto& e : doc.at("enemies")) names.insert(e.at("name").get<std::string>());
    } catch (const std::exception&) {
        // A broken templates file is the game scene's business; its names simply are not known here.
    }
    return names;
}

Catalogues ReadCatalogues(const engine::Resources& content) {
    Catalogues c;
    auto unlockEntries = content.List("Unlocks", engine::AssetKind::Data);
    auto hatEntries = content.List("Wizarding Hats", engine::AssetKind::Data);
    c.haveUnlocks = !unlockEntries.empty();
    c.haveHats = !hatEntries.empty();
    for (const auto& entry : unlockEntries) {
        try {
            c.unlocks.insert(content.ReadData<Unlock>(entry).Name);
        } catch (const std::exception&) {
            // A broken unlock is the unlock check's business; its name simply is not known here.
        }
    }
    for (const auto& entry : hatEntries) {
        try {
            c.hats.insert(content.ReadData<WizardingHat>(entry).Id);
        } catch (const std::exception&) {
        }
    }
    c.enemies = EnemyNames(content);
    c.voiceLines = AudioNames(content, "Voice Lines");
    c.music = AudioNames(content, "Music");
    c.ambience = AudioNames(content, "Ambience");
    return c;
}

std::vector<std::string> CheckRecord(const nlohmann::json& doc, const Level& level, const Catalogues& cat) {
    std::vector<std::string> problems;
    auto waves = doc.find("EnemySpawnData");
    if (waves == doc.end() || !waves->is_array() || waves->empty())
        problems.push_back("key \"EnemySpawnData\": no spawn instructions (the level would never end)");
    if (IsEndless(level))
        problems.push_back("key \"Index\": " + std::to_string(Level::ENDLESS_INDEX) + " is the endless challenge's index");
    bool knownEnvironment = false;
    for (auto env : Level::Environments) knownEnvironment = knownEnvironment || env == level.Environment;
    if (!knownEnvironment)
        problems.push_back("key \"Environment\": \"" + level.Environment + "\" is no environment scene");
    if (!engine::ParseHtmlColor(level.FogColor))
        problems.push_back("key \"FogColor\": \"" + level.FogColor + "\" is no HTML colour");
    if (cat.haveUnlocks && !level.Unlock.empty() && !cat.unlocks.count(level.Unlock))
        problems.push_back("key \"Unlock\": no unlock is named \"" + level.Unlock + "\"");
    for (std::size_t i = 0; i < level.HatUnlocks.size(); ++i) {
        if (cat.haveHats && !cat.hats.count(level.HatUnlocks[i]))
            problems.push_back("key \"HatUnlocks[" + std::to_string(i) + "]\": no hat has the Id " +
                               std::to_string(level.HatUnlocks[i]));
    }
    auto needName = [&problems](const NameSet& known, const std::string& key, const std::string& name,
                                const char* what) {
        if (!known.empty() && !name.empty() && !known.count(name))
            problems.push_back("key \"" + key + "\": no " + what + " is named \"" + name + "\"");
    };
    needName(cat.music, "Music", level.Music, "music track");
    if (level.Ambience.empty()) needName(cat.ambience, "Environment", level.Environment, "ambience");
    else needName(cat.ambience, "Ambience", level.Ambience, "ambience");
    for (std::size_t i = 0; i < level.IntroVoiceLines.size(); ++i)
        needName(cat.voiceLines, "IntroVoiceLines[" + std::to_string(i) + "]", level.IntroVoiceLines[i], "voice line");
    for (std::size_t i = 0; i < level.OutroVoiceLines.size(); ++i)
        needName(cat.voiceLines, "OutroVoiceLines[" + std::to_string(i) + "]", level.OutroVoiceLines[i], "voice line");
    if (waves != doc.end() && waves->is_array()) {
        for (std::size_t w = 0; w < level.EnemySpawnData.size(); ++w) {
            const auto& wave = level.EnemySpawnData[w];
            const std::string at = "EnemySpawnData[" + std::to_string(w) + "].";
            for (std::size_t e = 0; e < wave.EnemiesToSpawn.size(); ++e)
                needName(cat.enemies, at + "EnemiesToSpawn[" + std::to_string(e) + "]", wave.EnemiesToSpawn[e], "enemy");
            needName(cat.voiceLines, at + "StartVoiceLine", wave.StartVoiceLine, "voice line");
            needName(cat.voiceLines, at + "EndVoiceLine", wave.EndVoiceLine, "voice line");
            needName(cat.voiceLines, at + "RetryVoiceLine", wave.RetryVoiceLine, "voice line");
            const auto& lanes = wave.Lanes;
            for (std::size_t l = 0; l < lanes.size(); ++l) {
                if (!LaneFromName(lanes[l]))
                    problems.push_back("key \"EnemySpawnData[" + std::to_string(w) + "].Lanes[" + std::to_string(l) +
                                       "]\": \"" + lanes[l] + "\" is no lane (Left, Middle or Right)");
            }
        }
    }
    return problems;
}

} // namespace

LevelCheckReport CheckLevels(const engine::Resources& levels, std::string_view folder, const engine::Resources& content) {
    LevelCheckReport report;
    const Catalogues cat = ReadCatalogues(content);
    std::map<int, std::string> firstFileOfIndex;
    if (!cat.haveUnlocks || !cat.haveHats)
        report.text += "note: " + content.Root().string() +
                       " has no unlocks or hats, so unlock names and hat Ids are not checked\n";
    std::string unchecked;
    for (auto [set, what] : {std::pair{&cat.enemies, "enemy"}, {&cat.voiceLines, "voice-line"}, {&cat.music, "music"},
                             {&cat.ambience, "ambience"}}) {
        if (set->empty()) unchecked += std::string(unchecked.empty() ? "" : ", ") + what;
    }
    if (!unchecked.empty())
        report.text += "note: " + content.Root().string() + " has no " + unchecked + " names, so those are not checked\n";
    for (const auto& entry : levels.List(folder, engine::AssetKind::Text)) {
        ++report.files;
        std::vector<std::string> problems;
        try {
            std::string text = levels.ReadText(entry);
            nlohmann::json doc = engine::json::Parse(text, entry.Label());
            Level level;
            engine::json::Fill(doc, level, entry.Label());
            auto [it, inserted] = firstFileOfIndex.emplace(level.Index, entry.path.filename().string());
            if (!inserted)
                problems.push_back("key \"Index\": " + std::to_string(level.Index) + " is already used by " + it->second +
                                   " (this file would be left out)");
            auto more = CheckRecord(doc, level, cat);
            problems.insert(problems.end(), more.begin(), more.end());
        } catch (const engine::json::MapError& e) {
            problems.push_back(e.Key().empty() ? e.Problem() : "key \"" + e.Key() + "\": " + e.Problem());
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
        std::string label = entry.Label() + (entry.name.rfind('_', 0) == 0 ? " (draft)" : "");
        if (problems.empty()) {
            report.text += label + ": ok\n";
        } else {
            ++report.filesWithProblems;
            for (const auto& p : problems) report.text += label + ": " + p + "\n";
        }
    }
    if (report.files == 0) {
        report.text += (levels.Root() / std::string(folder)).string() + ": no level files found\n";
        report.filesWithProblems = 1;   // an empty story is certainly a mistake
    }
    report.text += std::to_string(report.files) + (report.files == 1 ? " level file, " : " level files, ") +
                   std::to_string(report.filesWithProblems) + " with problems\n";
    return report;
}

int RunLevelsCheck(int argc, const char* const* argv, std::string& out) {
    const engine::Resources& content = engine::Resources::Global();
    LevelCheckReport report = argc > 0 ? CheckLevels(engine::Resources(argv[0]), "", content)
                                       : CheckLevels(content, "Levels", content);
    out = report.text;
    return report.Ok() ? 0 : 1;
}

} // namespace earshot
