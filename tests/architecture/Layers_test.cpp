// The folders of src/ stand in layers, and a file includes only headers of its own folder or of
// the folders beneath it. A lower layer that must tell a higher one something raises an event or
// calls an interface it owns; it never includes the higher layer's headers. This test reads every
// include line under src/, in every form ("a/b.h", <a/b.h>, "../a/b.h"), and names each one that
// points the wrong way. Where each folder stands is tests/architecture/layers.json.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Where a folder stands: its layer, and inside a layer its rung. A folder may include a folder of
// a lower layer, or of its own layer on a lower rung (so the gameplay's enemies may use the
// player's spells and score, never the reverse), and nothing else outside itself.
struct Place {
    int layer;
    int rung;
    std::string layerName;
};

using Layout = std::map<std::string, Place>;

Layout LayoutFrom(const nlohmann::json& ladder) {
    Layout layout;
    int layer = 0;
    for (const auto& l : ladder.at("layers")) {
        int rung = 0;
        for (const auto& folders : l.at("rungs")) {
            for (const auto& folder : folders) layout[folder.get<std::string>()] = {layer, rung, l.at("name")};
            ++rung;
        }
        ++layer;
    }
    return layout;
}

const Layout& GameLayout() {
    static const Layout layout = [] {
        const fs::path file = fs::path(EARSHOT_SOURCE_DIR) / "tests/architecture/layers.json";
        std::ifstream in(file);
        EXPECT_TRUE(in.good()) << file << " cannot be read: it lists where each folder of src/ stands";
        return LayoutFrom(nlohmann::json::parse(in));
    }();
    return layout;
}

// The folder of a path relative to src/: the longest folder of the layout that holds it, or "".
std::string FolderOf(const Layout& layout, const std::string& relative) {
    std::string best;
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string prefix = relative.substr(0, slash);
        if (layout.count(prefix)) best = prefix;
    }
    return best;
}

bool Allowed(const Place& from, const Place& to) {
    return to.layer < from.layer || (to.layer == from.layer && to.rung < from.rung);
}

struct Include {
    std::string path;
    bool quoted;   // "a/b.h" (looked for beside the file first) rather than <a/b.h>
};

// The path of an include line in either form (spaces allowed around the '#'), if it is one.
std::optional<Include> IncludeOf(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
    const size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || (line[open] != '"' && line[open] != '<')) return std::nullopt;
    const char closing = line[open] == '"' ? '"' : '>';
    const size_t close = line.find(closing, open + 1);
    if (close == std::string::npos) return std::nullopt;
    return Include{line.substr(open + 1, close - open - 1), closing == '"'};
}

// What an include names, as a path relative to src/, the way the compiler looks for it: a quoted
// path is looked for beside the including file first, and one that climbs ("../game/App.h") is
// taken from there whether or not it exists; anything else is under src/. "" when it leaves src/.
std::string Resolved(const fs::path& src, const fs::path& fileDir, const Include& inc) {
    const bool climbs = inc.path.rfind("../", 0) == 0 || inc.path.rfind("./", 0) == 0;
    if (inc.quoted && (climbs || fs::exists(src / fileDir / inc.path))) {
        const std::string r = (fileDir / inc.path).lexically_normal().generic_string();
        return r.rfind("..", 0) == 0 ? std::string{} : r;
    }
    return fs::path(inc.path).lexically_normal().generic_string();
}

