#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

// A name that the game will ask for, the folder it must be in and who asks for it.
struct RequiredName {
    std::string folder;  // "Sfx", "Voice Lines", "Music", "Ambience", "Pictures"
    std::string name;
    std::string askedBy; // the list file, level file or source file that names it
};

// Collects every asset name the content and the code ask for, so that a check can prove the
// baked tree holds them all. Sources:
//  - assets/required-assets.json: {"Sfx": [...] or {"group": [...]}, "Music": [...], ...};
//  - every level file in assets/Levels (not those starting with "_"): Music, Ambience (or
//    Environment), IntroFace, IntroVoiceLines, OutroVoiceLines, Start/End/RetryVoiceLine of each wave;
//  - every other data file under assets/ (hats, unlocks, templates...): the values of keys that
//    name assets ("Sprite"; "loop", "spawnSfx", "goodHitSound", "castClip", "fireCast"... ; the
//    commentator's "goodPerformance" and "vulnerableCommentator" lists);
//  - the game's sources: literal names passed to PlaySfx, PlayMusic, PlayAmbience and
//    SayVoiceLine, literal "Folder/Name" paths, and spawnSfx/deathSfx assignments.
class RequiredAssets {
public:
    // Throws std::runtime_error naming the file when a list or level file is not valid JSON.
    static std::vector<RequiredName> collect(const std::filesystem::path& assets,
                                             const std::filesystem::path& sources);
    // Those not present in the baked tree (as .wav, .ogg or .png).
    static std::vector<RequiredName> missing(const std::vector<RequiredName>& required,
                                             const std::filesystem::path& tree);

private:
    static void fromList(const std::filesystem::path& file, std::vector<RequiredName>& out);
    static void fromLevels(const std::filesystem::path& folder, std::vector<RequiredName>& out);
    static void fromDataFiles(const std::filesystem::path& assets, std::vector<RequiredName>& out);
    static void fromSources(const std::filesystem::path& sources, std::vector<RequiredName>& out);
};

}  // namespace bake
