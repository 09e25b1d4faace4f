// Headless runs carry the same simulated ad network as the window, on the virtual clock: a seed
// replays the ads of a run exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "backends/sdl/sdl_front_end.h"
#include "platform/log.h"
#include "platform/reachability.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The ad lines of a fresh 150 s headless run on the map.
std::vector<std::string> adLinesOf(unsigned seed, const std::string& tag) {
    const fs::path dir = fs::temp_directory_path() / ("orvanta-ads-replay-" + std::to_string(::getpid()) + tag);
    fs::remove_all(dir);
    LogCapture log;
    ReachabilityOverride up(NetworkReachability::ReachableViaLocalAreaNetwork);  // whatever this machine has
    const std::string seedText = std::to_string(seed), dirText = dir.string();
    std::vector<const char*> argv{"orvanta", "--headless", "--scene",        "game",       "--seconds",
                                  "150",     "--seed",     seedText.c_str(), "--data-dir", dirText.c_str()};
    SdlFrontEnd frontEnd;
    std::ostringstream out, err;
    EXPECT_EQ(orvantaMain(static_cast<int>(argv.size()), argv.data(), out, err, frontEnd), 0) << err.str();
    std::vector<std::string> lines;
    for (const LogLine& l : log.lines())
        if (l.text.find(" ad") != std::string::npos || l.text.find("banner") != std::string::npos ||
            l.text.find("Banner") != std::string::npos)
            lines.push_back(l.text);
    fs::remove_all(dir);
    return lines;
}

TEST(HeadlessAds, ASeedReplaysTheRunsAdsExactly) {
    const auto first = adLinesOf(21, "a");
    EXPECT_EQ(adLinesOf(21, "b"), first);
    // The left banner loaded and the timer re-showed it.
    EXPECT_NE(std::find(first.begin(), first.end(), "Banner ad loaded."), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "bannerView"), first.end());
}

}  // namespace
}  // namespace orv
