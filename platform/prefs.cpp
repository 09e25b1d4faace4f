#include "platform/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/browser.h"
#include "platform/log.h"
#include "platform/world.h"

namespace orv {
namespace fs = std::filesystem;

namespace {
// A statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare leaves the statement null, so callers test it before use and take the
        // reason from the connection.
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

// Opens no file. With a null db_, save() only folds the pending changes into committed_ in memory.
Preferences::Preferences() = default;

namespace {

// What went wrong, in words a player can act on; the system's own reason where there is one.
std::string reasonFor(sqlite3* db, int code) {
    // Both values belong to the connection's latest error, so this must run before the connection
    // is closed.
    const int system = db ? sqlite3_system_errno(db) : 0;
    const std::string detail = db ? sqlite3_errmsg(db) : "out of memory";
    // Extended result codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "it is busy: another program is writing it";
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY: return "it may not be written (read-only)";
        case SQLITE_NOTADB: return "it is not a database";
        case SQLITE_CORRUPT: return "it is damaged (" + detail + ")";
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
            // A full disk can also surface as an I/O or open error, so the system's errno is
            // checked to give the same message as SQLITE_FULL.
            if (system == ENOSPC) return "the disk is full";
            if (system != 0) return std::strerror(system);
            return detail;
        default: return detail;
    }
}

// Makes the data folder and its parents. Empty when it is there; otherwise why not. A link to
// nothing on the way is named as such: the system's own word for it is "File exists".
std::string makeFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (!ec) return {};
    if (ec == std::errc::file_exists) {
        fs::path step;
        for (const fs::path& part : folder) {
            step /= part;
            std::error_code linkError;
            if (fs::is_symlink(step, linkError) && !fs::exists(step, linkError))
                return fmt::format("{} is a symbolic link to {}, which does not exist", step.string(),
                                   fs::read_symlink(step, linkError).string());
        }
    }
    return ec.message();
}

}  // namespace

Preferences::Preferences(const fs::path& file, Access access) : file_(file) {
    open(access);
    try {
        const bool made = refuseUnlessOurs(access);
        if (access == Access::ReadWrite) {
            // A store already made is only read here, so that opening one that another program
            // is writing does not wait for it.
#ifdef __EMSCRIPTEN__
            // A page keeps its store by copying the data folder into the browser's database,
            // whole and in one transaction, after each save (web/pre.js); a sync of SQLite's own
            // would stop the game in the middle of a frame to make that copy. (Set first: the
            // change to WAL below syncs too.)
            exec("PRAGMA synchronous=OFF");
#endif
            if (!made || !inWalMode()) exec("PRAGMA journal_mode=WAL");
#ifndef __EMSCRIPTEN__
            exec("PRAGMA synchronous=FULL");
#endif
            if (!made) {
                exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
                exec(fmt::format("PRAGMA user_version={}", kStoreVersion).c_str());
            }
        }
        readAll();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    sqlite3_busy_timeout(db_, kSaveWaitMs);
}

void Preferences::open(Access access) {
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code ec;
    if (access == Access::ReadWrite)
        if (const std::string why = makeFolder(folder); !why.empty())
            throw PreferencesError(
                fmt::format("Cannot make the data folder {} for the preference store: {}", folder.string(), why));
    // A store with no log beside it was closed cleanly and no game has it open: a look at it reads
    // the file as it stands and makes no log or shared-memory file, so it changes nothing, and
    // works in a folder this user may not write. A store in use is read through its log.
    std::string name = file_.string();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access == Access::ReadOnly) {
        flags = SQLITE_OPEN_READONLY;
        if (!fs::exists(file_, ec))
            throw PreferencesError(fmt::format("Cannot open the preference store {}: it does not exist", name));
        if (!fs::exists(name + "-wal", ec)) {
            std::string uri = "file:";
            for (char c : name) {
                if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
                else uri += c;
            }
            name = uri + "?immutable=1";
            flags |= SQLITE_OPEN_URI;
        }
    }
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = reasonFor(db_, rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw PreferencesError(fmt::format("Cannot open the preference store {} in the data folder {}: {}",
                                           file_.string(), folder.string(), why));
    }
    sqlite3_extended_result_codes(db_, 1);
    // Opening waits a while for a program that is writing; saves wait much less (see save()).
    sqlite3_busy_timeout(db_, 2000);
}

