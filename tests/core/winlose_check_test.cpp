// The controller's win/lose check on a real level description and board: the targets, the limit
// and time bombs decide the state, and automatic play writes its line and restarts the level.
#include <gtest/gtest.h>

#include "board/item_kinds.h"
#include "core/restart_level.h"
#include "core/win_lose.h"
#include "platform/log.h"
#include "winlose_scene.h"

namespace orv {
namespace {

using testing::LevelScene;

// The count is what is still to be collected, so 0 means the target is met. With waitForMoveOut
// set, a met target does not end the level while the limit is above zero.
TargetCounter destroyTarget(int count, bool waitForMoveOut = false) {
    TargetCounter c;
    c.targetLevel.name = "Pieces";
    c.count = count;
    c.NotFinishUntilMoveOut = waitForMoveOut;
    return c;
}

struct CheckCase {
    const char* name;
    int limit;
    int targetLeft;
    bool waits;
    bool bombOut;
    GameState want;
    int limitAfter;
};

// Each row gives the limit, the pieces left, whether the target waits, whether the bomb is out,
// the expected state and the limit afterwards. Met targets go before a bomb: with 0 left and the
// bomb out the level is won, with 4 left it fails. A limit of -2 is set to 0 when the level fails.
const CheckCase kCheckCases[] = {
    {"TargetsMetWithMovesLeftWin", 3, 0, false, false, GameState::PreWinAnimations, 3},
    {"ATargetThatWaitsKeepsPlaying", 3, 0, true, false, GameState::Playing, 3},
    {"TargetsMetAtLimitZeroWinEvenWhenWaiting", 0, 0, true, false, GameState::PreWinAnimations, 0},
    {"UnmetAtANegativeLimitFailsAndReadsZero", -2, 4, false, false, GameState::PreFailed, 0},
    {"ABombOutWithMovesLeftFails", 5, 4, false, true, GameState::BombFailed, 5},
    {"ABombOutDoesNotStopAWin", 5, 0, false, true, GameState::PreWinAnimations, 5},
};

class CheckWinLoseTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckWinLoseTest, SetsTheStateTheLevelCallsFor) {
    const CheckCase& c = GetParam();
    // The second list describes the pieces. "T2" is the third one in the first row, which is why
    // the bomb is fetched at column 2, row 0.
    LevelScene scene({". . .", ". . ."}, {"0 1 T2", "1 2 0"});
    scene.level().TargetCounters = {destroyTarget(c.targetLeft, c.waits)};
    scene.level().limit = c.limit;
    auto* bomb = scene.fixture->item(2, 0)->getComponent<itemTimeBomb>();
    ASSERT_NE(bomb, nullptr);
    // A timer at 0 means the bomb has run out; 6 leaves it ticking.
    bomb->timer = c.bombOut ? 0 : 6;
    // Set last, so that the check starts from Playing with targets, limit and bomb in place.
    scene.state(GameState::Playing);

    scene.controller->CheckWinLose();

    EXPECT_EQ(scene.controller->gameStatus(), c.want) << gameStateName(scene.controller->gameStatus());
    EXPECT_EQ(scene.level().limit, c.limitAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckWinLoseTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a bomb in play can go off: one whose piece is hidden (back in the pool) does not fail the level.
TEST(CheckWinLoseBombTest, AHiddenBombOutDoesNotFail) {
    // The same numbers as the table's row where a bomb fails the level: limit 5, 4 pieces left,
    // timer 0. The one difference is the inactive piece, so Playing must come from that.
    LevelScene scene({". . .", ". . ."}, {"0 1 T2", "1 2 0"});
    scene.level().TargetCounters = {destroyTarget(4)};
    scene.level().limit = 5;
    auto* bomb = scene.fixture->item(2, 0)->getComponent<itemTimeBomb>();
    ASSERT_NE(bomb, nullptr);
    bomb->timer = 0;
    bomb->gameObject().setActive(false);
    scene.state(GameState::Playing);

    scene.controller->CheckWinLose();

    EXPECT_EQ(scene.controller->gameStatus(), GameState::Playing) << gameStateName(scene.controller->gameStatus());
}

TEST(CheckWinLoseAutoplayTest, AutomaticPlayWritesTheResultAndRestartsTheLevel) {
    LevelScene scene({". . .", ". . ."}, {"0 1 2", "1 2 0"});
    scene.level().TargetCounters = {destroyTarget(2)};
    scene.level().limit = 0;
    LevelManager::Score = 480;
    scene.controller->stars = 1;
    scene.controller->DebugSettings.AI = true;
    std::string reported;
    // The callback is shared by all levels and refers to a local string. It is cleared again right
    // after the check, before the string goes out of scope.
    AutoplayWatch::onResult = [&](WinLoseOutcome o, const std::string& line) {
        EXPECT_EQ(o, WinLoseOutcome::Lose);
        reported = line;
    };
    LogCapture log;
    scene.state(GameState::Playing);
    scene.controller->CheckWinLose();
    AutoplayWatch::onResult = {};

    // The last number is the remaining limit, here 0. The callback and the log must carry the same
    // text.
    EXPECT_EQ(reported, "lose  score 480 stars 1 moves/time rest 0");
    EXPECT_TRUE(log.contains("lose  score 480 stars 1 moves/time rest 0"));
    EXPECT_TRUE(RestartLevel::exists());
}

TEST(CheckWinLoseAutoplayTest, WithTheSwitchOffOrNoOutcomeNothingIsWritten) {
    LevelScene scene({". . .", ". . ."}, {"0 1 2", "1 2 0"});
    scene.level().TargetCounters = {destroyTarget(2)};
    // Spans both checks below, so a line written by either one would be found at the end.
    LogCapture log;
    scene.state(GameState::Playing);
    scene.level().limit = 0;
    scene.controller->CheckWinLose();  // lost, but the switch is off
    scene.controller->DebugSettings.AI = true;
    scene.level().limit = 4;
    // The first check has moved the state on to a lost level, so it is set back to Playing for the
    // second.
    scene.state(GameState::Playing);
    scene.controller->CheckWinLose();  // the switch is on, but nothing is decided
    EXPECT_FALSE(log.contains("moves/time rest"));
    EXPECT_FALSE(RestartLevel::exists());
}

TEST(CheckWinLoseAutoplayTest, ADriverCanHoldTheRestart) {
    LevelScene scene({". . .", ". . ."}, {"0 1 2", "1 2 0"});
    scene.level().limit = 2;  // no targets: met
    scene.controller->DebugSettings.AI = true;
    // A shared flag that has to be lowered again after the check, or later tests with automatic
    // play would not restart either.
    AutoplayWatch::holdRestart = true;
    scene.state(GameState::Playing);
    scene.controller->CheckWinLose();
    AutoplayWatch::holdRestart = false;
    // Holding the restart does not change the outcome: the win is still decided and its state
    // entered.
    EXPECT_EQ(scene.controller->gameStatus(), GameState::PreWinAnimations);
    EXPECT_FALSE(RestartLevel::exists());
}

}  // namespace
}  // namespace orv
