// The cascade's lock when the board it settles is left before it comes to rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cascade_scene.h"

namespace orv {
namespace {

using testing::CascadeScene;

// Leaving the board in the middle of a cascade (the level is closed, the next sub-level comes)
// must not keep the lock: the next board's first move runs a loop of its own and ends.
TEST(CascadeLock, ABoardLeftWhileSettlingLetsTheNextMoveRunItsOwnLoop) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, {"0 0 0 1", "1 2 3 4", "2 3 4 1", "3 4 1 2"});
    FallingDown::FindMatches();
    s.tw.frame();
    ASSERT_TRUE(s.controller->findMatchesStarted);
    const auto boards = s.controller->fieldBoards;
    s.controller->fieldBoards.clear();
    s.tw.runFor(2);
    EXPECT_FALSE(s.controller->findMatchesStarted);
    EXPECT_EQ(s.turnEnds, 0);

    s.controller->fieldBoards = boards;
    FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    EXPECT_EQ(s.cascade->loopsStarted, 2);
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
}

}  // namespace
}  // namespace orv
