// The bot plays every starter level on the virtual clock from several seeds, and every run ends
// won or lost: no move stays open for good and a board with no move left is renewed, so no run
// stops half way. One case per level, its seeds inside.
#include <gtest/gtest.h>

#include <string>

#include "bot/autoplay.h"

namespace orv {
namespace {

class FreezeStarterLevels : public ::testing::TestWithParam<int> {};

TEST_P(FreezeStarterLevels, EveryRunEndsWonOrLost) {
    const int level = GetParam();
    for (unsigned seed = 1; seed <= 5; ++seed) {
        AutoplayResult r = runAutoplay(level, seed, {});
        EXPECT_TRUE(r.status == AutoplayStatus::Won || r.status == AutoplayStatus::Lost)
            << "level " << level << " seed " << seed << ": " << r.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FreezeStarterLevels, ::testing::Range(1, 13),
                         [](const auto& i) { return "level_" + std::to_string(i.param); });

}  // namespace
}  // namespace orv
