// The shell's settings record as the game reads it: a time limit too long for any request is held
// to the longest one, and the answer limits are read per request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "platform/log.h"
#include "shell/shell_settings.h"
#include "support/test_world.h"

namespace orv {
namespace {

TEST(ShellSettings, DurationsAreHeldWithinWhatARequestMayWait) {
    struct Case {
        const char* name;
        const char* field;
        double timeout;
        bool logged;
    };
    const Case cases[] = {
        {"usual", "10", 10, false},
        {"an hour", "3600", 3600, false},
        {"just over an hour", "3600.5", 3600, true},
        {"far too long", "1e30", 3600, true},
        {"nothing", "0", 10, true},  // refused: the record's defaults
        {"negative", "-1e30", 10, true},
    };
    char folder[] = "/tmp/orvanta-shell-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path root = folder;
    std::filesystem::create_directories(root / "Scriptable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root / "Scriptable/ShellSettings.json")
            << "{\"ProbeUrl\": \"https://probe.example/\", \"RequestTimeout\": " << c.field
            << ", \"TimeServiceMaxBytes\": 64}";
        testing::TestWorld tw({.tweenCapacity = 800, .preferencesFile = {}, .assetsDir = root.string(), .seed = 1,
                               .screenWidth = 720, .screenHeight = 1280});
        LogCapture log;
        const ShellSettings s = ShellSettings::load();
        EXPECT_EQ(s.RequestTimeout, c.timeout);
        EXPECT_EQ(log.count(LogLevel::Error), c.logged ? 1 : 0);
        if (c.logged) EXPECT_TRUE(log.contains("RequestTimeout"));
        if (!c.logged) EXPECT_EQ(s.TimeServiceMaxBytes, 64);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orv
