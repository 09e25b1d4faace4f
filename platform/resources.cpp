/*
 * Finds JSON content files, parses them once and hands out checked fields. A resource path is
 * looked up in the cache, then in the overlay, then under the root. ContentReader takes a parsed
 * node and carries the file name and the field path down into nested objects, so that a
 * ContentError says exactly which value is at fault.
 */
#include "platform/resources.h"

#include <fmt/format.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/world.h"

#ifndef ORVANTA_INSTALLED_ASSETS
// Relative to the folder of the executable, as builtInRoots() joins it.
#define ORVANTA_INSTALLED_ASSETS "../share/orvanta/assets"
#endif

namespace orv {
namespace fs = std::filesystem;
using nlohmann::json;

Resources::Resources(fs::path root) : root_(std::move(root)) {}

// The installed folder comes before the build tree's, and defaultRoot() takes the first that
// exists. With the program in /usr/bin the default setting gives /usr/share/orvanta/assets.
// Without a readable /proc the list is empty.
std::vector<fs::path> Resources::builtInRoots() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return {(exe.parent_path() / ORVANTA_INSTALLED_ASSETS).lexically_normal(),
            (exe.parent_path() / "../assets").lexically_normal()};
}

fs::path Resources::defaultRoot() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("ORVANTA_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    for (const fs::path& root : builtInRoots()) {
        if (!fs::is_directory(root, ec)) continue;
        // A build tree's link is followed, so that messages name the sources' folder.
        const fs::path real = fs::canonical(root, ec);
        return ec ? root : real;
    }
#ifdef ORVANTA_ASSETS_DIR
    return ORVANTA_ASSETS_DIR;  // a build for a platform without /proc names its folder itself
#else
    return "assets";
#endif
}

namespace {
// A static inside the function is made at the first call, so the setting can be used even while
// other globals are being initialised.
fs::path& overlaySetting() {
    static fs::path overlay;
    return overlay;
}
}  // namespace

fs::path Resources::defaultOverlay() { return overlaySetting(); }
void Resources::setDefaultOverlay(fs::path overlay) { overlaySetting() = std::move(overlay); }

// The overlay replaces single files: "a/b" comes from the overlay if a/b.json is a regular file
// there, else from the root. The root's path is returned unchecked, so callers find out themselves
// whether the file exists.
fs::path Resources::fileFor(const std::string& path) const {
    if (!overlay_.empty()) {
        std::error_code ec;
        fs::path over = overlay_ / (path + ".json");
        if (fs::is_regular_file(over, ec)) return over;
    }
    return root_ / (path + ".json");
}

// Content given to put() counts as existing without a file. A file is not parsed here, so
// loadJson() can still throw for it.
bool Resources::exists(const std::string& path) const {
    if (held_.contains(path)) return true;
    std::error_code ec;
    return fs::is_regular_file(fileFor(path), ec);
}

// Replaces what was cached under the path, which destroys the old value: references that
// loadJson() returned for it must no longer be used.
void Resources::put(const std::string& path, json content) {
    held_.insert(path);
    cache_[path] = std::make_unique<json>(std::move(content));
}

// Returns a reference into the cache. Each value is held by its own pointer, so loading other
// paths does not move it. A failed load stores nothing, and the next call reads the file again.
const json& Resources::loadJson(const std::string& path) {
    // Comes before the path check, so content from put() is found whatever its name.
    if (auto it = cache_.find(path); it != cache_.end()) return *it->second;
    // Resource paths are names inside the assets folder, never a way out of it.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/')
        throw ContentError(fmt::format("{}: not a resource path", path));
    fs::path file = fileFor(path);
    std::ifstream in(file);
    if (!in) throw ContentError(fmt::format("{}.json: missing (looked in {})", path, root_.string()));
    std::stringstream text;
    text << in.rdbuf();
    // Parsed outside the cache, so that an exception leaves no half-made entry behind. An empty
    // file ends up here as empty text and is reported as invalid JSON.
    auto parsed = std::make_unique<json>();
    try {
        *parsed = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw ContentError(fmt::format("{}.json: not valid JSON at byte {}: {}", path, e.byte, e.what()));
    } catch (const json::exception& e) {
        // A number too large for a double (1e400) is refused by the parser with its own kind of error.
        throw ContentError(fmt::format("{}.json: not valid JSON: {}", path, e.what()));
    }
    return *cache_.emplace(path, std::move(parsed)).first->second;
}

// Gives names that loadJson() accepts: 3.json in "levels" becomes "levels/3". Subfolders are not
// entered, and a missing folder gives an empty list.
std::vector<std::string> Resources::list(const std::string& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = root_ / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back((fs::path(folder) / e.path().stem()).generic_string());
    // Directory order is unspecified, so it is sorted, as text: "levels/10" stands before
    // "levels/2".
    std::sort(out.begin(), out.end());
    return out;
}

Resources& Resources::current() { return World::current().resources(); }

// ---- ContentReader ----

std::string ContentReader::fieldPath(const std::string& key) const {
    // Inside "levels[2]" the key "size" becomes "levels[2].size"; an empty key means the node
    // itself.
    if (where_.empty()) return key;
    if (key.empty()) return where_;
    return where_ + "." + key;
}

