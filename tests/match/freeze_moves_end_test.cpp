// Every move ends. The bot's runs that used to stay open for good, each replayed from its level and
// seed, are decided with no move left to the no-progress check; the falls wait only behind a piece
// with further to go; and a move that makes no progress anyway is ended with one error, its pieces
// put back on their squares (on the virtual clock).
#include <gtest/gtest.h>

#include <string>

#include "board/item.h"
#include "board/square.h"
#include "bot/autoplay.h"
#include "cascade_scene.h"
#include "match/item_falling.h"
#include "platform/log.h"
#include "support/bot_replay.h"

namespace orv {
namespace {

using testing::CascadeScene;

using testing::Replay;

class FreezeReplays : public ::testing::TestWithParam<Replay> {};

TEST_P(FreezeReplays, TheRunIsDecidedAndEveryMoveEndsOnItsOwn) {
    const Replay& r = GetParam();
    testing::expectDecidedOnItsOwn(r, runAutoplay(r.level, r.seed, {}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FreezeReplays,
    ::testing::Values(Replay{1, 310, "a later piece fell through earlier ones and held them"},
                      Replay{11, 43, "four pieces held above one resting on a square they had to pass"},
                      Replay{6, 169, "a protected striped piece stayed after its own special took its square"},
                      Replay{11, 49, "the hint showed a line through a colour bomb that the swap refused"},
                      Replay{8, 464, "the hint showed a line through a colour bomb that the swap refused"},
                      Replay{8, 146, "the colour-bomb hint named no piece to move"},
                      Replay{9, 125, "a time bomb swapped with a colour bomb stayed drawn on the other square"}),
    testing::replayName);

// A piece falling down the middle column towards row 4, drawn at row 1, with another piece half a
// unit ahead of it: it waits behind that piece only when the piece is still moving and its own
// square lies further on.
struct AheadCase {
    const char* name;
    int otherRow;  // the square the piece ahead has
    bool otherMoving;
    bool held;
};

class FreezeHeldBehind : public ::testing::TestWithParam<AheadCase> {};

TEST_P(FreezeHeldBehind, AFallWaitsOnlyBehindAPieceWithFurtherToGo) {
    const AheadCase& c = GetParam();
    CascadeScene s({". . .", ". . .", ". . .", ". . .", ". . .", ". . ."},
                   {"0 1 2", "1 2 3", "2 3 4", "3 4 0", "4 0 1", "0 1 2"});
    Item* falling = s.item(1, 1);
    Item* ahead = s.item(1, 2);
    for (int row = 3; row < 6; ++row) s.square(1, row).Item(nullptr);
    s.square(1, 1).Item(nullptr);
    s.square(1, 2).Item(nullptr);
    s.square(1, 4).Item(falling);
    falling->square = &s.square(1, 4);
    falling->falling = true;
    s.square(1, c.otherRow).Item(ahead);
    ahead->square = &s.square(1, c.otherRow);
    ahead->falling = c.otherMoving;
    const Vec3 at = s.square(1, 1).worldPosition();
    falling->transform().setPosition(at);
    ahead->transform().setPosition(at + Vec3(0, -0.5f, 0));
    EXPECT_EQ(ItemFalling::HeldBehind(*falling, at, Vec3(0, -1, 0)), c.held);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreezeHeldBehind,
                         ::testing::Values(AheadCase{"RestingOnASquareItPasses", 2, false, false},
                                           AheadCase{"OvertakenFallingToASquareItPasses", 2, true, false},
                                           AheadCase{"FallingFurther", 5, true, true},
                                           AheadCase{"FallingToASquareBeforeItsOwn", 3, true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A fall that never finishes (the piece is marked falling, drawn a cell above its square, and
// nothing moves it) holds the move; after ten seconds without progress one error names it, it is
// put on its square and the move ends as usual.
TEST(FreezeNoProgress, AStuckMoveIsEndedWithOneErrorAndEveryPieceOnItsSquare) {
    CascadeScene s({". . .", ". . .", ". . ."}, {"0 1 2", "1 2 0", "2 0 1"});
    Item* stuck = s.item(1, 1);
    stuck->falling = true;
    const Vec3 home = stuck->transform().position();
    stuck->transform().setPosition(home + Vec3(0, 1.2f, 0));
    s.controller->DragBlocked(true);
    LogCapture log;
    FallingDown::FindMatches();
    s.tw.runFor(FallingDown::kNoProgressSeconds - 1);
    EXPECT_TRUE(s.controller->findMatchesStarted) << "ended before the time";
    ASSERT_TRUE(s.runToRest(3)) << s.fixture->dump();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("square 1,1")) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_FALSE(stuck->falling);
    EXPECT_LT(Vec3::distance(stuck->transform().position(), home), 0.01f);
    EXPECT_EQ(s.square(1, 1).Item(), stuck);
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
    EXPECT_FALSE(s.controller->DragBlocked());
}

}  // namespace
}  // namespace orv
