// A kind change never leaves two squares naming one piece, nor a piece named by none: a special
// made above free squares falls on and leaves its square free, and a package that left its square
// while exploding makes no piece there over the one that fell in (on the virtual clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/item_pool.h"
#include "board/square.h"
#include "match/item_destruction.h"
#include "match/special_effects.h"
#include "platform/world.h"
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

// A piece whose end comes after it left its square (a package clears its square while it
// explodes, then waits) and whose square a falling piece has taken meanwhile: its kind change
// makes no piece there over the one that came in.
TEST(FreezeChangeType, APieceThatLeftItsSquareMakesNoSpecialOverThePieceThatFellIn) {
    CascadeScene s({". . .", ". . .", ". . .", ". . ."}, {"0 1 2", "1 2 3", "2 3 4", "3 4 0"});
    Item* leaving = s.item(1, 2);
    leaving->destroying = true;
    s.square(1, 2).Item(nullptr);
    ASSERT_TRUE(s.tw.runUntil([&] { return s.item(1, 2) != nullptr; }, 2));
    Item* cameIn = s.item(1, 2);
    ASSERT_NE(cameIn, leaving);

    leaving->NextType(ItemsTypes::VERTICAL_STRIPED);
    leaving->ChangeType({}, true, true);
    FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();

    // Every piece on the board is named by its square, and the one that came in is among them.
    bool cameInNamed = false;
    for (Item* it : World::current().findObjectsOfType<Item>()) {
        if (!it->square || it == leaving) continue;  // its own end would pool it
        EXPECT_EQ(it->square->Item(), it) << it->name() << " of " << it->square->col << "," << it->square->row
                                          << " is not its square's piece";
        cameInNamed = cameInNamed || it == cameIn;
    }
    EXPECT_TRUE(cameInNamed);
}

// The same piece at its end, with its square still empty and pieces on their way through it: its
// pending kind is dropped, so nothing is made in their path.
TEST(FreezeChangeType, APieceThatGaveUpItsSquareMakesNoSpecialAtItsEnd) {
    CascadeScene s({". . .", ". . .", ". . .", ". . ."}, {"0 1 2", "1 2 3", "2 3 4", "3 4 0"});
    Item* leaving = s.item(1, 2);
    leaving->destroying = true;
    s.square(1, 2).Item(nullptr);
    leaving->NextType(ItemsTypes::VERTICAL_STRIPED);
    ItemDestruction::DestroyBehaviour(*leaving);
    FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    for (Square* sq : s.board().squaresArray) {
        ASSERT_NE(sq->Item(), nullptr) << s.fixture->dump();
        EXPECT_EQ(sq->Item()->square.get(), sq);
        EXPECT_EQ(sq->Item()->currentType, ItemsTypes::NONE) << "square " << sq->col << "," << sq->row;
    }
}

}  // namespace
}  // namespace orv
