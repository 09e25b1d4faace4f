// The preference store: held writes, atomic saves that survive a killed process, and a store file
// that is not a database reported clearly and left untouched.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <limits>

#include "platform/prefs.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

// Exercises Preferences and DataFolderLock, mostly on real files in a fresh temporary folder.
// Writes are held in memory until save(), so a test learns what reached the disk by reopening the
// file or by reading it with plain sqlite3 calls. writeRaw builds stores that Preferences itself
// did not write, errorOpening turns a refused open into its message, and fileBytes taken before
// and after shows that a refusal changed nothing. TempDir is declared ahead of the stores in each
// test, so it is destroyed after them and the folder outlives their open files.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/orvanta-prefs-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(Preferences, AbsentKeysReadAsZeroOrEmpty) {
    Preferences p;
    EXPECT_EQ(p.getInt("scorecount"), 0);
    EXPECT_EQ(p.getFloat("volume"), 0.0f);
    EXPECT_EQ(p.getString("TODAY_DATE"), "");
    EXPECT_FALSE(p.hasKey("scorecount"));
    // The key now exists but holds a string, so getInt has to compare the stored type as well as
    // the name before it returns anything.
    p.setString("n", "text");
    EXPECT_EQ(p.getInt("n"), 0) << "a key of another type reads as absent for this type";
}

TEST(Preferences, SavedValueSurvivesAKilledProcessAndUnsavedOneDoesNot) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    // The writer runs in a child so that the kill ends that process and leaves the test runner
    // alive. The child opens its own store after the fork, because an SQLite connection must not
    // be carried across one.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences p(file);
        p.setInt("scorecount", 10000);
        p.setString("TODAY_DATE", "2026-12-23");
        p.setFloat("Sound", -80.0f);
        p.save();
        // From here on the writes are held and not saved. The second one overwrites a saved key,
        // so a leak to disk would show as 1 where the parent expects 10000.
        p.setInt("unsaved", 7);
        p.setInt("scorecount", 1);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to flush the
        // held writes.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died by a signal. A child that reached _exit would fail here, and
    // the checks below would prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    Preferences again(file);
    EXPECT_EQ(again.getInt("scorecount"), 10000);
    EXPECT_EQ(again.getString("TODAY_DATE"), "2026-12-23");
    EXPECT_EQ(again.getFloat("Sound"), -80.0f);
    EXPECT_FALSE(again.hasKey("unsaved"));
}

TEST(Preferences, DeletesAndDeleteAllTakeEffectOnSave) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    {
        Preferences p(file);
        p.setInt("a", 1);
        p.setInt("b", 2);
        p.save();
        p.deleteKey("a");
        // A delete shows in memory at once, before the save that carries it to the file.
        EXPECT_FALSE(p.hasKey("a"));
        p.save();
    }
    {
        Preferences p(file);
        EXPECT_FALSE(p.hasKey("a"));
        EXPECT_EQ(p.getInt("b"), 2);
        // Order matters: deleteAll clears what is held at that moment, and the key set after it
        // belongs to the same save and survives. That leaves "c" as the one entry on the next
        // open.
        p.deleteAll();
        p.setInt("c", 3);
        p.save();
    }
    Preferences p(file);
    // An ASSERT, because indexing entry 0 of an empty list would be undefined.
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].key, "c");
}

