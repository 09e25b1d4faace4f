// A kind change never leaves two squares naming one piece, nor a piece named by none: a special
// made above free squares falls on and leaves its square free, and a package that left its square
// while exploding makes no piece there over the one that fell in (on the virtual clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/item_pool.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/item_destruction.h"
#include "match/item_falling.h"
#include "match/special_effects.h"
#include "platform/world.h"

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
        EXPECT_EQ(sq->Item()->square.get(), sq)
            << "square " << sq->col << "," << sq->row << " names a piece of another square";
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
        EXPECT_EQ(it->square->Item(), it)
            << it->name() << " of " << it->square->col << "," << it->square->row << " is not its square's piece";
        cameInNamed = cameInNamed || it == cameIn;
    }
    EXPECT_TRUE(cameInNamed);
}

// The same piece at its end. It takes its square back for the special it carries when the square
// still stands empty and nothing passes through it (a package matched into a line keeps its
// special); it makes none when a piece has come in, or when a fall is passing through the square,
// which a special made there would stop.
struct GaveUpCase {
    const char* name;
    bool squareBelowEmptied;  // the square under it is emptied too, so a fall passes through
    bool waitForPieces;       // its end comes once pieces are on their way
    bool specialMade;
};

class FreezeGaveUpSquare : public ::testing::TestWithParam<GaveUpCase> {};

TEST_P(FreezeGaveUpSquare, APieceThatGaveUpItsSquareMakesItsSpecialOnlyWhereNothingComes) {
    const GaveUpCase& c = GetParam();
    CascadeScene s({". . .", ". . .", ". . .", ". . ."}, {"0 1 2", "1 2 3", "2 3 4", "3 4 0"});
    Item* leaving = s.item(1, 2);
    leaving->destroying = true;
    s.square(1, 2).Item(nullptr);
    if (c.squareBelowEmptied) {
        Item* below = s.item(1, 3);
        s.square(1, 3).Item(nullptr);
        ItemPool::Instance().Release(*below);
    }
    if (c.waitForPieces)
        ASSERT_TRUE(s.tw.runUntil(
            [&] {
                return c.squareBelowEmptied ? ItemFalling::FallPassesThrough(s.square(1, 2)) : s.item(1, 2) != nullptr;
            },
            2));
    leaving->NextType(ItemsTypes::VERTICAL_STRIPED);
    ItemDestruction::DestroyBehaviour(*leaving);
    FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    int specials = 0;
    for (Square* sq : s.board().squaresArray) {
        ASSERT_NE(sq->Item(), nullptr) << s.fixture->dump();
        EXPECT_EQ(sq->Item()->square.get(), sq);
        specials += sq->Item()->currentType == ItemsTypes::VERTICAL_STRIPED ? 1 : 0;
    }
    EXPECT_EQ(specials, c.specialMade ? 1 : 0) << s.fixture->dump();
    if (c.specialMade) EXPECT_EQ(s.item(1, 2)->currentType, ItemsTypes::VERTICAL_STRIPED) << s.fixture->dump();
    EXPECT_FALSE(leaving->gameObject().activeInHierarchy() && leaving->square && leaving->square->Item() != leaving)
        << "the piece stayed on the board without a square";
}

INSTANTIATE_TEST_SUITE_P(Cases, FreezeGaveUpSquare,
                         ::testing::Values(GaveUpCase{"NothingCame", false, false, true},
                                           GaveUpCase{"APieceCameIn", false, true, false},
                                           GaveUpCase{"AFallPassesThrough", true, true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A protected special (made by this move's match) that carries a kind when it goes off: its own
// special takes its square, and it leaves the board instead of staying on as a piece that no
// square holds, which the move would wait for.
TEST(FreezeChangeType, AProtectedSpecialThatMakesItsOwnSpecialLeavesTheBoard) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, {"0 1 2 3", "1 V2 3 4", "2 3 4 0", "3 4 0 1"});
    Item* striped = s.item(1, 1);
    ASSERT_EQ(striped->currentType, ItemsTypes::VERTICAL_STRIPED);
    striped->dontDestroyForThisCombine = true;
    striped->NextType(ItemsTypes::PACKAGE);
    striped->DestroyItem(false, true, s.item(0, 0), false);
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    for (Item* it : World::current().findObjectsOfType<Item>()) {
        if (!it->gameObject().activeInHierarchy() || it->destroying) continue;
        ASSERT_NE(it->square.get(), nullptr) << it->name() << " has no square\n" << s.fixture->dump();
        EXPECT_EQ(it->square->Item(), it)
            << it->name() << " of " << it->square->col << "," << it->square->row << " is not its square's piece\n"
            << s.fixture->dump();
    }
}

}  // namespace
}  // namespace orv