// Never returns, and callers count on that: they go on to use the statement or result right after
// the check.
void Preferences::fail(const std::string& what, int code) {
    throw PreferencesError(fmt::format("The preference store {} {}: {}; it was left as it is", file_.string(), what,
                                       reasonFor(db_, code)));
}

bool Preferences::inWalMode() {
    Statement mode(db_, "PRAGMA journal_mode");
    if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return false;
    const unsigned char* text = sqlite3_column_text(mode.get(), 0);
    return text && std::string(reinterpret_cast<const char*>(text)) == "wal";
}

bool Preferences::refuseUnlessOurs(Access access) {
    // Everything here only reads: a file that is not the game's store, or one the game must not
    // write, is refused before anything (even the switch to a write-ahead log) changes it.
    Statement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables) fail("cannot be read", sqlite3_errcode(db_));
    bool any = false, ours = false;
    int rc;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
        any = true;
        const unsigned char* name = sqlite3_column_text(tables.get(), 0);
        if (name && std::string(reinterpret_cast<const char*>(name)) == "prefs") ours = true;
    }
    if (rc != SQLITE_DONE) fail("cannot be read", rc);
    if (any && !ours)
        throw PreferencesError(fmt::format(
            "The preference store {} is a database of another program (it has no prefs table); it was left as it is",
            file_.string()));
    if (!ours) return false;

    std::vector<std::string> columns;
    Statement info(db_, "PRAGMA table_info(prefs)");
    if (!info) fail("cannot be read", sqlite3_errcode(db_));
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        if (const unsigned char* name = sqlite3_column_text(info.get(), 1))
            columns.emplace_back(reinterpret_cast<const char*>(name));
    if (rc != SQLITE_DONE) fail("cannot be read", rc);
    std::vector<std::string> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != std::vector<std::string>{"key", "type", "value"}) {
        std::string list;
        for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + logQuote(c, 40);
        throw PreferencesError(
            fmt::format("The preference store {} is a database of another program (its prefs table "
                        "has the columns {}, not key, type and value); it was left as it is",
                        file_.string(), list));
    }

    // A store damaged where a read of the table does not look (the list of free pages, an index)
    // would be damaged further by the next write.
    Statement check(db_, "PRAGMA quick_check(1)");
    if (!check) fail("cannot be read", sqlite3_errcode(db_));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) fail("cannot be read whole", rc);
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    const std::string said = verdict ? reinterpret_cast<const char*>(verdict) : "";
    if (said != "ok")
        throw PreferencesError(fmt::format("The preference store {} is damaged ({}); it was left as it is",
                                           file_.string(), logQuote(said, 200)));

    Statement version(db_, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) fail("cannot be read", sqlite3_errcode(db_));
    const sqlite3_int64 madeBy = sqlite3_column_int64(version.get(), 0);
    if (madeBy > kStoreVersion && access == Access::ReadWrite)
        throw PreferencesError(fmt::format(
            "The preference store {} was written by a newer game (store version {}; this game writes version {}); "
            "it is not written by this one and was left as it is",
            file_.string(), madeBy, kStoreVersion));
    return true;
}