TEST(Preferences, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    const std::string garbage(4096, 'x');
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the store opens the file.
    std::ofstream(file) << garbage;
    try {
        // The constructor itself has to throw; a store that waited for the first read or save to
        // notice would reach FAIL.
        Preferences p(file);
        FAIL() << "opened a store that is not a database";
    } catch (const PreferencesError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, garbage);
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes rows straight into a store's table, as another program could.
void writeRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT returns from this helper alone; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // sqlite3_free accepts null, so the path without an error message needs no check.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Gives the message of a refused open, or an empty string when the store opened. Callers search
// the result for a phrase, so an unexpected success fails their check too. Exceptions of other
// types pass through.
std::string errorOpening(const fs::path& file, Preferences::Access access = Preferences::Access::ReadWrite) {
    try {
        Preferences p(file, access);
    } catch (const PreferencesError& e) {
        return e.what();
    }
    return "";
}

TEST(Preferences, RowsNoGameWritesReadAsAbsentOrClampedNeverWrapped) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    // The table without its key and type rules, as another program might have made it.
    writeRaw(file,
             "CREATE TABLE prefs (key TEXT, type TEXT, value);"
             "INSERT INTO prefs VALUES ('ReachedLevel', 'int', 12);"
             "INSERT INTO prefs VALUES ('wide', 'int', 1099511627776);"
             "INSERT INTO prefs VALUES ('low', 'int', -1099511627776);"
             "INSERT INTO prefs VALUES ('text', 'int', 'twelve');"
             "INSERT INTO prefs VALUES ('real', 'int', 3.5);"
             "INSERT INTO prefs VALUES ('huge', 'float', 1e300);"
             "INSERT INTO prefs VALUES ('kind', 'blob', 1);"
             "INSERT INTO prefs VALUES (NULL, 'int', 1);"
             "INSERT INTO prefs VALUES ('untyped', NULL, 1);");
    Preferences p(file);
    EXPECT_EQ(p.getInt("ReachedLevel"), 12);
    // The stored number is 2^40, whose low 32 bits are all zero: a plain narrowing would read 0,
    // while clamping gives the largest int. The negative row is the same case at the other end.
    EXPECT_EQ(p.getInt("wide"), INT32_MAX);
    EXPECT_EQ(p.getInt("low"), INT32_MIN);
    // 1e300 is far above the largest float, about 3.4e38, so it is clamped to that and does not
    // become infinity.
    EXPECT_FLOAT_EQ(p.getFloat("huge"), std::numeric_limits<float>::max());
    // The value column has no declared type, so SQLite keeps 'twelve' as text and 3.5 as a real,
    // and neither counts as an int. An unknown or NULL type hides the row as well. None of these
    // rows may stop the store from opening.
    for (const char* absent : {"text", "real", "kind", "untyped"}) EXPECT_FALSE(p.hasKey(absent)) << absent;
    EXPECT_EQ(p.getInt("text", 7), 7) << "text is not read as a number";
}

TEST(Preferences, AStoreThatCannotBeReadWholeIsRefusedAndLeftAsItIs) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    {
        Preferences p(file);
        // 2000 values of 100 characters take over 200,000 bytes, so the table spreads across many
        // pages and the one overwritten below lies well inside the file.
        for (int i = 0; i < 2000; ++i) p.setString("Level." + std::to_string(i), std::string(100, 'x'));
        p.save();
    }
    // A page of the table overwritten, as a failing disk would leave it.
    std::string bytes = fileBytes(file);
    ASSERT_GT(bytes.size(), 40000u);
    // Bytes 32768 to 36863, the ninth page at a page size of 4096. The size check above keeps this
    // range within the string. The first page stays intact, so the file still looks like a
    // database and the damage lies deeper.
    std::fill(bytes.begin() + 8 * 4096, bytes.begin() + 9 * 4096, '\xff');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    for (auto access : {Preferences::Access::ReadWrite, Preferences::Access::ReadOnly}) {
        std::string error = errorOpening(file, access);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    }
    // Compared once after both kinds of access, so neither attempt may have repaired or rewritten
    // anything.
    EXPECT_EQ(fileBytes(file), bytes);
}

TEST(Preferences, AForeignDatabaseIsRefusedAndLeftAsItIs) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    // A valid database without a prefs table, so the refusal has to come from looking at its
    // contents and not from SQLite failing to open it.
    writeRaw(file, "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Ada');");
    const std::string before = fileBytes(file);
    EXPECT_NE(errorOpening(file).find("another program"), std::string::npos);
    EXPECT_EQ(fileBytes(file), before);
}

