// Pieces: creation from the pool, the kind change that keeps the colour, the time bomb's
// countdown, and the chocolate's spread step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/field_board.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/item_pool.h"
#include "board/square.h"
#include "platform/log.h"
#include "platform/render.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;
using testing::BoardFixtureOptions;

// As a member of the fixture, the world is new for each test and outlives the BoardFixture that a
// test keeps as a local.
struct ItemTest : ::testing::Test {
    testing::TestWorld world;
};

TEST_F(ItemTest, KindChangeKeepsTheColourOnTheSameSquare) {
    BoardFixture f({". . ."}, {"2 0 1"});
    Item* old = f.item(0, 0);
    Item* made = nullptr;
    // NextType only notes the wanted kind; ChangeType carries it out and hands the replacement to
    // the callback. The frame in between gives the change time to finish before the square is
    // looked at again.
    old->NextType(ItemsTypes::VERTICAL_STRIPED);
    old->ChangeType([&](Item* i) { made = i; });
    world.frame();
    Item* now = f.item(0, 0);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(made, now);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->currentType, ItemsTypes::VERTICAL_STRIPED);
    EXPECT_EQ(now->debugType, ItemsTypes::VERTICAL_STRIPED);
    EXPECT_EQ(now->color(), 2);
    // The last part of the sprite's name is the colour, so a replacement that lost colour 2 would
    // show here as well.
    EXPECT_EQ(now->spriteRenderer()->sprite, "item/striped_v/2");
    EXPECT_EQ(old->NextType(), ItemsTypes::NONE);
    EXPECT_FALSE(old->gameObject().activeSelf());  // back in the pool
    // The board keeps kind and colour a second time in cells(), where index 0 is square (0, 0).
    // Both copies have to follow the change.
    EXPECT_EQ(f.board().cells().kind[0], static_cast<int>(ItemsTypes::VERTICAL_STRIPED));
    EXPECT_EQ(f.board().cells().color[0], 2);
}

TEST_F(ItemTest, KindChangeWithNothingPendingDoesNothing) {
    BoardFixture f({". ."}, {"1 0"});
    Item* old = f.item(0, 0);
    bool called = false;
    old->ChangeType([&](Item*) { called = true; });
    world.frame();
    EXPECT_EQ(f.item(0, 0), old);
    EXPECT_FALSE(called);
    // A change with nothing to do must not leave a routine waiting in the world.
    EXPECT_EQ(world.world.routines().liveCount(), 0u);
}

TEST_F(ItemTest, SetTypeCanDestroyTheBlockUnderThePiece) {
    BoardFixture f({"J ."}, {"3 0"});
    // The second argument asks for the block to go: the J layer is counted as 0 afterwards, while
    // the piece keeps its colour 3.
    f.item(0, 0)->SetType(ItemsTypes::PACKAGE, true);
    world.frame();
    EXPECT_EQ(f.item(0, 0)->currentType, ItemsTypes::PACKAGE);
    EXPECT_EQ(f.item(0, 0)->color(), 3);
    EXPECT_EQ(f.square(0, 0).LayersCount(), 0);
}

TEST_F(ItemTest, PooledPiecesAreReusedFresh) {
    BoardFixture f({". ."}, {"1 0"});
    Item* first = f.item(0, 0);
    // These flags are dirtied on purpose, because the pool hands out the same object again and
    // must not pass on the state of its last use.
    first->destroyNext = true;
    first->falling = true;
    first->DestroyItem();
    EXPECT_EQ(f.item(0, 0), nullptr);
    Item* again = f.square(0, 0).GenItem(false, ItemsTypes::NONE, 4);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->destroying);
    EXPECT_FALSE(again->destroyNext);
    EXPECT_FALSE(again->falling);
    EXPECT_EQ(again->color(), 4);
    EXPECT_EQ(f.item(0, 0), again);
}

TEST_F(ItemTest, MissingPoolEntryIsLoggedAndMakesNoPiece) {
    BoardFixture f({". ."}, {"1 0"});
    ItemPool::Instance().RemoveEntry("SPIRAL");
    LogCapture log;
    // The square is emptied first, so that the null at the end shows that no piece was made rather
    // than that an old one was replaced.
    f.item(1, 0)->DestroyItem();
    EXPECT_EQ(f.square(1, 0).GenItem(false, ItemsTypes::SPIRAL, -1), nullptr);
    EXPECT_TRUE(log.contains("there is no SPIRAL in pool "));
    EXPECT_EQ(f.item(1, 0), nullptr);
}

TEST_F(ItemTest, FallingPieceStartsOneSquareBehindItsSquare) {
    BoardFixture f({". .", ". ."}, {"1 0", "0 1"});
    f.item(0, 1)->DestroyItem();
    Item* i = f.square(0, 1).GenItem(true, ItemsTypes::NONE, -1);
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->JustCreatedItem());
    EXPECT_TRUE(i->needFall);
    Vec3 sq = f.square(0, 1).worldPosition();
    // The new piece waits one square height above its own square, ready to fall into it.
    EXPECT_FLOAT_EQ(i->transform().position().y, sq.y + f.board().squareHeight);
    // Colour -1 leaves the choice to a draw, so the test can check no more than the range 0 to 4.
    EXPECT_GE(i->color(), 0);
    EXPECT_LT(i->color(), 5);
}

