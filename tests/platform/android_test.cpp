// The desktop's Android: which apps the settings record names, and an activity nobody takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/android.h"
#include "platform/log.h"
#include "support/test_world.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

// A throwaway assets folder for one case, removed with its contents when the object goes out of
// scope.
struct Assets {
    fs::path root;
    Assets() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/orvanta-apps-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "Scriptable");
    }
    ~Assets() {
        // With an error code the removal reports failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // world reads it.
    void record(const std::string& json) const { std::ofstream(root / "Scriptable/AndroidApps.json") << json; }
};

TEST(DesktopAndroid, TheAppsComeFromTheSettingsRecord) {
    struct Case {
        const char* name;
        const char* json;  // nullptr: no record
        std::size_t apps;
        // Null skips the handler check, while "" expects the app to be listed without a handler.
        const char* handler;  // of "com.x", relative to the assets folder when it starts with "@"
        bool logsError;
    };
    const Case cases[] = {
        {"relative handler", R"({"apps": {"com.x": {"handler": "bin/wallet", "actions": ["com.x.GO"]}}})", 1,
         "@bin/wallet", false},
        {"absolute handler", R"({"apps": {"com.x": {"handler": "/opt/w", "actions": []}}})", 1, "/opt/w", false},
        {"no handler", R"({"apps": {"com.x": {}}})", 1, "", false},
        {"no record", nullptr, 0, nullptr, false},
        {"malformed", R"({"apps": {"com.x": {"handler": 7}}})", 0, nullptr, true},
        {"not JSON", "{apps", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so the folder outlives it.
        Assets assets;
        if (c.json) assets.record(c.json);
        WorldConfig config;
        config.assetsDir = assets.root.string();
        testing::TestWorld tw(config);
        LogCapture log;
        auto apps = DesktopAndroid::appsFromSettings();
        EXPECT_EQ(apps.size(), c.apps);
        // A missing record is silent; one that cannot be read logs an error and yields no apps.
        EXPECT_EQ(log.count(LogLevel::Error) > 0, c.logsError);
        if (!c.handler) continue;
        std::string expected = c.handler;
        // The root is known only at run time: "@bin/wallet" becomes the root followed by
        // /bin/wallet.
        if (expected.starts_with("@")) expected = (assets.root / expected.substr(1)).string();
        EXPECT_EQ(apps["com.x"].handler, expected);
    }
}

TEST(DesktopAndroid, AnActionNoInstalledAppTakesStartsNothing) {
    testing::TestWorld tw;
    // One app, whose handler /bin/true exits at once and which takes the single action com.x.GO.
    DesktopAndroid android({{"com.x", {"/bin/true", {"com.x.GO"}}}});
    LogCapture log;
    EXPECT_FALSE(android.startActivity("com.y.GO", "android-app://com.y/"));
    EXPECT_TRUE(log.contains("no installed activity takes the action com.y.GO"));
    EXPECT_TRUE(android.startActivity("com.x.GO", "android-app://com.x/"));
    android.waitForStarted();
    EXPECT_NO_THROW((void)android.getPackageInfo("com.x"));
    EXPECT_THROW((void)android.getPackageInfo("com.y"), PackageNotFound);
}

}  // namespace
}  // namespace orv