// Stores the game must not write are refused before anything changes them: not switched to a
// write-ahead log, no log file beside them, every byte as it was.
TEST(Preferences, AStoreItMustNotWriteIsRefusedBeforeAnythingChangesIt) {
    // One refused store: make builds the file at the given path, and says is a phrase the error
    // must contain, which ties each refusal to its own cause.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
        bool readable;  // a read-only look may still list it
    };
    const char* ourTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";
    const Case cases[] = {
        {"a prefs table of other columns",
         [](const fs::path& f) {
             writeRaw(f, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', 'b');");
         },
         "its prefs table has the columns name, data", false},
        {"a damaged list of free pages",
         [&](const fs::path& f) {
             writeRaw(f, ourTable);
             // One transaction around the 300 inserts spares a separate commit for each row.
             std::string rows = "BEGIN;";
             for (int i = 0; i < 300; ++i)
                 rows += "INSERT INTO prefs VALUES ('k" + std::to_string(i) + "', 'string', hex(randomblob(500)));";
             // Keys compare as text, so all but 'k0' and 'k1' sort after 'k1' and are deleted.
             // Each row held 1000 hex characters, so whole pages fall empty and go on the free
             // list.
             writeRaw(f,
                      (rows +
                       "COMMIT; DELETE FROM prefs WHERE key > 'k1'; INSERT INTO prefs VALUES ('scorecount', 'int', 7);")
                          .c_str());
             // The header's count of free pages (bytes 36 to 39, big-endian) made one too many.
             std::string bytes = fileBytes(f);
             ASSERT_GT(bytes[39] | bytes[38], 0) << "the fixture has free pages";
             // Only the count changes, for example from 70 to 71, while the list itself stays as
             // it was. The rows can still be read, so finding this takes a check of the file's
             // structure.
             bytes[39] = static_cast<char>(bytes[39] + 1);
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
         },
         "damaged", false},
        {"a store of a newer game",
         [&](const fs::path& f) {
             // The table has the usual columns and a good row; only user_version differs. That is
             // why a read-only look may still list it.
             writeRaw(f, (std::string(ourTable) +
                          "INSERT INTO prefs VALUES ('scorecount', 'int', 7); PRAGMA user_version=99;")
                             .c_str());
         },
         "store version 99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = Preferences::fileIn(dir.path);
        c.make(file);
        // Taken after make and before the first open, so any change found later came from
        // Preferences.
        const std::string before = fileBytes(file);
        const std::string error = errorOpening(file);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(fileBytes(file) == before) << "byte for byte";
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        if (c.readable) EXPECT_EQ(Preferences(file, Preferences::Access::ReadOnly).getInt("scorecount"), 7);
    }
}

TEST(Preferences, ANewStoreIsMarkedWithItsFormatAndAnUnmarkedOneIsStillOpened) {
    TempDir dir;
    const fs::path file = Preferences::fileIn(dir.path), older = dir.path / "older.sqlite3";
    {
        Preferences p(file);
        p.setInt("scorecount", 1);
        p.save();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    // Read through plain SQLite, so the mark is checked in the file itself and not through the
    // class that wrote it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(version, 0), Preferences::kStoreVersion);
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(version);
    sqlite3_close(db);
    // No user_version is set here, so SQLite reports 0. Such a store must open and also accept a
    // save.
    writeRaw(older,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
             "INSERT INTO prefs VALUES ('scorecount', 'int', 5);");
    Preferences p(older);
    EXPECT_EQ(p.getInt("scorecount"), 5);
    p.setInt("scorecount", 6);
    EXPECT_NO_THROW(p.save());
}

TEST(Preferences, ASaveWritesOnlyItsOwnKeysAndReadsBackTheOthers) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    Preferences first(file);
    Preferences second(file);  // opened on the same snapshot
    first.setInt("ReachedLevel", 13);
    first.save();
    // This store loaded before ReachedLevel was saved. Writing back its whole picture would lose
    // that key; writing just Bomb keeps it.
    second.setInt("Bomb", 2);
    second.save();
    EXPECT_EQ(second.getInt("ReachedLevel"), 13) << "read back with the second store's save";
    Preferences third(file);
    EXPECT_EQ(third.getInt("ReachedLevel"), 13);
    EXPECT_EQ(third.getInt("Bomb"), 2);
}

TEST(Preferences, AReadOnlyLookChangesNothingAndNeedsAnExistingStore) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    {
        Preferences p(file);
        p.setInt("scorecount", 20);
        p.save();
    }
    const std::string before = fileBytes(file);
    {
        Preferences look(file, Preferences::Access::ReadOnly);
        EXPECT_EQ(look.getInt("scorecount"), 20);
        // The write is accepted in memory even on a read-only store; save() is where it is
        // refused.
        look.setInt("scorecount", 1);
        EXPECT_THROW(look.save(), PreferencesError);
    }
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_NE(errorOpening(dir.path / "absent.sqlite3", Preferences::Access::ReadOnly).find("absent.sqlite3"),
              std::string::npos);
    // A plain sqlite3_open creates a missing file, so this checks that the failed look did not
    // leave an empty store behind.
    EXPECT_FALSE(fs::exists(dir.path / "absent.sqlite3"));
}

