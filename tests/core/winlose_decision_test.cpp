// The win/lose rule over its facts: the limit, whether the level's and the board's targets are
// met, a target that waits for the limit to be used up, the number of boards and time bombs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/win_lose.h"

namespace orv {
namespace {

using S = GameState;
using O = WinLoseOutcome;

// One row of the table: the facts go in, and the states, the outcome and the limit must come out.
// The states stand in the order the decision lists them, and an empty list means that play goes
// on.
struct Case {
    const char* name;
    WinLoseFacts facts;
    std::vector<GameState> states;
    O outcome;
    // Differs from the limit in the facts only where that one is negative: -3 and -1 both come
    // back as 0, while 3 and 4 stay as they are.
    int limitAfter;
};

// Facts: limit, total met, wait for move out, sub-level met, boards, bomb expired.
const Case kCases[] = {
    {"LimitZeroTargetsMetWins", {0, true, false, false, 1, false}, {S::PreWinAnimations}, O::Win, 0},
    {"LimitZeroWinsEvenWhenATargetWaits", {0, true, true, false, 1, false}, {S::PreWinAnimations}, O::Win, 0},
    {"LimitZeroTargetsUnmetLoses", {0, false, false, false, 1, false}, {S::PreFailed}, O::Lose, 0},
    {"NegativeLimitLosesAndReadsZero", {-3, false, false, false, 1, false}, {S::PreFailed}, O::Lose, 0},
    {"NegativeLimitTargetsMetWinsAndReadsZero", {-1, true, false, false, 2, false}, {S::PreWinAnimations}, O::Win, 0},
    {"MovesLeftTargetsMetWinsAtOnce", {3, true, false, false, 1, false}, {S::PreWinAnimations}, O::Win, 3},
    {"MovesLeftTargetThatWaitsPlaysOn", {3, true, true, true, 1, false}, {}, O::None, 3},
    {"MovesLeftNothingMetPlaysOn", {3, false, false, false, 1, false}, {}, O::None, 3},
    {"SubLevelMetMovesToNextBoard", {3, false, false, true, 2, false}, {S::ChangeSubLevel}, O::None, 3},
    {"SingleBoardNeverChangesSubLevel", {3, false, false, true, 1, false}, {}, O::None, 3},
    {"TotalMetWinsBeforeSubLevelAndBomb", {3, true, false, true, 3, true}, {S::PreWinAnimations}, O::Win, 3},
    {"WaitingTotalStillMovesToNextBoard", {3, true, true, true, 2, false}, {S::ChangeSubLevel}, O::None, 3},
    {"BombOutWithMovesLeftFails", {4, false, false, false, 1, true}, {S::BombFailed}, O::None, 4},
    {"BombOutOverridesSubLevelChange",
     {4, false, false, true, 2, true},
     {S::ChangeSubLevel, S::BombFailed},
     O::None,
     4},
    {"BombOutDoesNotMatterOnceLimitIsUsedUp", {0, false, false, false, 1, true}, {S::PreFailed}, O::Lose, 0},
};

class WinLoseDecisionTest : public ::testing::TestWithParam<Case> {};

// Needs no world and no board, since the decision is computed from the facts alone. The states are
// compared as a whole list, so an extra state or another order fails: an expired bomb on a
// finished board must give ChangeSubLevel first and BombFailed after it.
TEST_P(WinLoseDecisionTest, DecidesAsTheRuleSays) {
    const Case& c = GetParam();
    WinLoseDecision d = DecideWinLose(c.facts);
    EXPECT_EQ(d.states, c.states);
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.limit, c.limitAfter);
}

// The row's name ends the test's name, so a new row needs a name that is unique and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Table, WinLoseDecisionTest, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The whole text is compared, down to the two spaces after the first word. The arguments are the
// outcome, the score, the stars and what is left of the limit, in that order.
TEST(WinLoseLineTest, ReadsAsAutomaticPlayWritesIt) {
    EXPECT_EQ(WinLoseLine(O::Win, 1840, 2, 3), "win  score 1840 stars 2 moves/time rest 3");
    EXPECT_EQ(WinLoseLine(O::Lose, 320, 0, 0), "lose  score 320 stars 0 moves/time rest 0");
}

}  // namespace
}  // namespace orv
