// The analytics SDK: events appended to the data folder's file and logged, names checked, and
// memory only when there is no data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/analytics.h"
#include "platform/log.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FileAnalytics, AppendsEachEventWithItsTimeAndLogsIt) {
    // The process id keeps runs side by side apart. Neither this folder nor its parent exists
    // after the removal below, so the dependency check has two levels to make.
    const fs::path dir = fs::temp_directory_path() / ("orvanta-analytics-" + std::to_string(::getpid())) / "data";
    fs::remove_all(dir.parent_path());
    LogCapture log;
    {
        // The inner scope destroys this instance before the second one opens the same file, as
        // between two runs of the game.
        FileAnalytics first(FileAnalytics::fileIn(dir));
        // A fixed clock lets the whole file be compared as exact text.
        first.now = [] { return std::string("2026-12-23T10:00:00Z"); };
        bool continued = false;
        first.checkAndFixDependencies([&](bool usable) { continued = usable; });
        EXPECT_TRUE(continued);  // the missing folder was made
        first.logEvent("App_First_Install");
    }
    FileAnalytics second(FileAnalytics::fileIn(dir));  // a later run appends
    second.now = [] { return std::string("2026-12-24T08:30:00Z"); };
    second.logEvent("Level_Won");
    EXPECT_EQ(readAll(dir / "analytics.tsv"), "2026-12-23T10:00:00Z\tApp_First_Install\n2026-12-24T08:30:00Z\tLevel_Won\n");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Analytics event App_First_Install at 2026-12-23T10:00:00Z");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    fs::remove_all(dir.parent_path());
}

TEST(FileAnalytics, RefusesANameThatWouldBreakTheFile) {
    LogCapture log;
    FileAnalytics memory;
    // Tab and newline are the file's own separators; the last name has 51 characters.
    for (const char* bad : {"", "two words", "tab\tname", "line\nbreak", "9lives",
                            "a_name_that_is_far_too_long_for_the_service_to_take"})
        memory.logEvent(bad);
    EXPECT_TRUE(memory.events().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 6);
    memory.logEvent("App_First_Install");
    ASSERT_EQ(memory.events().size(), 1u);
    EXPECT_EQ(memory.events()[0].name, "App_First_Install");
    // The real clock runs here, so just the length of the stamp, 20 characters, can be checked.
    EXPECT_EQ(memory.events()[0].time.size(), std::string("2026-12-23T10:00:00Z").size());
}

}  // namespace
}  // namespace orv