TEST(Preferences, ABusyStoreSaysSoAndKeepsTheWrites) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    Preferences p(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so each
    // save below meets a store in use.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p.setInt("scorecount", 40);
    // The game saves at every step; a store held busy must not hold the game up each time.
    const auto started = std::chrono::steady_clock::now();
    for (int save = 0; save < 10; ++save) {
        try {
            p.save();
            // ADD_FAILURE records the problem and lets the loop go on, so the lock is still
            // released below.
            ADD_FAILURE() << "saved into a store another program was writing";
        } catch (const PreferencesError& e) {
            EXPECT_NE(std::string(e.what()).find("busy"), std::string::npos) << e.what();
        }
    }
    // Two seconds for ten saves leaves 200 ms each on average, so a long wait for the lock on
    // every save would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "ten saves gave up soon";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Ten failed saves must leave the write pending, so that the next save after the lock is gone
    // carries it without the value being set again.
    EXPECT_TRUE(p.hasUnsavedChanges());
    p.save();
    EXPECT_EQ(Preferences(file).getInt("scorecount"), 40);
}

TEST(DataFolderLock, ASecondGameOnTheFolderIsToldSoUntilTheFirstEnds) {
    TempDir dir;
    {
        DataFolderLock first(dir.path);
        try {
            // Both locks are taken in the same process, so the refusal must not depend on the
            // holder being another process.
            DataFolderLock second(dir.path);
            ADD_FAILURE() << "two games hold one data folder";
        } catch (const DataFolderInUse& e) {
            EXPECT_NE(std::string(e.what()).find(dir.path.string()), std::string::npos) << e.what();
        }
    }
    // The first lock ended with the block above, so destroying it must be enough to free the
    // folder.
    EXPECT_NO_THROW(DataFolderLock again(dir.path));
}

TEST(Preferences, EntriesAreSortedWithTypes) {
    Preferences p;
    p.setInt("zeta", 1);
    p.setFloat("alpha", 0.5f);
    // Keys go in as zeta, alpha, mid, so the order checked below cannot be that of insertion.
    p.setString("mid", "x");
    auto e = p.entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, "alpha");
    EXPECT_STREQ(prefTypeName(e[0].value), "float");
    EXPECT_EQ(prefValueText(e[0].value), "0.5");
    EXPECT_EQ(e[2].key, "zeta");
    EXPECT_STREQ(prefTypeName(e[2].value), "int");
}

TEST(Preferences, DataFolderComesFromTheCommandLineThenTheEnvironment) {
    setenv("ORVANTA_DATA_DIR", "/tmp/from-env", 1);
    EXPECT_EQ(resolveDataDir("/tmp/from-cli"), fs::path("/tmp/from-cli"));
    // An empty command-line value counts as not given, so the environment decides.
    EXPECT_EQ(resolveDataDir(""), fs::path("/tmp/from-env"));
    unsetenv("ORVANTA_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // XDG_DATA_HOME is shared between programs, so a folder of the game's own is added beneath it,
    // whereas ORVANTA_DATA_DIR is used as it stands.
    EXPECT_EQ(resolveDataDir(""), fs::path("/tmp/xdg/orvanta"));
    // The environment belongs to the whole process, so a variable left set would reach later
    // tests.
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace orv
