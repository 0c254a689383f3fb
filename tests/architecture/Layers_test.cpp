// The folders of src/ stand in layers, and a file includes only headers of its own folder or of
// the folders beneath it. A lower layer that must tell a higher one something raises an event or
// calls an interface it owns; it never includes the higher layer's headers. This test reads every
// include line under src/ and names each one that points the wrong way.
#include <gtest/gtest.h>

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

// Where a folder stands: its layer, and inside a layer its rank. A folder may include a folder of
// a lower layer, or of its own layer with a lower rank (so the gameplay's enemies may use the
// player's spells and score, never the reverse), and nothing else outside itself.
struct Place {
    int layer;
    int rank;
    const char* layerName;
};

const std::map<std::string, Place>& Layout() {
    static const std::map<std::string, Place> layout = {
        {"engine", {0, 0, "engine"}},
        {"core", {1, 0, "vocabulary"}},
        {"audio", {2, 0, "services"}},
        {"content", {2, 0, "services"}},
        {"input", {2, 0, "services"}},
        {"player", {3, 0, "gameplay"}},
        {"enemies", {3, 1, "gameplay"}},
        {"ui/field", {4, 0, "presentation"}},
        {"ui/menus", {4, 0, "presentation"}},
        {"ui/game", {4, 1, "presentation"}},
        {"game", {5, 0, "top"}},
        {"scenes", {5, 1, "top"}},
        {"app", {6, 0, "executable"}},
    };
    return layout;
}

// The folder of a path relative to src/: the engine is one folder, ui/ is split by its subfolders.
std::string FolderOf(const std::string& relative) {
    const auto slash = relative.find('/');
    if (slash == std::string::npos) return {};
    const std::string first = relative.substr(0, slash);
    if (first != "ui") return first;
    const auto second = relative.find('/', slash + 1);
    return second == std::string::npos ? first : relative.substr(0, second);
}

bool Allowed(const Place& from, const Place& to) {
    return to.layer < from.layer || (to.layer == from.layer && to.rank < from.rank);
}

// The quoted path of an include line ("#include \"a/b.h\"", spaces allowed around the '#'), or "".
std::string IncludedPath(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    const size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || line[open] != '"') return {};
    const size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string{} : line.substr(open + 1, close - open - 1);
}

// One line per fault: "src/<file>:<line>: ..." naming the include and the two layers.
std::vector<std::string> WrongIncludes(const fs::path& src) {
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string fromFolder = FolderOf(file);
        const auto from = Layout().find(fromFolder);
        if (from == Layout().end()) {
            faults.push_back("src/" + file + ": the folder \"" + fromFolder +
                             "\" has no layer; add it to the layout in tests/architecture/Layers_test.cpp "
                             "and to a layer's library in src/CMakeLists.txt");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string target = IncludedPath(line);
            if (target.empty()) continue;
            const std::string toFolder = FolderOf(target);
            if (toFolder == fromFolder) continue;
            const auto to = Layout().find(toFolder);
            if (to == Layout().end()) continue;   // a header beside the file, or not the game's
            if (Allowed(from->second, to->second)) continue;
            faults.push_back("src/" + file + ":" + std::to_string(number) + ": #include \"" + target +
                             "\" reaches from " + fromFolder + " (" + from->second.layerName + ") to " + toFolder +
                             " (" + to->second.layerName +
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
    EXPECT_NE(faults[0].find("src/engine/audio/Mixer.cpp:1: #include \"core/MixerSnapshot.h\" reaches from engine "
                             "(engine) to core (vocabulary)"),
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

TEST(Layers, AFolderWithoutALayerIsNamed) {
    testing_support::TempDir tree;
    tree.Write("physics/Body.cpp", "#include \"core/Lane.h\"\n");
    const auto faults = WrongIncludes(tree.Path());
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find("src/physics/Body.cpp: the folder \"physics\" has no layer"), std::string::npos) << faults[0];
}

} // namespace