TEST_F(ItemTest, TimeBombCountsDownOncePerTurnFromAtLeastTen) {
    struct Case {
        // The start is the larger of bombTimer and 10: 7 is raised to 10, while 12 stays 12.
        int bombTimer;
        int start;
    } cases[] = {{0, 10}, {7, 10}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bombTimer);
        BoardFixtureOptions o;
        o.board["bombTimer"] = c.bombTimer;
        BoardFixture f({". ."}, {"T2 0"}, o);
        auto* bomb = f.item(0, 0)->getComponent<itemTimeBomb>();
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->timer, c.start);
        EXPECT_EQ(bomb->startTimer, c.start);
        for (int t = 0; t < 3; ++t) f.stand().raiseTurnEnd();
        EXPECT_EQ(bomb->timer, c.start - 3);
        EXPECT_EQ(bomb->label, std::to_string(c.start - 3));
        // From 10 the bomb has now had 23 turn ends, which would give -13 without a floor. It
        // stops at 0, and AddTurns counts up from there.
        for (int t = 0; t < 20; ++t) f.stand().raiseTurnEnd();
        EXPECT_EQ(bomb->timer, 0);
        bomb->AddTurns(5);
        EXPECT_EQ(bomb->timer, 5);
        // A bomb that left the board counts no more.
        f.item(0, 0)->DestroyItem();
        f.stand().raiseTurnEnd();
        // The bomb can still be read after DestroyItem because the piece goes back to the pool
        // instead of being freed.
        EXPECT_EQ(bomb->timer, 5);
    }
}

TEST_F(ItemTest, ChocolateSpreadsToTheFirstNeighbourThatHoldsAPieceItMayEat) {
    BoardFixture f({". . .", ". C .", ". S ."}, {"0 1 2", "3 . 4", "1 . 0"});
    Square& origin = f.square(1, 1);
    // The caller decides what may be eaten. The order of the neighbours, top, left, right, is the
    // board's own.
    auto plainOnly = [](const Item& i) { return i.currentType == ItemsTypes::NONE; };
    // Bottom is sugar (no piece), so the top neighbour is taken.
    Square* eaten = f.board().SpreadChocolateFrom(origin, plainOnly);
    ASSERT_EQ(eaten, &f.square(1, 0));
    EXPECT_EQ(eaten->GetTopType(), SquareTypes::ThrivingBlock);
    EXPECT_EQ(eaten->Item(), nullptr);
    EXPECT_FALSE(eaten->CanGoInto());
    // Then left, then right.
    EXPECT_EQ(f.board().SpreadChocolateFrom(origin, plainOnly), &f.square(0, 1));
    f.square(2, 1).Item()->NextType(ItemsTypes::NONE);
    // A filter that refuses everything must leave the board as it was, so the right neighbour is
    // still there for the next call.
    EXPECT_EQ(f.board().SpreadChocolateFrom(origin, [](const Item&) { return false; }), nullptr);
    EXPECT_EQ(f.board().SpreadChocolateFrom(origin, plainOnly), &f.square(2, 1));
    EXPECT_EQ(f.board().SpreadChocolateFrom(origin, plainOnly), nullptr);
    // The four are the origin and the three neighbours eaten above. The sugar square below never
    // held a piece and stays as it is.
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::ThrivingBlock), 4);
}

// A falling piece finds what is ahead of it among the moving pieces: a piece is on that list
// exactly while `falling` or `needFall` is up, however the flags are set, and leaves it when it
// goes.
TEST_F(ItemTest, APieceIsMovingWhileEitherFallFlagIsUp) {
    // Counting entries instead of asking for presence also catches a piece listed twice, which
    // would give 2.
    auto times = [](const Item* it) {
        long n = 0;
        for (const Item::MovingMark* mark : Item::Moving()) n += &mark->piece == it;
        return n;
    };
    BoardFixture f({". ."}, {"1 0"});
    Item* a = f.item(0, 0);
    Item* b = f.item(1, 0);
    // The steps build on one another: each starts from the flags the one before left, so their
    // order can't be changed freely.
    struct Step {
        const char* what;
        std::function<void()> change;
        long a, b;
    } steps[] = {
        {"at rest", [] {}, 0, 0},
        {"falling", [&] { a->falling = true; }, 1, 0},
        {"given a square too", [&] { a->needFall = true; }, 1, 0},
        {"the fall over, the square still to go to", [&] { a->falling = false; }, 1, 0},
        {"the other takes the flag's value", [&] { b->needFall = a->needFall; }, 1, 1},
        {"at rest again", [&] { a->needFall = false; }, 0, 1},
        {"a flag set to what it was",
         [&] {
             // Writing a value the flag already has must neither add a second entry nor take one
             // away.
             a->falling = false;
             b->needFall = true;
         },
         0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(times(a), s.a);
        EXPECT_EQ(times(b), s.b);
    }
    // A moving piece that is destroyed leaves the list.
    const std::size_t before = Item::Moving().size();
    GameObject& gone = GameObject::create("Gone");
    Item& piece = gone.addComponent<Item>();
    piece.falling = true;
    EXPECT_EQ(Item::Moving().size(), before + 1);
    destroy(&gone);
    // The entry is looked for after a frame, which lets the destruction take effect. The reference
    // to the piece must not be used from here on.
    world.frame();
    EXPECT_EQ(Item::Moving().size(), before);
    EXPECT_EQ(times(b), 1);
}

}  // namespace
}  // namespace orv
