#include "engine/storage/SettingsStore.h"

#include "engine/math/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

void (*g_afterWrite)() = nullptr;

std::string Errno() { return std::strerror(errno); }

// Closes its descriptor when the scope ends; a negative one, from a failed open, is left alone.
// Copying is deleted because two owners would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads a whole file. Nothing when it does not exist; throws nothing.
std::optional<std::string> ReadFile(const fs::path& path, std::string& error) {
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        // A missing file leaves the error empty, which is how Load tells an absent file from an
        // unreadable one.
        if (errno != ENOENT) error = Errno();
        return std::nullopt;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            // A signal can interrupt the call before any data arrives; that is no failure, so the
            // read is repeated.
            if (errno == EINTR) continue;
            error = Errno();
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

// One write may take only part of the data. If 4096 of 10000 bytes are accepted, the view shrinks
// to the other 5904 and the loop goes on.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Syncing a file does not cover its name. The folder is synced so that a rename in it also
// survives a power cut.
bool SyncFolder(const fs::path& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return d.fd >= 0 && ::fsync(d.fd) == 0;
}

// Writes `text` to `path` through a synced temporary file and a rename.
bool WriteFileDurably(const fs::path& path, std::string_view text, std::string& error) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The temporary file lies in the same folder because rename cannot cross file systems.
        // O_TRUNC clears what an interrupted save may have left there.
        Fd f(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        // The sync must come before the rename, or after a power cut the final name could point at
        // data that never reached the disk.
        if (f.fd < 0 || !WriteAll(f.fd, text) || ::fsync(f.fd) != 0) {
            error = "cannot write " + tmp.string() + ": " + Errno();
            ::unlink(tmp.c_str());
            return false;
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + Errno();
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// The first of name.damaged, name.damaged-2, ... that does not exist yet.
fs::path DamagedName(const fs::path& file) {
    for (int i = 1;; ++i) {
        fs::path p = file;
        p += i == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(i);
        // With an error code, a failed lookup does not throw; it counts as a free name and ends
        // the search.
        std::error_code ec;
        if (!fs::exists(p, ec)) return p;
    }
}

fs::path BackupName(const fs::path& file) {
    fs::path p = file;
    p += ".bak";
    return p;
}

// Created on first use as a memory-only store, so Instance works before Configure has run.
std::unique_ptr<SettingsStore>& InstanceSlot() {
    static std::unique_ptr<SettingsStore> instance = std::make_unique<SettingsStore>();
    return instance;
}

// A stored text as a warning quotes it: long ones cut short.
constexpr std::size_t QUOTED_CHARACTERS = 40;
std::string Quoted(std::string_view text) {
    if (text.size() <= QUOTED_CHARACTERS) return std::string(text);
    std::size_t cut = QUOTED_CHARACTERS;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;   // never inside a character
    return std::string(text.substr(0, cut)) + "...";
}

std::string Number(float value) {
    char buf[FloatText::kMaxChars];
    return std::string(buf, FloatText::Shortest(buf, value));
}

} // namespace

// An empty file_ is the mark of a memory-only store; Flush tests for it.
SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Load(); }

// The reference is valid only until Configure or ConfigureInMemory replaces the store, so fetch it
// again after either.
SettingsStore& SettingsStore::Instance() { return *InstanceSlot(); }

void SettingsStore::Configure(const fs::path& dataDir, std::string_view player) {
    // A player name is a file name, never a path.
    std::string name(player);
    // Replacing the separators keeps the file inside dataDir: "../x" becomes ".._x".
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    if (name.empty() || name == "." || name == "..") name = "player";
    // The new store is built and loaded before the old one is destroyed.
    InstanceSlot() = std::make_unique<SettingsStore>(dataDir / (name + ".json"));
}

void SettingsStore::ConfigureInMemory() { InstanceSlot() = std::make_unique<SettingsStore>(); }

fs::path SettingsStore::ResolveDataDir(const std::optional<fs::path>& dataDirFlag) {
    // An empty path counts as no flag given.
    if (dataDirFlag && !dataDirFlag->empty()) return *dataDirFlag;
    // Only absolute XDG paths count; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "earshot";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return fs::path(home) / ".local" / "share" / "earshot";
    // The last resort, when neither variable is usable, is a folder under the current directory.
    return fs::current_path() / "earshot-data";
}

void SettingsStore::Load() {
    entries_.clear();
    kept_.clear();
    dirty_ = false;
    std::string error;
    auto text = ReadFile(file_, error);
    if (!text) {
        if (!error.empty()) {
            Log::Warning("Settings: cannot read " + file_.string() + " (" + error + "); starting with empty settings.");
            return;
        }
        // No main file at all: a first start, unless a backup is there (the main file was lost).
        // An empty store here would soon be saved and its next save would replace the backup.
        fs::path backup = BackupName(file_);
        std::string backupError;
        auto backupText = ReadFile(backup, backupError);
        if (!backupText) return;
        SettingsParseResult bak = ParseSettingsFile(*backupText);
        if (!bak.Ok()) {
            Log::Warning("Settings: " + file_.string() + " is missing and its backup " + backup.string() +
                         " is damaged (" + bak.error + "), so the settings start empty.");
            return;
        }
        entries_ = std::move(bak.entries);
        kept_ = std::move(bak.kept);
        Log::Warning("Settings: " + file_.string() + " is missing; the settings were restored from the backup " +
                     backup.string() + ".");
        WriteRecovered();
        return;
    }
    SettingsParseResult main = ParseSettingsFile(*text);
    if (main.Ok()) {
        // Values of no supported type are kept as written; the game hears of one when it reads it.
        entries_ = std::move(main.entries);
        kept_ = std::move(main.kept);
        return;
    }

    // The file is damaged: keep it for the player (or a bug report) and fall back to the backup.
    fs::path aside = DamagedName(file_);
    std::string message = "Settings: " + file_.string() + " is damaged (" + main.error + ")";
    const bool movedAside = ::rename(file_.c_str(), aside.c_str()) == 0;
    if (movedAside) {
        message += "; it was kept as " + aside.string();
        if (g_afterWrite) g_afterWrite();
    } else {
        message += "; it could not be moved aside (" + Errno() + ")";
    }

    fs::path backup = BackupName(file_);
    std::string backupError;
    auto backupText = ReadFile(backup, backupError);
    SettingsParseResult bak = backupText ? ParseSettingsFile(*backupText) : SettingsParseResult{"absent", {}, {}};
    if (backupText && bak.Ok()) {
        entries_ = std::move(bak.entries);
        kept_ = std::move(bak.kept);
        message += "; the settings were restored from the backup " + backup.string() + ".";
    } else {
        message += backupText ? "; its backup is damaged too, so the settings start empty." : "; there is no backup, so the settings start empty.";
    }
    Log::Warning(message);
    // A damaged file still in place would be linked over the good backup by a save: none then.
    if (backupText && bak.Ok() && movedAside) WriteRecovered();
}

void SettingsStore::WriteRecovered() {
    // The restored values become the main file at once: a later start then finds them there, and
    // the backup (still the last good file, as no main file is there to link over it) stays as is.
    dirty_ = true;
    Flush();
}

std::string SettingsStore::Held(std::string_view key) const {
    if (auto it = kept_.find(key); it != kept_.end()) return "the value " + Quoted(it->second);
    auto it = entries_.find(key);
    if (it == entries_.end()) return "";
    if (const int* v = std::get_if<int>(&it->second)) return "the whole number " + std::to_string(*v);
    if (const float* v = std::get_if<float>(&it->second)) return "the number " + Number(*v);
    return "the text \"" + Quoted(std::get<std::string>(it->second)) + "\"";
}

void SettingsStore::WarnWrongType(std::string_view key, std::string_view wanted, std::string_view defaultText) const {
    const std::string held = Held(key);
    if (held.empty()) return;
    const std::string where = file_.empty() ? std::string("the settings in memory") : file_.string();
    // Once per key and value: a setting read every frame does not flood the log.
    Log::Once(LogLevel::Warning, "Settings: " + where + ": key \"" + std::string(key) + "\" holds " + held +
                                     ", which is not " + std::string(wanted) + "; " + std::string(defaultText) +
                                     " is used instead, and the stored value is kept until the game sets it.");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const int* v = std::get_if<int>(&it->second)) return *v;
    }
    WarnWrongType(key, "a whole number the game can use", std::to_string(defaultValue));
    return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const float* v = std::get_if<float>(&it->second)) return *v;
        if (const int* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    }
    WarnWrongType(key, "a number", Number(defaultValue));
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    WarnWrongType(key, "a text", "\"" + Quoted(defaultValue) + "\"");
    return std::string(defaultValue);
}

