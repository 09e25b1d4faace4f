#include "platform/prefs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fmt/format.h>

#include "platform/log.h"
#include "platform/world.h"

namespace orv {
namespace fs = std::filesystem;

namespace {
// A statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(const fs::path& file) : file_(file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw PreferencesError(fmt::format("Cannot open the preference store {}: {}", file.string(), why));
    }
    sqlite3_busy_timeout(db_, 2000);
    // Reading first: a file that is not a database fails here, before anything is written to it.
    auto read = [this]() {
        Statement probe(db_, "SELECT count(*) FROM sqlite_master");
        if (!probe || sqlite3_step(probe.get()) != SQLITE_ROW) return false;
        return true;
    };
    if (!read()) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw PreferencesError(
            fmt::format("The preference store {} is not a usable database ({}); it was left as it is", file.string(), why));
    }
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
    Statement all(db_, "SELECT key, type, value FROM prefs");
    if (!all) throw PreferencesError(fmt::format("The preference store {} cannot be read: {}", file.string(), sqlite3_errmsg(db_)));
    while (sqlite3_step(all.get()) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 1));
        if (type == "int") committed_[key] = sqlite3_column_int(all.get(), 2);
        else if (type == "float") committed_[key] = static_cast<float>(sqlite3_column_double(all.get(), 2));
        else {
            const unsigned char* text = sqlite3_column_text(all.get(), 2);
            committed_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
}

Preferences::~Preferences() {
    if (db_) sqlite3_close(db_);
}

void Preferences::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "unknown error";
        sqlite3_free(err);
        throw PreferencesError(fmt::format("The preference store {} failed ({}): {}", file_.string(), sql, why));
    }
}

fs::path Preferences::fileIn(const fs::path& dataDir) { return dataDir / "preferences.sqlite3"; }

const PrefValue* Preferences::lookup(const std::string& key) const {
    if (auto p = pending_.find(key); p != pending_.end()) return p->second ? &*p->second : nullptr;
    if (clearAll_) return nullptr;
    auto c = committed_.find(key);
    return c == committed_.end() ? nullptr : &c->second;
}

int Preferences::getInt(const std::string& key, int fallback) const {
    const PrefValue* v = lookup(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
    const PrefValue* v = lookup(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    const PrefValue* v = lookup(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

bool Preferences::hasKey(const std::string& key) const { return lookup(key) != nullptr; }
void Preferences::setInt(const std::string& key, int value) { pending_[key] = PrefValue(value); }
void Preferences::setFloat(const std::string& key, float value) { pending_[key] = PrefValue(value); }
void Preferences::setString(const std::string& key, const std::string& value) { pending_[key] = PrefValue(value); }
void Preferences::deleteKey(const std::string& key) { pending_[key] = std::nullopt; }

void Preferences::deleteAll() {
    pending_.clear();
    clearAll_ = true;
}

void Preferences::save() {
    if (!hasUnsavedChanges()) return;
    if (db_) {
        exec("BEGIN IMMEDIATE");
        try {
            if (clearAll_) exec("DELETE FROM prefs");
            Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
            Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
            if (!put || !del) throw PreferencesError(fmt::format("The preference store {} cannot be written: {}",
                                                                 file_.string(), sqlite3_errmsg(db_)));
            for (const auto& [key, value] : pending_) {
                sqlite3_stmt* s = value ? put.get() : del.get();
                sqlite3_reset(s);
                sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (value) {
                    sqlite3_bind_text(s, 2, prefTypeName(*value), -1, SQLITE_STATIC);
                    if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(s, 3, *i);
                    else if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(s, 3, *f);
                    else sqlite3_bind_text(s, 3, std::get<std::string>(*value).c_str(), -1, SQLITE_TRANSIENT);
                }
                if (sqlite3_step(s) != SQLITE_DONE)
                    throw PreferencesError(fmt::format("The preference store {} cannot be written: {}",
                                                       file_.string(), sqlite3_errmsg(db_)));
            }
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    if (clearAll_) committed_.clear();
    for (auto& [key, value] : pending_) {
        if (value) committed_[key] = *value;
        else committed_.erase(key);
    }
    pending_.clear();
    clearAll_ = false;
}

std::vector<PrefEntry> Preferences::entries() const {
    std::map<std::string, PrefValue> view = clearAll_ ? std::map<std::string, PrefValue>{} : committed_;
    for (const auto& [key, value] : pending_) {
        if (value) view[key] = *value;
        else view.erase(key);
    }
    std::vector<PrefEntry> out;
    for (auto& [k, v] : view) out.push_back({k, v});
    return out;
}

const char* prefTypeName(const PrefValue& v) {
    if (std::holds_alternative<int>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

std::string prefValueText(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return std::get<std::string>(v);
}

fs::path resolveDataDir(const std::string& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (const char* env = std::getenv("ORVANTA_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "orvanta";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "orvanta";
    return fs::path(".orvanta");
}

int Prefs::getInt(const std::string& key, int fallback) { return World::current().prefs().getInt(key, fallback); }
float Prefs::getFloat(const std::string& key, float fallback) { return World::current().prefs().getFloat(key, fallback); }
std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    return World::current().prefs().getString(key, fallback);
}
bool Prefs::hasKey(const std::string& key) { return World::current().prefs().hasKey(key); }
void Prefs::setInt(const std::string& key, int value) { World::current().prefs().setInt(key, value); }
void Prefs::setFloat(const std::string& key, float value) { World::current().prefs().setFloat(key, value); }
void Prefs::setString(const std::string& key, const std::string& value) { World::current().prefs().setString(key, value); }
void Prefs::deleteKey(const std::string& key) { World::current().prefs().deleteKey(key); }
void Prefs::save() {
    // The game carries on when the store cannot be written; the writes stay held for the next save.
    try {
        World::current().prefs().save();
    } catch (const PreferencesError& e) {
        Log::error(e.what());
    }
}

}  // namespace orv
