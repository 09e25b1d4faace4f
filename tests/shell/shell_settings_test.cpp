// The shell's settings record as the game reads it: a time limit too long for any request is held
// to the longest one, and the answer limits are read per request.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "shell/shell_settings.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Each case writes its own settings file, loads it through a fresh world and checks the held
// values and whether an error was logged. A field the case leaves out must come back as its
// default: 10 for RequestTimeout, 0 for LoadDelay.
TEST(ShellSettings, DurationsAreHeldWithinWhatTheyMayLast) {
    struct Case {
        const char* name;
        const char* fields;
        double timeout;
        int loadDelay;
        bool logged;
    };
    const Case cases[] = {
        {"usual", R"("RequestTimeout": 10, "LoadDelay": 2)", 10, 2, false},
        {"an hour, a minute", R"("RequestTimeout": 3600, "LoadDelay": 60)", 3600, 60, false},
        {"a request just over an hour", R"("RequestTimeout": 3600.5)", 3600, 0, true},
        {"a request far too long", R"("RequestTimeout": 1e30)", 3600, 0, true},
        {"a request of no time", R"("RequestTimeout": 0)", 10, 0, true},  // refused: the record's defaults
        {"a request of negative time", R"("RequestTimeout": -1e30)", 10, 0, true},
        {"a splash that waits for ever", R"("LoadDelay": 2147483647)", 10, 60, true},
        {"a splash wait below nothing", R"("LoadDelay": -5)", 10, 0, true},
    };
    // mkdtemp writes the unique suffix over the X's in place, so this has to be a writable array,
    // and root is taken from it only afterwards.
    char folder[] = "/tmp/orvanta-shell-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path root = folder;
    std::filesystem::create_directories(root / "Scriptable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before load() reads it.
        std::ofstream(root / "Scriptable/ShellSettings.json")
            << "{\"ProbeUrl\": \"https://probe.example/\", \"TimeServiceMaxBytes\": 64, " << c.fields << "}";
        testing::TestWorld tw({.tweenCapacity = 800,
                               .preferencesFile = {},
                               .assetsDir = root.string(),
                               .seed = 1,
                               .screenWidth = 720,
                               .screenHeight = 1280});
        LogCapture log;
        const ShellSettings s = ShellSettings::load();
        EXPECT_EQ(s.RequestTimeout, c.timeout);
        EXPECT_EQ(s.LoadDelay, c.loadDelay);
        // One bad field must give exactly one error, so a repeated report fails as well as a
        // missing one.
        EXPECT_EQ(log.count(LogLevel::Error), c.logged ? 1 : 0);
        // Checked only for records accepted without complaint, since a refused record falls back
        // to its defaults and need not keep the 64.
        if (!c.logged) EXPECT_EQ(s.TimeServiceMaxBytes, 64);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orv