void Preferences::readAll() {
    std::map<std::string, PrefValue> read;
    // Odd rows are reported when the store is opened, not again at every save's read-back.
    const bool report = !opened_;
    auto note = [report](const std::string& message) {
        if (report) Log::error(message);
    };
    Statement all(db_, "SELECT key, type, value FROM prefs");
    if (!all) {
        if (sqlite3_errcode(db_) == SQLITE_ERROR) {
            // A read-only look at an empty file, which has no table yet: nothing is stored.
            Statement table(db_, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
            if (table && sqlite3_step(table.get()) == SQLITE_DONE) {
                committed_.clear();
                return;
            }
        }
        fail("cannot be read", sqlite3_errcode(db_));
    }
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = all.get();
        const unsigned char* keyText = sqlite3_column_text(row, 0);
        const unsigned char* typeText = sqlite3_column_text(row, 1);
        if (!keyText || !typeText) {
            note(fmt::format("{}: a row without a key or a type is left out", file_.string()));
            continue;
        }
        std::string key = reinterpret_cast<const char*>(keyText);
        std::string type = reinterpret_cast<const char*>(typeText);
        const int stored = sqlite3_column_type(row, 2);
        if (type == "int" && stored == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            const sqlite3_int64 clamped = std::clamp<sqlite3_int64>(v, INT32_MIN, INT32_MAX);
            if (clamped != v)
                note(fmt::format("{}: \"{}\" holds {}, wider than 32 bits; read as {}", file_.string(), key, v,
                                 clamped));
            read[key] = static_cast<int>(clamped);
        } else if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
            const double v = sqlite3_column_double(row, 2);
            const double limit = std::numeric_limits<float>::max();
            const double clamped = std::clamp(v, -limit, limit);
            if (clamped != v)
                note(fmt::format("{}: \"{}\" holds {}, beyond a float; read as {}", file_.string(), key, v, clamped));
            read[key] = static_cast<float>(clamped);
        } else if (type == "string" && (stored == SQLITE_TEXT || stored == SQLITE_NULL)) {
            const unsigned char* text = sqlite3_column_text(row, 2);
            read[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
        } else {
            // Text where a number belongs is not read as 0, nor a number of another kind converted.
            note(fmt::format("{}: \"{}\" of type \"{}\" holds a value of another kind; it reads as absent",
                             file_.string(), key, type));
        }
    }
    if (rc != SQLITE_DONE) fail("cannot be read whole", rc);
    committed_ = std::move(read);
    opened_ = true;
}

Preferences::~Preferences() {
    // Changes still pending are dropped here; only save() writes them.
    if (db_) sqlite3_close(db_);
}

void Preferences::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw PreferencesError(
            fmt::format("The preference store {} cannot be written: {}", file_.string(), reasonFor(db_, rc)));
}

fs::path Preferences::fileIn(const fs::path& dataDir) { return dataDir / "preferences.sqlite3"; }

const PrefValue* Preferences::lookup(const std::string& key) const {
    // Pending changes win, even after deleteAll(), because that call empties pending_ and so
    // whatever is in it was set later. An entry without a value marks a deleted key and hides the
    // committed one. The returned pointer goes into the maps, so it must not be kept across a set,
    // delete or save.
    if (auto p = pending_.find(key); p != pending_.end()) return p->second ? &*p->second : nullptr;
    if (clearAll_) return nullptr;
    auto c = committed_.find(key);
    return c == committed_.end() ? nullptr : &c->second;
}

int Preferences::getInt(const std::string& key, int fallback) const {
    const PrefValue* v = lookup(key);
    // The stored kind must match exactly, with no conversion: a key set with setInt gives getFloat
    // its fallback, although hasKey is true.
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
// The empty entry has to stay in pending_ so that save() knows to delete the row; erasing it would
// bring the committed value back.
void Preferences::deleteKey(const std::string& key) { pending_[key] = std::nullopt; }

void Preferences::deleteAll() {
    pending_.clear();
    clearAll_ = true;
}

void Preferences::save() {
    if (!hasUnsavedChanges()) return;
    if (db_) {
        // A save runs on the game's thread: it waits briefly for another writer, and not at all
        // while the store stayed busy since the last try, so a store held busy never freezes the
        // game at every save. The writes stay held for the next save.
        sqlite3_busy_timeout(db_, busyAtLastSave_ ? 0 : kSaveWaitMs);
        try {
            exec("BEGIN IMMEDIATE");
        } catch (const PreferencesError&) {
            const int code = sqlite3_errcode(db_) & 0xff;
            busyAtLastSave_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;
            throw;
        }
        busyAtLastSave_ = false;
        try {
            writePending();
            // What other programs saved meanwhile is read back with this store's own writes.
            readAll();
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        pending_.clear();
        clearAll_ = false;
        ++commits_;
        return;
    }
    if (clearAll_) committed_.clear();
    for (auto& [key, value] : pending_) {
        if (value) committed_[key] = *value;
        else committed_.erase(key);
    }
    pending_.clear();
    clearAll_ = false;
    ++commits_;
}

void Preferences::writePending() {
    // Must come before the rows below, or it would delete the values set after deleteAll(). The
    // caller holds the transaction, so a failure later undoes this too.
    if (clearAll_) exec("DELETE FROM prefs");
    // REPLACE relies on key being the primary key: an existing row gives way to the new one, which
    // may have another type.
    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!put || !del)
        throw PreferencesError(fmt::format("The preference store {} cannot be written: {}", file_.string(),
                                           reasonFor(db_, sqlite3_errcode(db_))));
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* s = value ? put.get() : del.get();
        // A stepped statement must be reset before new values can be bound. On its first use this
        // does nothing.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (value) {
            // SQLITE_STATIC lets SQLite keep the pointer without copying, which holds because
            // prefTypeName returns string literals.
            sqlite3_bind_text(s, 2, prefTypeName(*value), -1, SQLITE_STATIC);
            // A float is bound as a double, which holds it exactly, so it reads back unchanged.
            if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(s, 3, *i);
            else if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(s, 3, *f);
            else sqlite3_bind_text(s, 3, std::get<std::string>(*value).c_str(), -1, SQLITE_TRANSIENT);
        }
        if (const int rc = sqlite3_step(s); rc != SQLITE_DONE)
            throw PreferencesError(
                fmt::format("The preference store {} cannot be written: {}", file_.string(), reasonFor(db_, rc)));
    }
}

