// The desktop's Android: which apps the settings record names, and an activity nobody takes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <vector>

#include "platform/android.h"
#include "platform/log.h"
#include "support/test_world.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

// Each instance gets a folder of its own, so the cases leave nothing to one another. The folder
// lives as long as the object, which therefore has to outlive the world that reads from it.
struct Assets {
    fs::path root;
    Assets() {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/orvanta-apps-XXXXXX";
        root = mkdtemp(tmpl);
        fs::create_directories(root / "Scriptable");
    }
    ~Assets() {
        // With an error code, remove_all reports a failed removal there instead of throwing a
        // filesystem error out of a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void record(const std::string& json) const { std::ofstream(root / "Scriptable/AndroidApps.json") << json; }
};

TEST(DesktopAndroid, TheAppsComeFromTheSettingsRecord) {
    struct Case {
        const char* name;
        const char* json;  // nullptr: no record
        std::size_t apps;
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
        Assets assets;
        // Without a record the Scriptable folder still exists but is empty.
        if (c.json) assets.record(c.json);
        WorldConfig config;
        config.assetsDir = assets.root.string();
        // The world comes after the record is written. appsFromSettings takes no argument, so the
        // folder reaches it through this world's configuration.
        testing::TestWorld tw(config);
        LogCapture log;
        auto apps = DesktopAndroid::appsFromSettings();
        EXPECT_EQ(apps.size(), c.apps);
        EXPECT_EQ(log.count(LogLevel::Error) > 0, c.logsError);
        // A null handler means that no app is expected and there is nothing to look up. An empty
        // string is different: the app is there and its handler is empty.
        if (!c.handler) continue;
        std::string expected = c.handler;
        // "@bin/wallet" becomes the assets folder followed by bin/wallet. The folder's name is
        // drawn at run time, so the table can't hold the full path.
        if (expected.starts_with("@")) expected = (assets.root / expected.substr(1)).string();
        EXPECT_EQ(apps["com.x"].handler, expected);
    }
}

TEST(DesktopAndroid, AnActionNoInstalledAppTakesStartsNothing) {
    testing::TestWorld tw;
    DesktopAndroid android({{"com.x", {"/bin/true", {"com.x.GO"}}}});
    LogCapture log;
    EXPECT_FALSE(android.startActivity("com.y.GO", "android-app://com.y/"));
    EXPECT_TRUE(log.contains("no installed activity takes the action com.y.GO"));
    EXPECT_TRUE(android.startActivity("com.x.GO", "android-app://com.x/"));
    android.waitForStarted();
    EXPECT_NO_THROW((void)android.getPackageInfo("com.x"));
    EXPECT_THROW((void)android.getPackageInfo("com.y"), PackageNotFound);
}

// The handler gets standard input, output and error, and none of the game's own open files (the
// font files, the store, the lock of the data folder).
TEST(DesktopAndroid, TheHandlerInheritsOnlyTheStandardDescriptors) {
    Assets assets;
    const fs::path listing = assets.root / "fds.txt", marker = assets.root / "font.ttf";
    const fs::path handler = assets.root / "handler";
    // The redirection makes the listing descriptor 1. With exec, ls takes the shell's place, so
    // what it lists is what the started process itself was given.
    std::ofstream(handler) << "#!/bin/sh\nexec ls -l /proc/self/fd > '" << listing.string() << "'\n";
    fs::permissions(handler, fs::perms::owner_all);
    std::ofstream(marker) << "a font";
    std::vector<int> open;
    // Descriptors opened without O_CLOEXEC stay open across an exec unless the code that starts
    // the handler deals with them.
    for (int i = 0; i < 5; ++i) open.push_back(::open(marker.c_str(), O_RDONLY));  // no close-on-exec, as a library may
    testing::TestWorld tw;
    DesktopAndroid android({{"com.x", {handler.string(), {"com.x.GO"}}}});
    ASSERT_TRUE(android.startActivity("com.x.GO", "android-app://com.x/"));
    android.waitForStarted();
    for (int fd : open) ::close(fd);
    std::ifstream in(listing);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty listing would also lack the marker's path, so the next check means something only
    // once ls has written.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find(marker.string()), std::string::npos) << text;
    int descriptors = 0;
    // ls -l prints each descriptor as a link, "3 -> target", so counting the arrows counts the
    // descriptors.
    for (std::size_t at = text.find(" -> "); at != std::string::npos; at = text.find(" -> ", at + 1)) ++descriptors;
    EXPECT_LE(descriptors, 4) << "0, 1, 2 and the folder ls reads:\n" << text;
}

}  // namespace
}  // namespace orv
