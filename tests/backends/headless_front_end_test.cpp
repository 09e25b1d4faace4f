// The `orvanta` command's own front end, with no orvanta-window to hand a run to: headless runs
// play, and what needs a window, a picture or an unreadable font is refused with the reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "backends/headless/headless_front_end.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Each case goes through orvantaMain in this same process, with its own streams and front end, so
// no run sees what an earlier one left in them.
TEST(HeadlessFrontEnd, RunsHeadlessAndRefusesWhatNeedsAWindowOrAPictureOrABrokenFont) {
    // The process id in the name keeps two test runs at once out of each other's files; the folder
    // is emptied first in case an earlier process had the same id.
    const fs::path dir = fs::temp_directory_path() / ("orvanta-headless-front-end-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Eleven readable bytes that are no font, against two in the next file: the first gets as far
    // as the format check, the second gives the same answer as a file that is not there.
    std::ofstream(dir / "notes.ttf") << "not a font\n";
    std::ofstream(dir / "short.ttf") << "ab";
    const std::string data = (dir / "data").string();
    const std::string shot = (dir / "shot.png").string();
    const std::string noWindow =
        "this command has no window or pictures of its own and found no orvanta-window beside it to hand them to";

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string says;  // in stdout + stderr
    };
    // The reason in noWindow is expected in brackets after the display message for a window, but
    // straight after the program's name for a picture.
    const std::vector<Case> cases = {
        {"a headless run plays", {"--headless", "--frames", "3"}, 0, "ran 3 frames"},
        {"a window", {"--frames", "3", "--data-dir", data}, 1, "no display is available (" + noWindow + ")"},
        {"a picture", {"--headless", "--frames", "3", "--screenshot", shot}, 1, "orvanta: " + noWindow},
        {"a font that is not one",
         {"--headless", "--frames", "3", "--font", (dir / "notes.ttf").string()},
         1,
         "is not a TrueType or OpenType font"},
        {"a font too short to read", {"--headless", "--font", (dir / "short.ttf").string()}, 1, "it cannot be read"},
        {"a font that is not there", {"--headless", "--font", (dir / "none.ttf").string()}, 1, "it cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char*> argv{"orvanta"};
        // The pointers lead into the case's own strings, which outlive the call.
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        HeadlessFrontEnd frontEnd;
        std::ostringstream out, err;
        EXPECT_EQ(orvantaMain(static_cast<int>(argv.size()), argv.data(), out, err, frontEnd), c.status);
        EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
    }
    // The refused screenshot run must not have left a picture behind.
    EXPECT_FALSE(fs::exists(shot));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv
