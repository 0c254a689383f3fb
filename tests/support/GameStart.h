#pragma once
// Starts of the game's executable as a player's would be, headless, on one settings folder that
// carries from one start to the next: the settings it starts from, what it saved, and its trace.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "support/ShellRun.h"
#include "support/ShippedLevels.h"
#include "support/TempDir.h"

namespace testing_support {

class GameStart {
public:
    // Saved settings to start from (the settings file's entries).
    void Save(const nlohmann::json& entries) const {
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataDir() / "player.json")
            << nlohmann::json{{"format", "earshot settings"}, {"version", 1}, {"entries", entries}}.dump();
    }
    // Saved settings as this build writes them: its version noted, so the start does not take them
    // for an older build's settings and save them anew.
    void SaveAsThisBuild(nlohmann::json entries) const {
        entries["BuildVersion"] = engine::Application().Version();
        Save(entries);
    }
    // The entries the game saved (null when there is no readable file).
    nlohmann::json Saved() const {
        std::ifstream in(DataDir() / "player.json");
        if (!in) return nullptr;
        const auto file = nlohmann::json::parse(in, nullptr, false);
        return file.is_object() ? file.value("entries", nlohmann::json()) : nlohmann::json();
    }
    // One start with the baked assets, its output and trace read back.
    ShellRun Run(const std::string& args) const {
        const auto trace = dir.Path() / "trace.jsonl";
        return RunShellWithTrace("'" + std::string(EARSHOT_EXECUTABLE) + "' --headless --assets '" + BakedAssets().string() +
                                     "' --data-dir '" + DataDir().string() + "' --trace '" + trace.string() + "' " + args,
                                 trace);
    }
    std::filesystem::path DataDir() const { return dir.Path() / "data"; }

private:
    TempDir dir;
};

} // namespace testing_support
