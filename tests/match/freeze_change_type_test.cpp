// A special piece made on a square with free squares below falls on at once; only the square it
// falls to names it, so the square it was made on is refilled and the move ends with every square
// and piece agreeing on each other (on the virtual clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/item_pool.h"
#include "board/square.h"
#include "cascade_scene.h"

namespace orv {
namespace {

using testing::CascadeScene;

TEST(FreezeChangeType, ASpecialMadeAboveFreeSquaresFallsAndLeavesItsSquareFree) {
    CascadeScene s({". . .", ". . .", ". . .", ". . ."}, {"0 1 2", "1 2 3", "2 3 4", "3 4 0"});
    // Take the two pieces under (0, 0) away, in the same frame the special is made there.
    for (int row : {1, 2}) {
        Item* gone = s.item(0, row);
        s.square(0, row).Item(nullptr);
        ItemPool::Instance().Release(*gone);
    }
    Item* plain = s.item(0, 0);
    plain->NextType(ItemsTypes::VERTICAL_STRIPED);
    plain->ChangeType({}, false, false);
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();

    int specials = 0;
    for (Square* sq : s.board().squaresArray) {
        ASSERT_NE(sq->Item(), nullptr) << "square " << sq->col << "," << sq->row << "\n" << s.fixture->dump();
        EXPECT_EQ(sq->Item()->square.get(), sq) << "square " << sq->col << "," << sq->row << " names a piece of another square";
        specials += sq->Item()->currentType == ItemsTypes::VERTICAL_STRIPED ? 1 : 0;
    }
    EXPECT_EQ(specials, 1);
    EXPECT_EQ(s.item(0, 2)->currentType, ItemsTypes::VERTICAL_STRIPED) << s.fixture->dump();
}

}  // namespace
}  // namespace orv