// One line per fault: "src/<file>:<line>: ..." naming the include and the two layers.
std::vector<std::string> WrongIncludes(const fs::path& src, const Layout& layout = GameLayout()) {
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string file = relative.generic_string();
        const std::string fromFolder = FolderOf(layout, file);
        if (fromFolder.empty()) {
            faults.push_back("src/" + file + ": the folder \"" + relative.parent_path().generic_string() +
                             "\" has no layer; add it to tests/architecture/layers.json "
                             "(and, outside src/engine, to a layer's library in src/CMakeLists.txt)");
            continue;
        }
        const Place& from = layout.at(fromFolder);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const auto inc = IncludeOf(line);
            if (!inc) continue;
            const std::string target = Resolved(src, relative.parent_path(), *inc);
            const std::string toFolder = FolderOf(layout, target);
            if (toFolder.empty() || toFolder == fromFolder) continue;   // not the game's, or its own
            const Place& to = layout.at(toFolder);
            if (Allowed(from, to)) continue;
            const std::string written = inc->quoted ? "\"" + inc->path + "\"" : "<" + inc->path + ">";
            faults.push_back("src/" + file + ":" + std::to_string(number) + ": #include " + written +
                             " reaches from " + fromFolder + " (" + from.layerName + ") to " + toFolder + " (" +
                             to.layerName +
                             "), which is not below it; hand the collaborator in when the scene is built, "
                             "or raise an event or call an interface that " + fromFolder + " owns");
        }
    }
    std::sort(faults.begin(), faults.end());
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(Layers, EveryIncludeUnderSrcPointsDownward) {
    const fs::path src = fs::path(EARSHOT_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const auto faults = WrongIncludes(src);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(Layers, AWrongDirectionIncludeIsNamedWithItsFileAndLine) {
    testing_support::TempDir tree;
    tree.Write("core/Lane.h", "#pragma once\n#include \"engine/math/Vec3.h\"\n");
    tree.Write("player/Spell.cpp", "#include \"player/Spell.h\"\n#include \"core/Lane.h\"\n#include <vector>\n");
    // Upward: a gameplay file reading the registry of the top layer.
    tree.Write("player/Score.cpp", "// the score\n#include \"content/Level.h\"\n#include \"game/App.h\"\n");
    // Sideways the wrong way inside a layer: the player beneath the enemies.
    tree.Write("player/Autoaim.cpp", "#include \"enemies/EnemyManager.h\"\n");
    tree.Write("enemies/Enemy.cpp", "#include \"player/Spell.h\"\n");
    // The platform layer knows nothing of the game.
    tree.Write("engine/audio/Mixer.cpp", "  #  include \"core/MixerSnapshot.h\"\n");

    const auto faults = WrongIncludes(tree.Path());
    ASSERT_EQ(faults.size(), 3u) << Joined(faults);
    EXPECT_NE(faults[0].find("src/engine/audio/Mixer.cpp:1: #include \"core/MixerSnapshot.h\" reaches from "
                             "engine/audio (engine) to core (vocabulary)"),
              std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("src/player/Autoaim.cpp:1: #include \"enemies/EnemyManager.h\" reaches from player "
                             "(gameplay) to enemies (gameplay)"),
              std::string::npos)
        << faults[1];
    EXPECT_NE(faults[2].find("src/player/Score.cpp:3: #include \"game/App.h\" reaches from player (gameplay) to "
                             "game (top)"),
              std::string::npos)
        << faults[2];
}

// Every way of writing an include is read: the compiler follows each of them.
TEST(Layers, EveryFormOfAnIncludeIsRead) {
    struct Case {
        const char* file;
        const char* line;
        const char* fault;   // the start of the fault named, or nullptr when the include is fine
    };
    const Case cases[] = {
        {"player/A.cpp", "#include \"game/App.h\"", "src/player/A.cpp:1: #include \"game/App.h\" reaches from player"},
        {"player/B.cpp", "#include <game/App.h>", "src/player/B.cpp:1: #include <game/App.h> reaches from player"},
        {"player/C.cpp", "  #  include   <game/App.h>", "src/player/C.cpp:1: #include <game/App.h> reaches from"},
        {"player/D.cpp", "#include \"../game/App.h\"", "src/player/D.cpp:1: #include \"../game/App.h\" reaches from "
                                                        "player (gameplay) to game (top)"},
        {"ui/field/E.cpp", "#include \"../../game/App.h\"", "src/ui/field/E.cpp:1: #include \"../../game/App.h\" "
                                                            "reaches from ui/field (presentation) to game (top)"},
        {"player/F.cpp", "#include \"./../enemies/Enemy.h\"", "src/player/F.cpp:1: #include \"./../enemies/Enemy.h\" "
                                                              "reaches from player (gameplay) to enemies"},
        // Inside the engine, rung by rung.
        {"engine/time/K.cpp", "#include \"engine/scene/World.h\"", "src/engine/time/K.cpp:1: #include "
                                                                    "\"engine/scene/World.h\" reaches from engine/time "
                                                                    "(engine) to engine/scene (engine)"},
        {"engine/scene/L.cpp", "#include \"../ui/Label.h\"", "src/engine/scene/L.cpp:1: #include \"../ui/Label.h\" "
                                                              "reaches from engine/scene (engine) to engine/ui"},
        {"engine/ui/M.cpp", "#include \"../scene/World.h\"", nullptr},
        // A header beside the file, a standard header, a climb to a lower layer: all fine.
        {"player/G.cpp", "#include \"Spell.h\"", nullptr},
        {"player/H.cpp", "#include <vector>", nullptr},
        {"player/I.cpp", "#include \"../core/Lane.h\"", nullptr},
        {"player/J.cpp", "#include <engine/math/Vec3.h>", nullptr},
    };
    for (const auto& c : cases) {
        testing_support::TempDir tree;
        tree.Write("player/Spell.h", "#pragma once\n");
        tree.Write(c.file, std::string(c.line) + "\n");
        const auto faults = WrongIncludes(tree.Path());
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << c.line << "\n" << Joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.line << "\n" << Joined(faults);
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
    }
}

TEST(Layers, AFolderWithoutALayerIsNamed) {
    testing_support::TempDir tree;
    tree.Write("physics/Body.cpp", "#include \"core/Lane.h\"\n");
    const auto faults = WrongIncludes(tree.Path());
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find("src/physics/Body.cpp: the folder \"physics\" has no layer"), std::string::npos) << faults[0];

    testing_support::TempDir engine;
    engine.Write("engine/physics/Body.cpp", "#include \"engine/math/Vec3.h\"\n");
    const auto inEngine = WrongIncludes(engine.Path());
    ASSERT_EQ(inEngine.size(), 1u) << Joined(inEngine);
    EXPECT_NE(inEngine[0].find("src/engine/physics/Body.cpp: the folder \"engine/physics\" has no layer"),
              std::string::npos)
        << inEngine[0];
}

} // namespace