void SettingsStore::Set(std::string_view key, SettingValue value) {
    if (auto kept = kept_.find(key); kept != kept_.end()) kept_.erase(kept);
    auto it = entries_.find(key);
    if (it == entries_.end()) entries_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
// The variant takes no string_view, so the text is copied into a std::string first.
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end() || kept_.find(key) != kept_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto kept = kept_.find(key); kept != kept_.end()) {
        kept_.erase(kept);
        dirty_ = true;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    if (entries_.empty() && kept_.empty()) return;
    entries_.clear();
    kept_.clear();
    dirty_ = true;
}

bool SettingsStore::Flush() {
    if (file_.empty()) {
        Log::Once(LogLevel::Warning, "Settings: no data folder was configured, so settings are kept in memory only.");
        return true;
    }
    if (!dirty_) return true;
    std::error_code ec;
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    fs::create_directories(dir, ec);

    // Keep the current file as the backup first. A hard link and a rename replace the backup in one
    // step, so the folder always holds a complete main file and a complete (older) backup.
    fs::path backup = BackupName(file_);
    fs::path backupTmp = backup;
    backupTmp += ".tmp";
    ::unlink(backupTmp.c_str());
    if (::link(file_.c_str(), backupTmp.c_str()) == 0) {
        // When the backup already is the current file (a save after one that could not write the
        // new file), the rename does nothing and leaves the temporary link: it goes either way.
        ::rename(backupTmp.c_str(), backup.c_str());
        ::unlink(backupTmp.c_str());
    } else if (errno != ENOENT) {
        // No hard links on this file system: copy the file instead, durably.
        std::string readError, writeError;
        if (auto current = ReadFile(file_, readError); current && ParseSettingsFile(*current).Ok())
            WriteFileDurably(backup, *current, writeError);
    }

    std::string error;
    if (!WriteFileDurably(file_, WriteSettingsFile(entries_, kept_), error)) {
        // Every flush retries; the log hears of a cause once, until a save succeeds or the cause changes.
        if (error != lastSaveError_)
            Log::Error("Settings: the settings were not saved: " + error + ". They are kept and saved at the next chance.");
        lastSaveError_ = error;
        return false;
    }
    lastSaveError_.clear();
    if (!SyncFolder(dir)) {
        Log::Once(LogLevel::Warning, "Settings: cannot sync the folder " + dir.string() + " (" + Errno() + ").");
    }
    dirty_ = false;
    if (g_afterWrite) g_afterWrite();
    return true;
}

void SettingsStore::SetAfterWrite(void (*afterWrite)()) { g_afterWrite = afterWrite; }

} // namespace engine
