// Chocolate growth at the end of a turn: one square per turn, a one-second cool-down, nothing
// after a turn in which chocolate left the board, and dispensers taking over once present.
#include <gtest/gtest.h>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "board/thriving_block.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;

struct ChocolateTest : ::testing::Test {
    testing::TestWorld world;

    // Ends a move: the next move number, then the turn-end event.
    static void endTurn(BoardFixture& f) {
        ++f.stand().moveID;
        f.stand().raiseTurnEnd();
    }
};

TEST_F(ChocolateTest, GrowsOneSquarePerTurnOntoPlainPieces) {
    BoardFixture f({". . . .", "C . . C", ". . . ."}, {"0 1 2 3", ". V2 4 .", "1 2 3 4"});
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 3);
    // The same move again: nothing, each block acts once per move.
    f.stand().raiseTurnEnd();
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 3);
    // A new move within the second: the cool-down holds every block.
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 3);
    world.runFor(1.1);
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 4);
    // The striped piece next to the first block is never eaten by chocolate on its own.
    EXPECT_EQ(f.item(1, 1)->currentType, ItemsTypes::VERTICAL_STRIPED);
}

TEST_F(ChocolateTest, NothingGrowsAfterATurnInWhichChocolateLeft) {
    BoardFixture f({"C C . . .", ". . . . ."});
    f.square(0, 0).RemoveTopLayer();
    EXPECT_TRUE(f.stand().thrivingBlockDestroyed);
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 1);
    // The next move's cascade clears the flag; then growth resumes.
    f.stand().thrivingBlockDestroyed = false;
    world.runFor(1.1);
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 2);
}

TEST_F(ChocolateTest, OnlyTheBoardBeingPlayedGrows) {
    BoardFixture f({"C . ."});
    f.stand().current = nullptr;
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 1);
}

TEST_F(ChocolateTest, DispensersTakeOverAndEatSpecialPiecesButNotIngredients) {
    BoardFixture f({"D . . C", ". . . ."}, {". V1 2 .", "I0 3 4 0"});
    EXPECT_TRUE(f.stand().thrivingBlockMachine);
    auto* dispenser = f.square(0, 0).GetSubSquare().getComponent<ChocoSpreadBlock>();
    ASSERT_NE(dispenser, nullptr);
    EXPECT_EQ(dispenser->key, "1");
    // Below is an ingredient, so the dispenser grows to the right, onto the striped piece.
    endTurn(f);
    EXPECT_EQ(f.stand().Res, 1);
    EXPECT_EQ(f.square(1, 0).GetTopType(), SquareTypes::ThrivingBlock);
    EXPECT_EQ(f.item(0, 1)->currentType, ItemsTypes::INGREDIENT);
    // The chocolate block at (3, 0) does not grow while a dispenser is on the board; the dispenser
    // grows on from its last chocolate.
    world.runFor(1.1);
    endTurn(f);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 3);
    EXPECT_EQ(f.square(1, 1).GetTopType(), SquareTypes::ThrivingBlock);
    EXPECT_EQ(f.square(3, 1).GetTopType(), SquareTypes::EmptySquare);
    // Without its dispenser the chocolate grows on its own again.
    f.square(0, 0).RemoveTopLayer();
    world.frame();
    EXPECT_FALSE(f.stand().thrivingBlockMachine);
}

}  // namespace
}  // namespace orv
