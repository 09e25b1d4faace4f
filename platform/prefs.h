// The key-value preference store: typed integer, float and string values on SQLite. Absent keys
// read as 0, 0.0 or "". Writes are held in memory until `save()`, which commits them in one
// transaction, so a crash loses at most the unsaved writes and never corrupts the store.
// Game code uses the static `Prefs::` facade, which reaches the current world's store.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace orv {

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another running game holds the data folder.
class DataFolderInUse : public PreferencesError {
public:
    using PreferencesError::PreferencesError;
};

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class Preferences {
public:
    // An in-memory store (tests).
    Preferences();
    enum class Access {
        ReadWrite,  // created if absent
        ReadOnly,   // the file must exist; it is not changed, and it may be one this user cannot write
    };
    // A store in `file`. Throws PreferencesError naming the file and the reason (busy, damaged,
    // not a store of this game, written by a newer game, a folder that cannot be written) when it
    // is not a usable store;
    // the file is then left as it was. A store that cannot be read whole is refused, never read
    // as an empty one. A row no game writes (no key, an unknown type, a value of another type) is
    // logged and left out, and reads as absent; an integer wider than 32 bits is clamped.
    explicit Preferences(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    [[nodiscard]] int getInt(const std::string& key, int fallback = 0) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback = 0) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& fallback = "") const;
    [[nodiscard]] bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Commits every held write at once: only the keys this store changed are written, so another
    // program's writes to other keys are kept, and are read back from then on. Throws
    // PreferencesError with the reason when the store cannot be written; the writes stay held.
    void save();

    [[nodiscard]] bool hasUnsavedChanges() const { return !pending_.empty() || clearAll_; }
    // How many saves have committed writes: what was saved together, and what in steps.
    [[nodiscard]] long long commits() const { return commits_; }
    [[nodiscard]] std::vector<PrefEntry> entries() const;  // what a read would see, sorted by key
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    // The store's format, kept in its user_version: a store of a later format (a newer game) is
    // only read, never written. Stores of version 0 are this format from before it was marked.
    static constexpr long long kStoreVersion = 1;

    // The default location of the store in a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

private:
    [[nodiscard]] const PrefValue* lookup(const std::string& key) const;
    void open(Access access);
    // Whether the store's table is there already; throws for a database of another program.
    bool refuseUnlessOurs(Access access);
    bool inWalMode();
    void readAll();
    void writePending();
    [[noreturn]] void fail(const std::string& what, int code);
    void exec(const char* sql);
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefValue> committed_;
    std::map<std::string, std::optional<PrefValue>> pending_;  // nullopt: deleted
    bool clearAll_ = false;
    bool opened_ = false;
    bool busyAtLastSave_ = false;
    long long commits_ = 0;
    static constexpr int kSaveWaitMs = 100;
};

// Held by a game that plays on a data folder, so that a second one on the same folder is told
// so instead of both saving over each other. The lock is an flock on "preferences.lock" in the
// folder, released when the holder ends, even when it is killed. The bot takes it too;
// `orvanta prefs`, which only reads, does not.
class DataFolderLock {
public:
    // Throws DataFolderInUse when another game holds it, PreferencesError naming the folder and
    // the reason when it cannot be made.
    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

// The data folder: the command line's choice, else ORVANTA_DATA_DIR, else the XDG data home.
// Throws PreferencesError when there is none (no HOME and nothing else named).
[[nodiscard]] std::filesystem::path resolveDataDir(const std::string& fromCommandLine);

[[nodiscard]] const char* prefTypeName(const PrefValue& v);
[[nodiscard]] std::string prefValueText(const PrefValue& v);

class Prefs {
public:
    [[nodiscard]] static int getInt(const std::string& key, int fallback = 0);
    [[nodiscard]] static float getFloat(const std::string& key, float fallback = 0);
    [[nodiscard]] static std::string getString(const std::string& key, const std::string& fallback = "");
    [[nodiscard]] static bool hasKey(const std::string& key);
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static void deleteKey(const std::string& key);
    static void save();
};

}  // namespace orv
