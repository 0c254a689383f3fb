#pragma once
// The persistent settings store: ints, floats and strings by key, one JSON file per player.
//
// Values live in memory; Set is visible to the next Get at once. Flush makes every value durable:
// the new text goes to a temporary file that is synced and then renamed over the old one, and the
// folder is synced too, so a crash or power cut at any moment leaves either the previous or the new
// complete file. The previous good file is kept beside it as "<name>.json.bak".
//
// Opening never fails: a missing file is an empty store; a damaged file (cut short, overwritten,
// not JSON) is moved aside as "<name>.json.damaged" (or .damaged-2, ...), the backup is tried, else
// the store starts empty, and one warning says what happened. A missing file beside a readable
// backup is the backup, with one warning too. Values restored from the backup are written as the
// main file at once.
//
// The game reaches its store through Instance(). Start-up calls Configure with the data folder
// (ResolveDataDir); until then the instance lives in memory only and a flush warns that nothing
// is saved. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/SettingsFile.h"

namespace engine {

class SettingsStore {
public:
    // A store kept in memory only (Flush keeps nothing and says so once).
    SettingsStore();
    // Opens the store kept in this file (loaded now; see above for missing and damaged files).
    explicit SettingsStore(std::filesystem::path file);

    // The process-wide store that Preferences uses.
    static SettingsStore& Instance();
    // Points the process-wide store at <dataDir>/<player>.json and loads it. Values set on the
    // previous instance and not flushed are dropped.
    static void Configure(const std::filesystem::path& dataDir, std::string_view player = "player");
    // Back to a process-wide store in memory only (tests, tools that must not write).
    static void ConfigureInMemory();
    // The data folder: the --data-dir value when given, else $XDG_DATA_HOME/earshot, else
    // ~/.local/share/earshot.
    static std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& dataDirFlag = {});

    // Absent keys, and keys holding another type, give the caller's default; a key holding another
    // type is warned about once (naming the file, the key and what it holds), and its value is kept
    // until it is set or deleted. GetFloat also reads an int entry (a hand-edited file may write 1
    // for 1.0).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Setting a key replaces its value whatever type it held.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values to the file durably. False (logged) when the file could not be written; the
    // values stay in memory and the next flush tries again.
    bool Flush();
    // Called after every store's file is written (and after a damaged file is set aside): where files
    // live in memory until they are handed on (the web build's browser storage), this hands them on.
    static void SetAfterWrite(void (*afterWrite)());

    const std::filesystem::path& File() const { return file_; }
    const SettingsMap& Entries() const { return entries_; }
    // Entries read from the file that hold no value of the store's types, kept as written.
    const KeptEntries& Kept() const { return kept_; }

private:
    void Load();
    void WriteRecovered();
    void Set(std::string_view key, SettingValue value);
    // What the key holds, when it is not of the type asked for ("the text \"7\""); empty when absent.
    std::string Held(std::string_view key) const;
    void WarnWrongType(std::string_view key, std::string_view wanted, std::string_view defaultText) const;

    std::filesystem::path file_;
    SettingsMap entries_;
    KeptEntries kept_;
    bool dirty_ = false;
    std::string lastSaveError_;   // the cause of the last failed save, already logged
};

} // namespace engine
