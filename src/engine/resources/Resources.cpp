/*
 * Turns folder and asset names into files under one root and reads them as text, JSON, pictures or
 * audio. List and Find check names with IsSafeName before they touch the disk. The Read functions
 * throw, while the text and picture loaders catch those errors, log them and give an empty result.
 * The pointers set by UseTexts steer both translation steps, so they must be set before loading
 * for translated text to come out. Clips go through one static cache shared by all Resources
 * objects.
 */
#include "engine/resources/Resources.h"

#include <map>

#include "engine/resources/PngDecoder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/json/JsonMapper.h"
#include "engine/text/TextSources.h"
#include "engine/text/Translator.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The order is the precedence: when two files share a name, the earlier extension wins in Find and
// sorts first in List.
std::vector<std::string_view> Extensions(AssetKind kind) {
    switch (kind) {
    case AssetKind::Text: return {".txt", ".json"};
    case AssetKind::Data: return {".json"};
    case AssetKind::Picture: return {".png"};
    case AssetKind::Audio: return {".wav", ".ogg", ".flac"};
    }
    return {};
}

// Position in the kind's list, or -1 for a foreign extension: for Text, ".json" gives 1. The match
// is case-sensitive, so ".PNG" gives -1.
int ExtensionRank(AssetKind kind, const std::string& ext) {
    auto exts = Extensions(kind);
    auto it = std::find(exts.begin(), exts.end(), ext);
    return it == exts.end() ? -1 : static_cast<int>(it - exts.begin());
}

std::unique_ptr<Resources>& GlobalSlot() {
    static std::unique_ptr<Resources> global;
    return global;
}

std::optional<fs::path> ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe.parent_path();
}

} // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

Resources& Resources::Global() {
    auto& slot = GlobalSlot();
    if (!slot) slot = std::make_unique<Resources>(ResolveRoot());
    return *slot;
}

// Replaces the whole object: references from an earlier Global() call dangle, and pointers given
// to UseTexts are not carried over.
void Resources::SetGlobalRoot(fs::path root) { GlobalSlot() = std::make_unique<Resources>(std::move(root)); }

fs::path Resources::ResolveRoot(const std::optional<fs::path>& assetsFlag) {
    std::error_code ec;
    if (assetsFlag && !assetsFlag->empty()) {
        if (!fs::is_directory(*assetsFlag, ec))
            Log::Warning("Resources: the assets folder " + assetsFlag->string() + " does not exist.");
        // Returned even when the folder is missing, so a mistyped flag shows up as missing assets
        // and not as a silent switch to another root.
        return *assetsFlag;
    }
    // Looked up beside the executable, never in a fixed system folder, so that a build run from its
    // tree does not pick up the assets of an installed copy.
    if (auto dir = ExecutableDir()) {
        fs::path installed = *dir / ".." / "share" / "earshot" / "assets";
        // Normalizing turns /opt/x/bin/../share/earshot/assets into /opt/x/share/earshot/assets,
        // which keeps the paths in log messages short.
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
    }
    return fs::path(EARSHOT_BUILD_ASSETS_DIR);
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Refuses the two dots anywhere, so "a..b" is turned down as well, while "Level 1.5" passes.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

// A folder is a single level below the root: "a/b" is refused for its separator. Callers treat
// nullopt as nothing found.
std::optional<fs::path> Resources::FolderPath(std::string_view folder) const {
    if (folder.empty()) return root_;
    if (!IsSafeName(folder)) {
        Log::Once(LogLevel::Error, "Resources: refused the folder name \"" + std::string(folder) +
                                       "\": folder names may not hold \"..\" or a path separator.");
        return std::nullopt;
    }
    return root_ / fs::path(std::string(folder));
}

std::vector<AssetEntry> Resources::List(std::string_view folder, AssetKind kind) const {
    std::vector<AssetEntry> out;
    auto dir = FolderPath(folder);
    if (!dir) return out;
    std::error_code ec;
    fs::directory_iterator it(*dir, ec), end;
    if (ec) return out;
    std::vector<std::pair<int, AssetEntry>> found;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const fs::path& p = it->path();
        int rank = ExtensionRank(kind, p.extension().string());
        if (rank < 0) continue;
        std::string stem = p.stem().string();
        if (stem.empty()) continue;
        found.push_back({rank, AssetEntry{stem, std::string(folder), p}});
    }
    // Directory order is unspecified, so sorting makes the result repeatable. With intro.json and
    // intro.txt in a Text listing, both stay, and intro.txt (rank 0) comes before intro.json (rank
    // 1).
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.name != b.second.name) return a.second.name < b.second.name;
        return a.first < b.first;
    });
    out.reserve(found.size());
    for (auto& [rank, entry] : found) out.push_back(std::move(entry));
    return out;
}

std::optional<AssetEntry> Resources::Find(std::string_view folder, std::string_view name, AssetKind kind) const {
    auto dir = FolderPath(folder);
    if (!dir) return std::nullopt;
    if (!IsSafeName(name)) {
        Log::Once(LogLevel::Error, "Resources: refused the asset name \"" + std::string(name) + "\" in \"" +
                                       std::string(folder) + "\": names may not hold \"..\" or a path separator.");
        return std::nullopt;
    }
    for (auto ext : Extensions(kind)) {
        // The extension is appended, not replaced, so a dot in the name survives: "Level 1.5"
        // becomes "Level 1.5.json".
        fs::path p = *dir / fs::path(std::string(name) + std::string(ext));
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return AssetEntry{std::string(name), std::string(folder), p};
    }
    return std::nullopt;
}

