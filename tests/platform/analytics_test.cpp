// The analytics SDK: events appended to the data folder's file and logged, names checked, and
// memory only when there is no data folder.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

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
    const fs::path dir = fs::temp_directory_path() / ("orvanta-analytics-" + std::to_string(::getpid())) / "data";
    fs::remove_all(dir.parent_path());
    LogCapture log;
    {
        FileAnalytics first(FileAnalytics::fileIn(dir));
        first.now = [] { return std::string("2026-12-23T10:00:00Z"); };
        bool continued = false;
        first.checkAndFixDependencies([&](bool usable) { continued = usable; });
        EXPECT_TRUE(continued);  // the missing folder was made
        first.logEvent("App_First_Install");
    }
    FileAnalytics second(FileAnalytics::fileIn(dir));  // a later run appends
    second.now = [] { return std::string("2026-12-24T08:30:00Z"); };
    second.logEvent("Level_Won");
    EXPECT_EQ(readAll(dir / "analytics.tsv"),
              "2026-12-23T10:00:00Z\tApp_First_Install\n2026-12-24T08:30:00Z\tLevel_Won\n");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Analytics event App_First_Install at 2026-12-23T10:00:00Z");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    fs::remove_all(dir.parent_path());
}

// A disk with no room: the event is not claimed as written, and the file holds whole lines only.
TEST(FileAnalytics, AnEventThatCannotBeWrittenWholeIsLoggedAsAFailureAndLeavesNoHalfLine) {
    char made[] = "/tmp/orvanta-analytics-full-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const fs::path file = fs::path(made) / "analytics.tsv";
    struct Case {
        const char* name;
        fs::path target;
        rlim_t sizeLimit;  // 0: none; else the most bytes a file may have, as a nearly full disk allows
    };
    const std::string first = "2026-12-23T10:00:00Z\tApp_First_Install\n";
    const Case cases[] = {
        {"a device with no room at all", "/dev/full", 0},
        {"room for part of the line", file, first.size() + 10},
        {"room for nothing more", file, first.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::trunc) << first;
        // A child, so that the size limit and its signal stay there; it exits 0 when all held.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            if (c.sizeLimit > 0) {
                rlimit limit{c.sizeLimit, c.sizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            LogCapture log;
            FileAnalytics analytics(c.target);
            analytics.now = [] { return std::string("2026-12-24T08:30:00Z"); };
            analytics.logEvent("Level_Won");
            const bool failure = log.count(LogLevel::Error) == 1 && log.contains("cannot be written") &&
                                 log.contains("No space left") != log.contains("too large");
            const bool claimed = log.contains("Analytics event Level_Won");
            _exit(!failure ? 1 : claimed ? 2 : analytics.events().size() != 1 ? 3 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error logged, 2: logged as written, 3: not kept in memory";
        EXPECT_EQ(readAll(file), first) << "whole lines only";
    }
    // The next event after a line that an earlier run left cut off starts a line of its own.
    std::ofstream(file, std::ios::trunc) << first << "2026-12-24T08:";
    FileAnalytics later(file);
    later.now = [] { return std::string("2026-12-24T09:00:00Z"); };
    later.logEvent("Level_Lost");
    EXPECT_EQ(readAll(file), first + "2026-12-24T08:\n2026-12-24T09:00:00Z\tLevel_Lost\n");
    fs::remove_all(made);
}

TEST(FileAnalytics, RefusesANameThatWouldBreakTheFile) {
    LogCapture log;
    FileAnalytics memory;
    for (const char* bad :
         {"", "two words", "tab\tname", "line\nbreak", "9lives", "a_name_that_is_far_too_long_for_the_service_to_take"})
        memory.logEvent(bad);
    EXPECT_TRUE(memory.events().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 6);
    memory.logEvent("App_First_Install");
    ASSERT_EQ(memory.events().size(), 1u);
    EXPECT_EQ(memory.events()[0].name, "App_First_Install");
    EXPECT_EQ(memory.events()[0].time.size(), std::string("2026-12-23T10:00:00Z").size());
}

}  // namespace
}  // namespace orv
