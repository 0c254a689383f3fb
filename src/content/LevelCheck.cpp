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

namespace earshot {
namespace {

struct Catalogues {
    std::set<std::string, std::less<>> unlocks;
    std::set<int> hats;
    bool haveUnlocks = false;   // without the folders, names cannot be checked (and are not)
    bool haveHats = false;
};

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
    return c;
}

std::vector<std::string> CheckRecord(const nlohmann::json& doc, const Level& level, const Catalogues& cat) {
    std::vector<std::string> problems;
    auto waves = doc.find("EnemySpawnData");
    if (waves == doc.end() || !waves->is_array() || waves->empty())
        problems.push_back("key \"EnemySpawnData\": no spawn instructions (the level would never end)");
    if (level.Index == Level::ENDLESS_INDEX)
        problems.push_back("key \"Index\": 88888888 is the endless challenge's index");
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
    if (waves != doc.end() && waves->is_array()) {
        for (std::size_t w = 0; w < level.EnemySpawnData.size(); ++w) {
            const auto& lanes = level.EnemySpawnData[w].Lanes;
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
