/*
 * Gathers asset names from a list, the level files, other data files and source text, then tests
 * which have no file in a tree. The JSON readers hand values to addNames, which flattens nesting,
 * while the source scan pushes regex captures directly. Each reader appends to the same vector and
 * drops no duplicates, so a name asked for in two places gives two entries, each with its own
 * asker. Absent folders or an absent list add nothing, but broken JSON throws.
 */
#include "check/RequiredAssets.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace bake {

namespace {

// These are also the only top-level keys fromList looks up; a section under another name is
// ignored without an error.
const char* const kFolders[] = {"Sfx", "Voice Lines", "Music", "Ambience", "Pictures"};

nlohmann::json parseFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    try {
        // A file that cannot be opened reads as empty input, which fails to parse too, so it ends
        // in the same message.
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + " is not valid JSON: " + e.what());
    }
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Object keys are dropped, so {"group": ["A", "B"]} gives just A and B. Empty strings mean that no
// asset is wanted, and numbers, booleans and nulls are passed over.
void addNames(const nlohmann::json& v, const std::string& folder, const std::string& from,
              std::vector<RequiredName>& out) {
    if (v.is_string()) {
        if (!v.get<std::string>().empty()) out.push_back({folder, v.get<std::string>(), from});
    } else if (v.is_array() || v.is_object()) {
        for (const auto& item : v) addNames(item, folder, from, out);
    }
}

