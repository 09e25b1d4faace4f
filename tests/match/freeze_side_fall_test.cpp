// A piece falling down a column that nothing refills from above passes the squares on its way; a
// neighbour does not slide into one of them in front of it, which would leave the falling piece
// held above the slid one for good and the move open (on the virtual clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/item_falling.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::CascadeScene;

// The middle column lies under a block and is fed only from the side: the left column, whose
// entry is two rows lower. Clearing the three pieces under the middle column's second piece sends
// that piece down past a square the left column's piece beside it reaches first by sliding.
TEST(FreezeSideFall, AFallingPieceIsNotCutOffBySideFalling) {
    BoardFixtureOptions options;
    options.board["cells"] = nlohmann::json::array({{{"at", {0, 2}}, {"enter", true}}});
    CascadeScene s({"_ B _", "_ . _", ". . _", ". . _", ". . _", ". . _"},
                   {". . .", ". 2 .", "1 3 .", "2 4 .", "3 0 .", "4 1 ."}, options);
    ASSERT_TRUE(s.square(0, 2).isEnterPoint);
    for (int row : {3, 4, 5}) s.item(1, row)->DestroyItem(false, true, nullptr, false);
    ASSERT_TRUE(s.runToRest()) << "the move never ended\n" << s.fixture->dump();
    // Column 0 is refilled; column 1 keeps its top squares empty (nothing reaches them) but has
    // no gap under a piece.
    for (int row = 2; row < 6; ++row) EXPECT_NE(s.item(0, row), nullptr) << s.fixture->dump();
    bool pieceAbove = false;
    for (int row = 1; row < 6; ++row) {
        if (pieceAbove) EXPECT_NE(s.item(1, row), nullptr) << "gap at row " << row << "\n" << s.fixture->dump();
        pieceAbove = pieceAbove || s.item(1, row);
    }
    for (Square* sq : s.board().squaresArray)
        if (Item* it = sq->Item()) {
            const Vec3 p = it->transform().position(), q = sq->worldPosition();
            EXPECT_LT(Vec3::distance(Vec3(p.x, p.y, 0), Vec3(q.x, q.y, 0)), 0.01f)
                << "piece of " << sq->col << "," << sq->row << " rests away from its square";
        }
}

// The check itself: a square is passed while a piece that was given a square further down has
// still to go through it, and no longer once the piece is clear of it.
TEST(FreezeSideFall, ASquareIsPassedUntilTheFallingPieceIsClearOfIt) {
    CascadeScene s({". B .", ". . .", ". . .", ". . ."}, {"0 . 1", "1 2 3", "2 3 4", "3 4 0"});
    Item* top = s.item(1, 1);
    // Take the two pieces under it away; the piece at the top is given the bottom square.
    for (int row : {2, 3}) {
        Item* gone = s.item(1, row);
        s.square(1, row).Item(nullptr);
        gone->gameObject().setActive(false);
    }
    ItemFalling::ReplaceCurrentSquareToFalling(*top, s.square(1, 3));
    EXPECT_TRUE(ItemFalling::FallPassesThrough(s.square(1, 2)));
    const Vec3 bottom = s.square(1, 3).worldPosition();
    top->transform().setPosition({bottom.x, bottom.y, bottom.z - 0.2f});
    EXPECT_FALSE(ItemFalling::FallPassesThrough(s.square(1, 2)));
}

}  // namespace
}  // namespace orv
