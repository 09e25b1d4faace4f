// The preference store: held writes, atomic saves that survive a killed process, and a store file
// that is not a database reported clearly and left untouched.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/orvanta-prefs-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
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
    p.setString("n", "text");
    EXPECT_EQ(p.getInt("n"), 0) << "a key of another type reads as absent for this type";
}

TEST(Preferences, SavedValueSurvivesAKilledProcessAndUnsavedOneDoesNot) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences p(file);
        p.setInt("scorecount", 10000);
        p.setString("TODAY_DATE", "2026-12-23");
        p.setFloat("Sound", -80.0f);
        p.save();
        p.setInt("unsaved", 7);
        p.setInt("scorecount", 1);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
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
        EXPECT_FALSE(p.hasKey("a"));
        p.save();
    }
    {
        Preferences p(file);
        EXPECT_FALSE(p.hasKey("a"));
        EXPECT_EQ(p.getInt("b"), 2);
        p.deleteAll();
        p.setInt("c", 3);
        p.save();
    }
    Preferences p(file);
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].key, "c");
}

TEST(Preferences, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
    TempDir dir;
    fs::path file = Preferences::fileIn(dir.path);
    const std::string garbage(4096, 'x');
    std::ofstream(file) << garbage;
    try {
        Preferences p(file);
        FAIL() << "opened a store that is not a database";
    } catch (const PreferencesError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, garbage);
}

TEST(Preferences, EntriesAreSortedWithTypes) {
    Preferences p;
    p.setInt("zeta", 1);
    p.setFloat("alpha", 0.5f);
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
    EXPECT_EQ(resolveDataDir(""), fs::path("/tmp/from-env"));
    unsetenv("ORVANTA_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(resolveDataDir(""), fs::path("/tmp/xdg/orvanta"));
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace orv