std::string Resources::ReadBytes(const AssetEntry& entry) const {
    std::ifstream in(entry.path, std::ios::binary);
    if (!in) throw ResourceError(entry.Label() + ": cannot be opened");
    std::ostringstream ss;
    // An empty file inserts no characters, which sets failbit on ss alone, so the result is an
    // empty string and no error.
    ss << in.rdbuf();
    if (in.bad()) throw ResourceError(entry.Label() + ": cannot be read");
    return std::move(ss).str();
}

std::string Resources::ReadText(const AssetEntry& entry) const {
    std::string text = ReadBytes(entry);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

// Formats text only. The folder is not checked here, so the path in the message must not be
// opened.
std::string Resources::MissingMessage(std::string_view folder, std::string_view name, std::string_view what) const {
    return "Resources: no " + std::string(what) + " named \"" + std::string(name) + "\" in " +
           (root_ / fs::path(std::string(folder))).string();
}

void Resources::UseTexts(const Translator* translator, const TextSources* sources) {
    translator_ = translator;
    textSources_ = sources;
}

nlohmann::json Resources::ReadTranslatedData(const AssetEntry& entry) const {
    nlohmann::json data = json::Parse(ReadText(entry), entry.Label());
    // Runs on the JSON before it is mapped, so records receive translated strings without knowing
    // about languages. Both pointers are needed; with either one null the data stays as written.
    if (translator_ && textSources_) textSources_->Translate(data, entry.folder, *translator_);
    return data;
}

std::string Resources::TranslateText(const AssetEntry& entry, std::string text) const {
    if (!translator_ || !textSources_ || !textSources_->IsLineFolder(entry.folder)) return text;
    return translator_->Lines(text);
}

std::optional<std::string> Resources::LoadText(std::string_view folder, std::string_view name) const {
    auto entry = Find(folder, name, AssetKind::Text);
    if (!entry) {
        Log::Once(LogLevel::Warning, MissingMessage(folder, name, "text"));
        return std::nullopt;
    }
    try {
        return TranslateText(*entry, ReadText(*entry));
    } catch (const std::exception& e) {
        Log::Once(LogLevel::Error, e.what());
        return std::nullopt;
    }
}

std::vector<TextAsset> Resources::LoadAllText(std::string_view folder) const {
    std::vector<TextAsset> out;
    for (auto& entry : List(folder, AssetKind::Text)) {
        try {
            // The text is made before the entry is moved, since both steps here still read it. A
            // file that throws is skipped and the rest still load.
            std::string text = TranslateText(entry, ReadText(entry));
            out.push_back({std::move(entry), std::move(text)});
        } catch (const std::exception& e) {
            Log::Once(LogLevel::Error, e.what());
        }
    }
    return out;
}

std::optional<Picture> Resources::LoadPicture(std::string_view folder, std::string_view name) const {
    auto entry = Find(folder, name, AssetKind::Picture);
    if (!entry) {
        Log::Once(LogLevel::Warning, MissingMessage(folder, name, "picture"));
        return std::nullopt;
    }
    // Reading and decoding have separate handlers because read errors already carry the file's
    // label, while decoder errors do not and get it added below.
    std::string bytes;
    try {
        bytes = ReadBytes(*entry);
    } catch (const std::exception& e) {
        Log::Once(LogLevel::Error, e.what());
        return std::nullopt;
    }
    try {
        return DecodePng(bytes);
    } catch (const std::exception& e) {
        Log::Once(LogLevel::Error, entry->Label() + ": " + e.what());
        return std::nullopt;
    }
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view folder, std::string_view name) const {
    auto entry = Find(folder, name, AssetKind::Audio);
    if (!entry) {
        Log::Once(LogLevel::Warning, MissingMessage(folder, name, "audio clip"));
        return nullptr;
    }
    return LoadCachedClip(entry->path);
}

std::shared_ptr<const AudioClip> Resources::LoadCachedClip(const std::filesystem::path& file) {
    static std::map<std::filesystem::path, std::weak_ptr<const AudioClip>> cache;
    // A new path inserts an empty weak pointer, whose lock fails and leads to a load. A null load
    // leaves the slot expired, so the next request tries again.
    auto& slot = cache[file];
    if (auto clip = slot.lock()) return clip;
    auto clip = AudioClip::Load(file);
    slot = clip;
    // Expired entries keep only their path, so they are swept once the map passes 1024 entries.
    // The clip just loaded survives because the local pointer still holds it; slot must not be
    // used after this.
    if (cache.size() > 1024) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    return clip;
}

std::vector<std::shared_ptr<const AudioClip>> Resources::LoadAllAudioClips(std::string_view folder) const {
    std::vector<std::shared_ptr<const AudioClip>> out;
    for (const auto& entry : List(folder, AssetKind::Audio)) {
        // Clips that fail to load are dropped, so the result can be shorter than the listing and
        // indexes need not match it.
        if (auto clip = LoadCachedClip(entry.path)) out.push_back(std::move(clip));
    }
    return out;
}

} // namespace engine
