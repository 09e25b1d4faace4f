// The window's game writes its log into a file beside the store, not into the player's terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test runs at the same time apart. The destructor closes the log
// before removing the folder, so no later line goes to a deleted file, even when a test stops
// early at an ASSERT.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("orvanta-log-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        Log::closeFile();
        fs::remove_all(path);
    }
};

// A file that can't be opened reads as an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What went to stderr while `body` ran.
template <class F>
std::string stderrOf(F body) {
    // Sends out what was buffered earlier, so that it doesn't end up in the captured text.
    std::fflush(stderr);
    char name[] = "/tmp/orvanta-stderr-XXXXXX";
    const int fd = ::mkstemp(name);
    // Keeps a second descriptor for the real stderr, as descriptor 2 is about to be pointed at the
    // temporary file and has to be put back afterwards.
    const int saved = ::dup(2);
    ::dup2(fd, 2);
    body();
    // Has to come before descriptor 2 is restored, or text still in the buffer would go to the
    // real stderr and be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(fd);
    const std::string text = read(name);
    ::unlink(name);
    return text;
}

TEST(LogFile, LinesGoToTheFileAndToStderrOnlyWhenAskedFor) {
    for (bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "--verbose" : "a normal start");
        Folder dir;
        const fs::path file = dir.path / "orvanta.log";
        // An empty string means the file was opened; otherwise the result is the reason why not.
        ASSERT_EQ(Log::toFile(file, echo), "");
        const std::string printed = stderrOf([] {
            Log::info("Requesting Banner ad.");
            Log::error("Left_Request_Banner1");
        });
        // Closed before reading, so that the lines are in the file.
        Log::closeFile();
        const std::string kept = read(file);
        // Error lines are kept as they are written, after the time.
        EXPECT_NE(kept.find("Z [info] Requesting Banner ad.\n"), std::string::npos) << kept;
        EXPECT_NE(kept.find("Z [error] Left_Request_Banner1\n"), std::string::npos) << kept;
        // Compares found with wanted, so a line printed without being asked for fails as well as a
        // missing one.
        EXPECT_EQ(printed.find("[info] Requesting Banner ad.") != std::string::npos, echo) << printed;
        EXPECT_EQ(printed.find("[error] Left_Request_Banner1") != std::string::npos, echo) << printed;
        // Back on stderr once the file is closed.
        EXPECT_NE(stderrOf([] { Log::info("after"); }).find("[info] after"), std::string::npos);
    }
}

TEST(LogFile, AFullFileMovesAsideAndTheOneBeforeItToo) {
    Folder dir;
    const fs::path file = dir.path / "orvanta.log";
    std::ofstream(file) << std::string(200, 'a');
    std::ofstream(file.string() + ".1") << "older";
    // The file's 200 bytes are over the limit of 100, so opening it moves ".1" to ".2" and then
    // the file to ".1". In the other order the older log would be overwritten.
    ASSERT_EQ(Log::toFile(file, false, 100), "");
    Log::info("new run");
    Log::closeFile();
    EXPECT_EQ(read(file.string() + ".1"), std::string(200, 'a'));
    EXPECT_EQ(read(file.string() + ".2"), "older");
    EXPECT_NE(read(file).find("new run"), std::string::npos);
    // The new log line holds no letter a, so one found here would be left from the old contents.
    EXPECT_EQ(read(file).find('a'), std::string::npos) << "the new file starts empty";
    // A small file is appended to.
    ASSERT_EQ(Log::toFile(file, false, 100), "");
    Log::info("again");
    Log::closeFile();
    EXPECT_NE(read(file).find("new run"), std::string::npos);
    EXPECT_NE(read(file).find("again"), std::string::npos);
}

TEST(LogFile, AFileThatCannotBeWrittenSaysWhyAndTheLogStaysOnStderr) {
    Folder dir;
    // The folder for the log is not there, and opening it is expected to fail rather than create
    // it.
    const std::string why = Log::toFile(dir.path / "no-such-folder" / "orvanta.log", false);
    EXPECT_NE(why.find("no-such-folder/orvanta.log"), std::string::npos) << why;
    EXPECT_NE(stderrOf([] { Log::info("still here"); }).find("[info] still here"), std::string::npos);
}

}  // namespace
}  // namespace orv
