#pragma once
// Resource folders: every asset the game ships, under one assets root, found by folder and name.
//
// An asset's name is its file name without the extension ("Levels/Level 04.json" is the text asset
// "Level 04" of the folder "Levels"). Folders list their assets in name order (byte order of the
// names). Folder and asset names are looked up, never used as paths: a name that is empty, holds
// "..", a '/' or '\' separator or a NUL, or is absolute, is refused with an error in the log, so
// content can never reach outside the root. The folder "" is the root itself.
//
// Kinds, by extension: text .txt and .json; data (JSON records) .json; pictures .png; audio .wav,
// .ogg and .flac.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/json/JsonFields.h"
#include "engine/log/Log.h"
#include "engine/draw/Picture.h"

namespace engine {

class AudioClip;
class TextSources;
class Translator;

enum class AssetKind { Text, Data, Picture, Audio };

struct AssetEntry {
    std::string name;            // "Level 04"
    std::string folder;          // "Levels"
    std::filesystem::path path;  // root/Levels/Level 04.json
    // How messages name the file: its path.
    std::string Label() const { return path.string(); }
};

struct TextAsset {
    AssetEntry entry;
    std::string text;
};

template <class T> struct DataAsset {
    AssetEntry entry;
    T value;
};

// A failed read of one asset file; the message names the file.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    // The process-wide resources, rooted at ResolveRoot() unless SetGlobalRoot was called.
    static Resources& Global();
    static void SetGlobalRoot(std::filesystem::path root);
    // The assets root: the --assets value when given, else the installed data folder beside the
    // executable (<prefix>/share/earshot/assets for <prefix>/bin/earshot), else the build tree's.
    static std::filesystem::path ResolveRoot(const std::optional<std::filesystem::path>& assetsFlag = {});
    // True for a name that may be looked up (see above).
    static bool IsSafeName(std::string_view name);

    const std::filesystem::path& Root() const { return root_; }

    // Texts in the player's language: from now on the texts of data assets (as the rules pick
    // them) and the lines of the rules' text folders come translated. Both are owned by the caller
    // and outlive this object's use of them; null for none (English as written).
    void UseTexts(const Translator* translator, const TextSources* sources);
    // A data asset's JSON with its texts translated (ReadData's first step). Throws as ReadData.
    nlohmann::json ReadTranslatedData(const AssetEntry& entry) const;

    // Every asset of the kind in the folder, in name order. A missing folder is empty (no message);
    // an unsafe folder name is logged and empty.
    std::vector<AssetEntry> List(std::string_view folder, AssetKind kind) const;
    // One asset by name, or nothing (an unsafe name is logged).
    std::optional<AssetEntry> Find(std::string_view folder, std::string_view name, AssetKind kind) const;

    // Reads the asset's bytes; text loses a leading UTF-8 byte order mark. Throws ResourceError.
    std::string ReadBytes(const AssetEntry& entry) const;
    std::string ReadText(const AssetEntry& entry) const;

    // Loaders for game code: a missing or unreadable asset is logged once and gives nothing.
    std::optional<std::string> LoadText(std::string_view folder, std::string_view name) const;
    std::vector<TextAsset> LoadAllText(std::string_view folder) const;
    std::optional<Picture> LoadPicture(std::string_view folder, std::string_view name) const;
    // Audio clips through the audio engine's loader (named after their asset). A missing or bad clip
    // gives null / is left out, with one warning.
    std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view folder, std::string_view name) const;
    // A clip file is decoded once while anyone holds it: asking again for the same file gives the
    // same clip, and once the last holder lets go its samples are freed. Main thread only.
    static std::shared_ptr<const AudioClip> LoadCachedClip(const std::filesystem::path& file);
    std::vector<std::shared_ptr<const AudioClip>> LoadAllAudioClips(std::string_view folder) const;

    // Reads one data asset into a record with the JSON mapper. Throws ResourceError or
    // json::MapError (which names the file and the key).
    // Defined in engine/resources/ResourceData.h, which a file that reads data includes: the JSON
    // library is heavy to compile and most files only name records.
    template <class T> T ReadData(const AssetEntry& entry) const;
    // Every data asset of the folder, in name order. A file that cannot be read or mapped is logged
    // (file, key, what was expected) and left out; the others still load.
    template <class T> std::vector<DataAsset<T>> LoadAllData(std::string_view folder) const {
        std::vector<DataAsset<T>> out;
        for (auto& entry : List(folder, AssetKind::Data)) {
            try {
                T value = ReadData<T>(entry);
                out.push_back({std::move(entry), std::move(value)});
            } catch (const std::exception& e) {
                Log::Error(std::string(e.what()) + " (this file is left out)");
            }
        }
        return out;
    }
    // One data asset by name; missing or broken gives nothing (logged once).
    template <class T> std::optional<T> LoadData(std::string_view folder, std::string_view name) const {
        auto entry = Find(folder, name, AssetKind::Data);
        if (!entry) {
            Log::Once(LogLevel::Warning, MissingMessage(folder, name, "data asset"));
            return std::nullopt;
        }
        try {
            return ReadData<T>(*entry);
        } catch (const std::exception& e) {
            Log::Once(LogLevel::Error, e.what());
            return std::nullopt;
        }
    }

private:
    std::string TranslateText(const AssetEntry& entry, std::string text) const;
    std::string MissingMessage(std::string_view folder, std::string_view name, std::string_view what) const;
    std::optional<std::filesystem::path> FolderPath(std::string_view folder) const;

    std::filesystem::path root_;
    const Translator* translator_ = nullptr;
    const TextSources* textSources_ = nullptr;
};

} // namespace engine