void ContentReader::fail(const std::string& key, const std::string& what) const {
    throw ContentError(fmt::format("{}: {}: {}", file_, fieldPath(key).empty() ? "(top)" : fieldPath(key), what));
}

// A key whose value is null counts as present; the caller's type check then refuses it.
const json& ContentReader::require(const std::string& key) const {
    if (!node_.is_object()) fail("", "expected an object");
    auto it = node_.find(key);
    if (it == node_.end()) fail(key, "missing");
    return *it;
}

// The key serves only the message, so array elements can pass "key[i]". A number written 3.0 is a
// float to the parser and is refused; 3000000000 is an integer but above 2147483647, so it fails
// the range check.
int ContentReader::intValue(const json& v, const std::string& key) const {
    if (!v.is_number_integer()) fail(key, "expected an integer");
    // Unsigned values above the signed range would wrap when read as signed.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)
                               : (v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX))
        fail(key, fmt::format("{} is out of range", v.dump()));
    return static_cast<int>(v.get<long long>());
}

int ContentReader::getInt(const std::string& key) const { return intValue(require(key), key); }
// The fallback stands in for an absent key only; a present value of the wrong type still throws.
int ContentReader::getInt(const std::string& key, int fallback) const { return has(key) ? getInt(key) : fallback; }

int ContentReader::inRange(const std::string& key, int v, IntRange range) const {
    if (v < range.min || v > range.max) fail(key, fmt::format("{} is outside {} to {}", v, range.min, range.max));
    return v;
}
float ContentReader::inRange(const std::string& key, float v, FloatRange range) const {
    // Written as a negation so that NaN, for which both comparisons are false, fails as well.
    if (!(v >= range.min && v <= range.max)) fail(key, fmt::format("{} is outside {} to {}", v, range.min, range.max));
    return v;
}

int ContentReader::getInt(const std::string& key, int fallback, IntRange range) const {
    // The fallback goes through the range check too, so it must lie inside the range.
    return inRange(key, getInt(key, fallback), range);
}
int ContentReader::getInt(const std::string& key, IntRange range) const { return inRange(key, getInt(key), range); }

float ContentReader::getFloat(const std::string& key) const {
    const json& v = require(key);
    if (!v.is_number()) fail(key, "expected a number");
    const double d = v.get<double>();
    // Checked as a double before narrowing: 1e39 is a finite double but too large for a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        fail(key, fmt::format("{} is out of range", v.dump()));
    return static_cast<float>(d);
}
float ContentReader::getFloat(const std::string& key, float fallback) const {
    return has(key) ? getFloat(key) : fallback;
}

float ContentReader::getFloat(const std::string& key, float fallback, FloatRange range) const {
    return inRange(key, getFloat(key, fallback), range);
}
float ContentReader::getFloat(const std::string& key, FloatRange range) const {
    return inRange(key, getFloat(key), range);
}

bool ContentReader::getBool(const std::string& key, bool fallback) const {
    if (!has(key)) return fallback;
    const json& v = node_.at(key);
    // Numbers and strings are not converted: 1 or "true" throws.
    if (!v.is_boolean()) fail(key, "expected true or false");
    return v.get<bool>();
}

std::string ContentReader::getString(const std::string& key) const {
    const json& v = require(key);
    if (!v.is_string()) fail(key, "expected a string");
    return v.get<std::string>();
}
std::string ContentReader::getString(const std::string& key, const std::string& fallback) const {
    return has(key) ? getString(key) : fallback;
}

ContentReader ContentReader::object(const std::string& key) const {
    const json& v = require(key);
    if (!v.is_object()) fail(key, "expected an object");
    // The child gets the full path so far, so its own messages still start at the top of the file.
    return ContentReader(v, file_, fieldPath(key));
}

std::vector<ContentReader> ContentReader::array(const std::string& key) const {
    const json& v = require(key);
    if (!v.is_array()) fail(key, "expected an array");
    std::vector<ContentReader> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string at = fmt::format("{}[{}]", fieldPath(key), i);
        // Thrown directly because the path in "at" is already complete; fail() would put where_ in
        // front a second time.
        if (!v[i].is_object()) throw ContentError(fmt::format("{}: {}: expected an object", file_, at));
        out.emplace_back(v[i], file_, at);
    }
    return out;
}

std::vector<std::string> ContentReader::strings(const std::string& key) const {
    const json& v = require(key);
    if (!v.is_array()) fail(key, "expected an array of strings");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Here the key is still relative, and fail() adds the path in front.
        if (!v[i].is_string()) fail(fmt::format("{}[{}]", key, i), "expected a string");
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

// One bad element fails the whole call, and intValue() names it by its index, as in "sizes[2]".
std::vector<int> ContentReader::ints(const std::string& key) const {
    const json& v = require(key);
    if (!v.is_array()) fail(key, "expected an array of integers");
    std::vector<int> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        out.push_back(intValue(v[i], fmt::format("{}[{}]", key, i)));
    }
    return out;
}

}  // namespace orv
