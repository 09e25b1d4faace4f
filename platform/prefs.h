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

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class Preferences {
public:
    // An in-memory store (tests).
    Preferences();
    // A store in `file`, created if absent. Throws PreferencesError naming the file when it is not
    // a usable store; the file is then left as it was.
    explicit Preferences(const std::filesystem::path& file);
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
    // Commits every held write at once. Throws PreferencesError when the store cannot be written;
    // the writes stay held.
    void save();

    [[nodiscard]] bool hasUnsavedChanges() const { return !pending_.empty() || clearAll_; }
    [[nodiscard]] std::vector<PrefEntry> entries() const;  // what a read would see, sorted by key
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    // The default location of the store in a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

private:
    [[nodiscard]] const PrefValue* lookup(const std::string& key) const;
    void exec(const char* sql);
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefValue> committed_;
    std::map<std::string, std::optional<PrefValue>> pending_;  // nullopt: deleted
    bool clearAll_ = false;
};

// The data folder: the command line's choice, else ORVANTA_DATA_DIR, else the XDG data home.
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