// Merges by the same rules as lookup(). With a and b committed, a deleted and c set, the result is
// b and c. The map puts the entries in key order.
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

// These words are stored in the type column and compared in readAll(), so changing one would make
// rows already saved read as absent.
const char* prefTypeName(const PrefValue& v) {
    if (std::holds_alternative<int>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

std::string prefValueText(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    // fmt writes the shortest text that reads back as the same float: 0.1f gives "0.1".
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return std::get<std::string>(v);
}

DataFolderLock::DataFolderLock(const fs::path& dataDir) {
    // A folder that cannot be made (a read-only home) is named with its own reason, not with
    // the lock file's that follows from it.
    if (const std::string why = makeFolder(dataDir); !why.empty())
        throw PreferencesError(fmt::format("Cannot make the data folder {}: {}", dataDir.string(), why));
    const fs::path file = dataDir / "preferences.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw PreferencesError(fmt::format("Cannot lock the data folder {} ({}): {}", dataDir.string(), file.string(),
                                           std::strerror(errno)));
#ifdef __EMSCRIPTEN__
    // In a browser the lock is the page's, asked of the browser before the game started: the
    // file system of one tab is not seen by another.
    const bool locked = pageHoldsGameLock();
    if (!locked) errno = EWOULDBLOCK;
#else
    const bool locked = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
    if (!locked) {
        const int why = errno;
        ::close(fd_);
        fd_ = -1;
        if (why == EWOULDBLOCK)
            throw DataFolderInUse(fmt::format(
                "Another Orvanta is playing on the data folder {} (it holds {}); close it first, or choose another "
                "folder with --data-dir",
                dataDir.string(), file.string()));
        throw PreferencesError(fmt::format("Cannot lock the data folder {}: {}", dataDir.string(), std::strerror(why)));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

fs::path resolveDataDir(const std::string& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (const char* env = std::getenv("ORVANTA_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "orvanta";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "orvanta";
    // Not the current folder: a game started from a menu would leave its store wherever that is.
    throw PreferencesError(
        "There is no data folder: HOME is not set; name one with --data-dir DIR or ORVANTA_DATA_DIR");
}

int Prefs::getInt(const std::string& key, int fallback) { return World::current().prefs().getInt(key, fallback); }
float Prefs::getFloat(const std::string& key, float fallback) {
    return World::current().prefs().getFloat(key, fallback);
}
std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    return World::current().prefs().getString(key, fallback);
}
bool Prefs::hasKey(const std::string& key) { return World::current().prefs().hasKey(key); }
void Prefs::setInt(const std::string& key, int value) { World::current().prefs().setInt(key, value); }
void Prefs::setFloat(const std::string& key, float value) { World::current().prefs().setFloat(key, value); }
void Prefs::setString(const std::string& key, const std::string& value) {
    World::current().prefs().setString(key, value);
}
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