// Only the key is lowered, so tails must be written in lower case: "spawnSfx" ends with "sfx", but
// no key could ever match "Sfx". The cast keeps negative chars out of tolower, where they are
// undefined.
bool endsWith(const std::string& key, const std::string& tail) {
    if (key.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(key[key.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// Keys of data files (templates, hats, unlocks) whose text values name assets, and the folder
// they live in: "Sprite" a picture; "...Commentator" and "...Performance" voice lines;
// "...Sfx", "...Sound(s)", "...Clip(s)", "...Loop", "...Noises", "...Cast", "...Ticks",
// "footsteps" and the clip fields of the game's components sound effects.
const char* folderForKey(const std::string& key) {
    if (key == "Sprite") return "Pictures";
    if (endsWith(key, "commentator") || endsWith(key, "performance")) return "Voice Lines";
    static const char* const sfxTails[] = {"sfx", "sound", "sounds", "clip", "clips", "loop", "noises", "cast", "ticks",
                                           "footsteps"};
    for (const char* tail : sfxTails)
        if (endsWith(key, tail)) return "Sfx";
    // These are compared whole and with case, unlike the tails: "attack" matches but "attackSpeed"
    // does not.
    static const char* const sfxKeys[] = {"spellReady", "growl", "attack", "binded", "vulnerable", "damageTaken",
                                          "livesGained", "death", "laneSwitchLeft", "laneSwitchMiddle",
                                          "laneSwitchRight", "openSfx", "closeSfx"};
    for (const char* k : sfxKeys)
        if (key == k) return "Sfx";
    return nullptr;
}

void findNamedKeys(const nlohmann::json& j, const std::string& from, std::vector<RequiredName>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const char* folder = folderForKey(it.key());
            // Objects under a matching key are not flattened, since their other strings may not be
            // assets. In {"hitSound": {"clip": "Thud", "mode": "once"}} the recursion below picks
            // up "Thud" through its own key and leaves "once" alone.
            if (folder && it.value().is_string()) addNames(it.value(), folder, from, out);
            if (folder && it.value().is_array())
                for (const auto& item : it.value())
                    if (item.is_string()) addNames(item, folder, from, out);
            findNamedKeys(it.value(), from, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) findNamedKeys(v, from, out);
    }
}

}  // namespace

void RequiredAssets::fromList(const std::filesystem::path& file, std::vector<RequiredName>& out) {
    if (!std::filesystem::exists(file)) return;
    const auto doc = parseFile(file);
    for (const char* folder : kFolders)
        if (doc.contains(folder)) addNames(doc.at(folder), folder, file.filename().string(), out);
}

void RequiredAssets::fromLevels(const std::filesystem::path& folder, std::vector<RequiredName>& out) {
    if (!std::filesystem::is_directory(folder)) return;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        // Subfolders are not entered, and no extension is checked: any regular file here without a
        // leading "_" must parse as JSON.
        if (!e.is_regular_file() || e.path().filename().string().starts_with("_")) continue;
        const std::string from = "Levels/" + e.path().filename().string();
        const auto level = parseFile(e.path());
        // value() throws on anything but an object, without naming the file, so this is tested
        // first.
        if (!level.is_object()) throw std::runtime_error(e.path().string() + " does not hold a JSON object");
        addNames(level.value("Music", std::string()), "Music", from, out);
        const std::string ambience = level.value("Ambience", std::string());
        // An absent or empty Ambience falls back to Environment, and an absent Environment to
        // "Caves". A level with only "Environment": "Forest" therefore requires the ambience
        // "Forest".
        addNames(ambience.empty() ? level.value("Environment", std::string("Caves")) : ambience, "Ambience", from, out);
        // Leaving the field out still requires the default picture; an explicit empty string
        // requires none.
        addNames(level.value("IntroFace", std::string("Zadavozir Smiling")), "Pictures", from, out);
        if (level.contains("IntroVoiceLines")) addNames(level.at("IntroVoiceLines"), "Voice Lines", from, out);
        if (level.contains("OutroVoiceLines")) addNames(level.at("OutroVoiceLines"), "Voice Lines", from, out);
        if (level.contains("EnemySpawnData"))
            for (const auto& wave : level.at("EnemySpawnData")) {
                if (!wave.is_object()) continue;
                addNames(wave.value("StartVoiceLine", std::string()), "Voice Lines", from, out);
                addNames(wave.value("EndVoiceLine", std::string()), "Voice Lines", from, out);
                addNames(wave.value("RetryVoiceLine", std::string()), "Voice Lines", from, out);
            }
    }
}

void RequiredAssets::fromDataFiles(const std::filesystem::path& assets, std::vector<RequiredName>& out) {
    if (!std::filesystem::is_directory(assets)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(assets);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it.depth() == 0 && it->is_directory() && it->path().filename() == "recipes") {
            // Without this call, continue would skip only the folder's own entry and the iterator
            // would still descend into it. A folder of the same name deeper down is read as data.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Level files have their own fields, read above.
        if (std::filesystem::relative(it->path(), assets).begin()->string() == "Levels") continue;
        findNamedKeys(parseFile(it->path()), std::filesystem::relative(it->path(), assets).generic_string(), out);
    }
}

void RequiredAssets::fromSources(const std::filesystem::path& sources, std::vector<RequiredName>& out) {
    if (sources.empty() || !std::filesystem::is_directory(sources)) return;
    // The patterns run over raw text, so a call inside a comment counts, while a name built at run
    // time is not seen. The "re" delimiter is needed because each pattern contains )" itself,
    // which would end a plain raw string.
    static const std::regex call(R"re((PlaySfx|PlayMusic|PlayAmbience|SayVoiceLine)\s*\(\s*"([^"]+)")re");
    // The literal must be exactly a folder, one slash and a name: "Sfx/Door" matches,
    // "Sfx/Door/Open" does not.
    static const std::regex path(R"re("(Sfx|Voice Lines|Music|Ambience|Pictures)/([^"/]+)")re");
    static const std::regex field(R"re(\b(spawnSfx|deathSfx|SpawnSfx|DeathSfx)\s*=\s*"([^"]+)")re");
    for (const auto& e : std::filesystem::recursive_directory_iterator(sources)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // The regex iterators point into this string, so it has to stay a named variable that
        // outlives the loops.
        const std::string text = readText(e.path());
        const std::string from = std::filesystem::relative(e.path(), sources.parent_path()).string();
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
            const std::string fn = (*m)[1];
            const std::string folder = fn == "PlaySfx" ? "Sfx" : fn == "PlayMusic" ? "Music"
                                     : fn == "PlayAmbience" ? "Ambience" : "Voice Lines";
            out.push_back({folder, (*m)[2], from});
        }
        for (auto m = std::sregex_iterator(text.begin(), text.end(), path); m != std::sregex_iterator(); ++m)
            out.push_back({(*m)[1], (*m)[2], from});
        for (auto m = std::sregex_iterator(text.begin(), text.end(), field); m != std::sregex_iterator(); ++m)
            out.push_back({"Sfx", (*m)[2], from});
    }
}

std::vector<RequiredName> RequiredAssets::collect(const std::filesystem::path& assets,
                                                  const std::filesystem::path& sources) {
    std::vector<RequiredName> out;
    fromList(assets / "required-assets.json", out);
    fromLevels(assets / "Levels", out);
    fromDataFiles(assets, out);
    fromSources(sources, out);
    return out;
}

std::vector<RequiredName> RequiredAssets::missing(const std::vector<RequiredName>& required,
                                                  const std::filesystem::path& tree) {
    std::vector<RequiredName> absent;
    for (const auto& r : required) {
        bool found = false;
        // Any one extension is enough, whatever the folder. It is appended rather than replaced,
        // so a name with a dot, such as "Vol. 2", stays whole as "Vol. 2.ogg".
        for (const char* ext : {".wav", ".ogg", ".png"})
            found = found || std::filesystem::exists(tree / r.folder / (r.name + ext));
        if (!found) absent.push_back(r);
    }
    return absent;
}

}  // namespace bake
