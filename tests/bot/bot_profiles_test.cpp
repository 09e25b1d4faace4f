// The bot profiles' choice of a swap on small boards: the greedy bot takes the swap that clears
// most now, the planner counts the pieces that fall after it too, and swaps the board does not
// allow are never rated.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/bot_profiles.h"

namespace orv {
namespace {

bool joins(const RatedSwap& s, GridCell a, GridCell b) {
    return (s.from == a && s.to == b) || (s.from == b && s.to == a);
}

TEST(BotProfiles, TheGreedyBotTakesTheLongestMatchAndThePlannerTheBiggestCascade) {
    // Swapping (2,0) with (2,1) makes a line of four; (2,1) with (2,2) a line of three.
    const MoveGrid grid = MoveGrid::fromDigits(3, 5,
                                               "11213"
                                               "45165"
                                               "26411");
    const std::vector<RatedSwap> swaps = rateSwaps(grid);
    ASSERT_FALSE(swaps.empty());
    const std::optional<RatedSwap> greedy = chooseSwap(BotProfile::Greedy, grid);
    ASSERT_TRUE(greedy);
    EXPECT_TRUE(joins(*greedy, {2, 0}, {2, 1})) << greedy->from.col << "," << greedy->from.row;
    EXPECT_EQ(greedy->clearedNow, 4);
    EXPECT_EQ(greedy->longestLine, 4);
    for (const RatedSwap& s : swaps) EXPECT_LE(s.clearedNow, greedy->clearedNow);

    const std::optional<RatedSwap> planner = chooseSwap(BotProfile::Planner, grid);
    ASSERT_TRUE(planner);
    for (const RatedSwap& s : swaps)
        EXPECT_LE(s.clearedNow + s.clearedAfter, planner->clearedNow + planner->clearedAfter);
    EXPECT_FALSE(chooseSwap(BotProfile::Hint, grid));
}

TEST(BotProfiles, ThePiecesLeftFallIntoTheClearedSquaresAndTheirMatchesCount) {
    // Moving the 1 at (1,1) left completes the column of 1s; the 3 on top of that column then falls
    // to the bottom row, beside two 3s.
    const MoveGrid grid = MoveGrid::fromDigits(4, 4,
                                               "3542"
                                               "6154"
                                               "1245"
                                               "1332");
    const std::vector<RatedSwap> swaps = rateSwaps(grid);
    auto it = std::find_if(swaps.begin(), swaps.end(), [](const RatedSwap& s) { return joins(s, {0, 1}, {1, 1}); });
    ASSERT_NE(it, swaps.end());
    EXPECT_EQ(it->clearedNow, 3);
    EXPECT_EQ(it->clearedAfter, 3);
    const std::optional<RatedSwap> planner = chooseSwap(BotProfile::Planner, grid);
    ASSERT_TRUE(planner);
    EXPECT_GE(planner->clearedNow + planner->clearedAfter, 6);
}

TEST(BotProfiles, ASwapAcrossASeparatorOrOutOfAFixedSquareIsNotRated) {
    MoveGrid grid = MoveGrid::fromDigits(3, 4,
                                         "1213"
                                         "4165"
                                         "6464");
    const std::vector<RatedSwap> open = rateSwaps(grid);
    ASSERT_TRUE(std::any_of(open.begin(), open.end(), [](const RatedSwap& s) { return joins(s, {1, 0}, {1, 1}); }));
    grid.square[grid.index(1, 0)] &= static_cast<std::uint8_t>(~SquareCanGoOut);
    for (const RatedSwap& s : rateSwaps(grid)) EXPECT_FALSE(s.from == (GridCell{1, 0}) || s.to == (GridCell{1, 0}));
    EXPECT_EQ(botProfileNamed("planner"), BotProfile::Planner);
    EXPECT_FALSE(botProfileNamed("genius"));
}

}  // namespace
}  // namespace orv
