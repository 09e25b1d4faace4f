// Every shipped level is played by the bot from a few seeds, and every run ends won or lost; a
// run that does not end fails with the command that replays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/resources.h"
#include "board/loading_manager.h"
#include "tools/balance_sim.h"

namespace orv {
namespace {

TEST(ShippedLevels, EveryRunOfEveryLevelEnds) {
    Resources resources(ORVANTA_ASSETS_DIR);
    SimOptions options;
    while (resources.exists(LoadingManager::LevelResourcePath(static_cast<int>(options.levels.size()) + 1)))
        options.levels.push_back(static_cast<int>(options.levels.size()) + 1);
    ASSERT_GE(options.levels.size(), 40u);
    options.seeds = 3;
    // The suite runs beside other tests: a few worlds at once are enough.
    options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    SimReport report = Simulate(options);
    for (const LevelSummary& s : report.levels)
        for (const SimRun& r : s.unfinished) ADD_FAILURE() << ReplayCommand(r) << ": " << r.line;
    EXPECT_EQ(report.runs.size(), options.levels.size() * 3);
}

}  // namespace
}  // namespace orv
