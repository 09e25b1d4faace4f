// The board grid: lookups, square predicates per blocker kind, the checkerboard, piece queries,
// falling sequences and entry squares, built from text fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;
using testing::BoardFixtureOptions;

struct FieldBoardTest : ::testing::Test {
    testing::TestWorld world;
};

TEST_F(FieldBoardTest, LookupsOutsideTheGridYieldNoneOrClamp) {
    BoardFixture f({". . .", ". . .", ". . ."});
    FieldBoard& b = f.board();
    struct Case {
        int col, row;
        bool safe;
        int wantCol, wantRow;  // -1: none
    } cases[] = {
        {-1, 0, false, -1, -1}, {3, 0, false, -1, -1}, {0, -1, false, -1, -1}, {0, 3, false, -1, -1},
        {-1, 0, true, 0, 0},    {3, 0, true, 2, 0},    {5, 7, true, 2, 2},     {-4, -4, true, 0, 0},
        {1, 2, false, 1, 2},    {1, 2, true, 1, 2},
    };
    for (const Case& c : cases) {
        Square* s = b.GetSquare(c.col, c.row, c.safe);
        SCOPED_TRACE(::testing::Message() << "(" << c.col << ", " << c.row << ") safe=" << c.safe);
        if (c.wantCol < 0) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->col, c.wantCol);
            EXPECT_EQ(s->row, c.wantRow);
        }
    }
    // The vector form rounds to the nearest square, halves to the even one.
    EXPECT_EQ(b.GetSquare(Vec2{1.4f, 0.6f}), b.GetSquare(1, 1));
    EXPECT_EQ(b.GetSquare(Vec2{0.5f, 1.5f}), b.GetSquare(0, 2));
    EXPECT_EQ(b.GetSquare(Vec2{2.5f, 0}), b.GetSquare(2, 0));
    EXPECT_EQ(b.GetSquare(Vec2{3.2f, 0}), nullptr);
}

}  // namespace
}  // namespace orv
