// Content loaded by resource path ("Levels/Level_3", "Scriptable/DebugSettings") from JSON files
// under the assets folder. A missing or malformed file, or a field of the wrong kind, gives one
// ContentError whose message names the file and the field; nothing crashes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orv {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    [[nodiscard]] bool exists(const std::string& path) const;
    // The parsed file; cached, since content does not change while the game runs.
    [[nodiscard]] const nlohmann::json& loadJson(const std::string& path);
    [[nodiscard]] std::filesystem::path fileFor(const std::string& path) const;
    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    // A folder whose files replace the root's files of the same name (empty: none).
    void setOverlay(std::filesystem::path overlay) { overlay_ = std::move(overlay); }
    [[nodiscard]] const std::filesystem::path& overlay() const { return overlay_; }
    // Content held in memory in place of the file at `path` (a level being edited): read instead
    // of the files from now on, and counted as existing.
    void put(const std::string& path, nlohmann::json content);
    // Resource paths (without extension) of the JSON files under a folder, sorted.
    [[nodiscard]] std::vector<std::string> list(const std::string& folder) const;

    static Resources& current();
    // The assets folder: ORVANTA_ASSETS_DIR if set, else the first of builtInRoots() that exists.
    static std::filesystem::path defaultRoot();
    // Where a binary of the game finds its content, found from the binary's own place so that no
    // folder of the build machine is written into it: the installed game's (share/orvanta/assets,
    // placed relative to the binary by the install settings), then a build tree's (build/app/orvanta
    // reads build/assets, the build folder's link to the sources' content).
    static std::vector<std::filesystem::path> builtInRoots();
    // The overlay of the default root, as the command line chose it (none until it does).
    static std::filesystem::path defaultOverlay();
    static void setDefaultOverlay(std::filesystem::path overlay);

private:
    std::filesystem::path root_;
    std::filesystem::path overlay_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> cache_;
    std::set<std::string> held_;  // the paths given by put()
};

// The values a numeric field may take, both ends included. A record gives each of its fields one,
// so that a value outside it is refused with the file and the field instead of reaching the game.
struct IntRange {
    long long min;
    long long max;
};
struct FloatRange {
    double min;
    double max;
};

// Reads fields of one JSON object with errors that say where: "Levels/Level_3.json: fields[1].rows:
// expected an array of strings".
class ContentReader {
public:
    ContentReader(const nlohmann::json& node, std::string file, std::string where = "")
        : node_(node), file_(std::move(file)), where_(std::move(where)) {}

    [[nodiscard]] bool has(const std::string& key) const { return node_.is_object() && node_.contains(key); }
    [[nodiscard]] int getInt(const std::string& key) const;
    [[nodiscard]] int getInt(const std::string& key, int fallback) const;
    [[nodiscard]] float getFloat(const std::string& key) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback) const;
    // The same, refused with "outside min to max" when the value is out of its range.
    [[nodiscard]] int getInt(const std::string& key, int fallback, IntRange range) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback, FloatRange range) const;
    [[nodiscard]] int getInt(const std::string& key, IntRange range) const;
    [[nodiscard]] float getFloat(const std::string& key, FloatRange range) const;
    [[nodiscard]] bool getBool(const std::string& key, bool fallback) const;
    [[nodiscard]] std::string getString(const std::string& key) const;
    [[nodiscard]] std::string getString(const std::string& key, const std::string& fallback) const;
    [[nodiscard]] ContentReader object(const std::string& key) const;
    [[nodiscard]] std::vector<ContentReader> array(const std::string& key) const;  // of objects
    [[nodiscard]] std::vector<std::string> strings(const std::string& key) const;
    [[nodiscard]] std::vector<int> ints(const std::string& key) const;
    [[nodiscard]] const nlohmann::json& raw() const { return node_; }
    [[nodiscard]] std::string fieldPath(const std::string& key) const;
    [[noreturn]] void fail(const std::string& key, const std::string& what) const;
    [[nodiscard]] const std::string& file() const { return file_; }

private:
    [[nodiscard]] const nlohmann::json& require(const std::string& key) const;
    [[nodiscard]] int intValue(const nlohmann::json& v, const std::string& key) const;
    int inRange(const std::string& key, int v, IntRange range) const;
    float inRange(const std::string& key, float v, FloatRange range) const;
    const nlohmann::json& node_;
    std::string file_;
    std::string where_;
};

}  // namespace orv
