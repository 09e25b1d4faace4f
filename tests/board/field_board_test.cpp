// The board grid: lookups, square predicates per blocker kind, the checkerboard, piece queries,
// falling sequences and entry squares, built from text fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "board/board_cycle.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/square.h"
#include "platform/physics2d.h"
#include "platform/render.h"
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

TEST_F(FieldBoardTest, PredicatesFollowTheTopLayerOfEachKind) {
    BoardFixture f({". J S W B C V U G M D _ J+B"});
    struct Case {
        int col;
        const char* code;
        bool into, out, obstacle, free, available, undestroyable, destroyableObstacle, piece;
    } cases[] = {
        {0, ".", true, true, false, true, true, false, false, true},
        {1, "J", true, true, false, true, true, false, false, true},
        {2, "S", false, false, true, false, true, false, true, false},
        {3, "W", true, false, true, false, true, false, false, true},
        {4, "B", false, false, true, false, true, false, true, false},
        {5, "C", false, false, true, false, true, false, true, false},
        {6, "V", false, false, true, false, true, false, true, false},
        {7, "U", false, false, true, false, false, true, false, false},
        // A big block lies under the pieces; it is cleared, not hit away.
        {8, "G", true, true, false, true, true, false, false, true},
        {9, "M", false, false, true, false, true, false, true, false},
        {10, "D", false, false, true, false, true, false, true, false},
        {11, "_", false, false, true, false, false, false, false, false},
        // The solid block on top decides, not the jelly under it.
        {12, "J+B", false, false, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Square& s = f.square(c.col, 0);
        EXPECT_EQ(s.CanGoInto(), c.into);
        EXPECT_EQ(s.CanGoOut(), c.out);
        EXPECT_EQ(s.IsObstacle(), c.obstacle);
        EXPECT_EQ(s.IsFree(), c.free);
        EXPECT_EQ(s.IsAvailable(), c.available);
        EXPECT_EQ(s.IsUndestroyable(), c.undestroyable);
        EXPECT_EQ(s.IsHaveDestroybleObstacle(), c.destroyableObstacle);
        EXPECT_EQ(s.Item() != nullptr, c.piece);
    }
    EXPECT_TRUE(f.square(11, 0).IsNone());
    EXPECT_EQ(f.square(12, 0).LayersCount(), 2);
    EXPECT_EQ(f.square(12, 0).GetTopType(), SquareTypes::SolidBlock);
    // Removing the solid block leaves the jelly, which lets pieces in again.
    f.square(12, 0).RemoveTopLayer();
    EXPECT_EQ(f.square(12, 0).GetTopType(), SquareTypes::JellyBlock);
    EXPECT_TRUE(f.square(12, 0).CanGoInto());
}

TEST_F(FieldBoardTest, CheckerboardAlternatesBetweenNeighbours) {
    for (int cols : {3, 4, 5, 6}) {
        SCOPED_TRACE(cols);
        std::string row;
        for (int c = 0; c < cols; ++c) row += c ? " ." : ".";
        BoardFixture f({row, row, row});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < cols; ++c) {
                bool flag = f.square(c, r).chessColor;
                if (c + 1 < cols) EXPECT_NE(flag, f.square(c + 1, r).chessColor) << c << "," << r;
                if (r + 1 < 3) EXPECT_NE(flag, f.square(c, r + 1).chessColor) << c << "," << r;
            }
        if (cols % 2 == 0) {
            EXPECT_EQ(f.square(0, 1).chessColor, f.square(1, 0).chessColor);
            EXPECT_NE(f.square(0, 1).chessColor, f.square(0, 0).chessColor);
        }
        // The flagged squares show the alternate picture.
        for (Square* s : f.board().GetSquares())
            EXPECT_EQ(s->spriteRenderer()->sprite, s->chessColor ? f.board().squareSprite1 : f.board().squareSprite0);
    }
}

TEST_F(FieldBoardTest, GetRandomItemsDrawsDistinctPlainPieces) {
    // Three plain pieces; the rest are special, or holes, or blocked.
    BoardFixture f({". . . . .", ". . B _ ."}, {"0 1 2 V1 M", "P0 L2 . . T3"});
    auto plain = f.board().GetItems(true, nullptr, true);
    ASSERT_EQ(plain.size(), 3u);
    struct Case {
        int count;
        std::size_t want;
    } cases[] = {{5, 3}, {3, 3}, {2, 2}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        auto got = f.board().GetRandomItems(c.count);
        ASSERT_EQ(got.size(), c.want) << c.count;
        std::set<Item*> distinct(got.begin(), got.end());
        EXPECT_EQ(distinct.size(), got.size());
        for (Item* i : got) EXPECT_NE(std::find(plain.begin(), plain.end(), i), plain.end());
    }
    // A piece being destroyed or waiting for a kind change is not plain any more.
    f.item(0, 0)->destroying = true;
    f.item(1, 0)->NextType(ItemsTypes::PACKAGE);
    auto left = f.board().GetRandomItems(5);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], f.item(2, 0));
}

TEST_F(FieldBoardTest, EmptySquaresAreThoseNewPiecesCanStillReach) {
    // Column 1 is closed by a solid block; column 3 has no entry (a hole on top, no entry set).
    BoardFixture f({". . . _", ". B . .", ". . . .", ". . . ."});
    for (auto [c, r] : {std::pair{0, 2}, {1, 3}, {2, 0}, {3, 2}}) {
        Square& s = f.square(c, r);
        s.Item()->DestroyItem();
        ASSERT_EQ(s.Item(), nullptr);
    }
    std::vector<Square*> empty = f.board().GetEmptySquares();
    std::set<std::pair<int, int>> got;
    for (Square* s : empty) got.insert({s->col, s->row});
    EXPECT_EQ(got, (std::set<std::pair<int, int>>{{0, 2}, {2, 0}}));
    EXPECT_TRUE(f.square(1, 3).IsSolidAbove());
    EXPECT_FALSE(f.square(3, 2).linkedEnterSquare);
}

TEST_F(FieldBoardTest, FallingSequencesRunFromEachEntrySquare) {
    BoardFixtureOptions upwards;
    upwards.board["fall"] = "up";
    BoardFixtureOptions teleported;
    teleported.board["cells"] = {{{"at", {0, 1}}, {"teleport", {1, 0}}}};
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        BoardFixtureOptions options;
        // Per square, row by row: its order number in its sequence.
        std::vector<std::vector<int>> order;
        std::vector<std::pair<int, int>> entries;
    } cases[] = {
        {"down", {". .", ". .", ". ."}, {}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 0}}},
        {"up", {". .", ". .", ". ."}, upwards, {{2, 2}, {1, 1}, {0, 0}}, {{0, 2}, {1, 2}}},
        // Pieces leaving (0, 1) come back at the top of column 1, which has no entry of its own.
        {"teleport", {". .", ". .", "_ ."}, teleported, {{0, 2}, {1, 3}, {-1, 4}}, {{0, 0}}},
        {"hole in a column", {".", "_", "."}, {}, {{0}, {-1}, {0}}, {{0, 0}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f(c.rows, {}, c.options);
        std::vector<std::pair<int, int>> entries;
        for (Square* s : f.board().GetSquares())
            if (s->isEnterPoint) entries.push_back({s->col, s->row});
        EXPECT_EQ(entries, c.entries);
        for (int r = 0; r < f.board().maxRows(); ++r)
            for (int col = 0; col < f.board().maxCols(); ++col) {
                int want = c.order[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
                if (want < 0) continue;
                Square& s = f.square(col, r);
                EXPECT_EQ(s.orderInSequence, want) << col << "," << r;
                ASSERT_LT(static_cast<std::size_t>(s.orderInSequence), s.sequence.size() + 1);
                EXPECT_EQ(s.sequence[static_cast<std::size_t>(s.orderInSequence)], &s);
                EXPECT_EQ(s.sequenceBeforeThisSquare.size(), static_cast<std::size_t>(s.orderInSequence));
            }
    }
}

TEST_F(FieldBoardTest, TeleportLinksAndNextSquares) {
    BoardFixtureOptions o;
    o.board["cells"] = {{{"at", {0, 1}}, {"teleport", {1, 0}}}};
    BoardFixture f({". .", ". .", "_ ."}, {}, o);
    EXPECT_EQ(f.square(0, 1).teleportDestination, &f.square(1, 0));
    EXPECT_EQ(f.square(1, 0).teleportOrigin, &f.square(0, 1));
    EXPECT_EQ(f.square(0, 1).nextSquare, &f.square(1, 0));
    EXPECT_EQ(f.square(1, 0).GetPreviousSquare(), &f.square(0, 1));
    EXPECT_FALSE(f.square(1, 0).isEnterPoint);
    EXPECT_EQ(f.square(1, 2).enterSquare, &f.square(0, 0));
    // A hole ends the sequence: nothing falls into it.
    EXPECT_EQ(f.square(0, 0).nextSquare, &f.square(0, 1));
    EXPECT_EQ(f.square(1, 2).nextSquare, nullptr);
}

TEST_F(FieldBoardTest, SeparatorsCloseBothSidesOfAnEdge) {
    BoardFixtureOptions o;
    o.board["cells"] = {{{"at", {0, 0}}, {"separators", {"bottom", "right"}}}};
    BoardFixture f({". .", ". ."}, {}, o);
    Square& a = f.square(0, 0);
    EXPECT_EQ(a.GetNeighborBottom(), nullptr);
    EXPECT_EQ(a.GetNeighborRight(), nullptr);
    EXPECT_EQ(a.GetNeighborBottom(false), &f.square(0, 1));
    EXPECT_EQ(f.square(0, 1).GetNeighborTop(), nullptr);
    EXPECT_EQ(f.square(1, 0).GetNeighborLeft(), nullptr);
    EXPECT_EQ(f.square(1, 1).GetNeighborLeft(), &f.square(0, 1));
    // Falling stops at the separator, so the square under it is reached by no entry.
    EXPECT_EQ(a.nextSquare, nullptr);
    EXPECT_FALSE(f.square(0, 1).linkedEnterSquare);
    const BoardCells& cells = f.board().cells();
    auto at = [&](int c, int r) { return static_cast<std::size_t>(cells.index(c, r)); };
    EXPECT_TRUE(cells.square[at(0, 0)] & RestrictDown);
    EXPECT_TRUE(cells.square[at(0, 0)] & RestrictRight);
    EXPECT_TRUE(cells.square[at(0, 1)] & RestrictUp);
    // Neighbours across the edge of the grid: none at column 0, unless clamped.
    EXPECT_EQ(a.GetNeighborLeft(), nullptr);
    EXPECT_EQ(a.GetNeighborLeft(false, true), &a);
    EXPECT_EQ(f.square(1, 1).GetAllNeghborsCross(), (std::vector<Square*>{&f.square(1, 0), &f.square(0, 1)}));
}

TEST_F(FieldBoardTest, CellViewFollowsPiecesAndLayers) {
    BoardFixture f({". . .", ". J ."}, {"0 1 2", "V3 M ."});
    const BoardCells& cells = f.board().cells();
    auto at = [&](int c, int r) { return static_cast<std::size_t>(cells.index(c, r)); };
    EXPECT_EQ(cells.rows, 2);
    EXPECT_EQ(cells.cols, 3);
    EXPECT_EQ(cells.color[at(0, 0)], 0);
    EXPECT_EQ(cells.color[at(0, 1)], 3);
    EXPECT_EQ(cells.kind[at(0, 1)], static_cast<int>(ItemsTypes::VERTICAL_STRIPED));
    EXPECT_TRUE(cells.piece[at(1, 1)] & PieceMulticolor);
    EXPECT_TRUE(cells.square[at(0, 0)] & SquareTutorial);
    EXPECT_FALSE(cells.square[at(2, 1)] & SquareTutorial);
    // A recolour, a piece removed, a layer added: the view follows at once.
    f.item(1, 0)->color(4);
    EXPECT_EQ(cells.color[at(1, 0)], 4);
    f.item(2, 0)->DestroyItem();
    EXPECT_EQ(cells.color[at(2, 0)], -1);
    EXPECT_FALSE(cells.piece[at(2, 0)] & PiecePresent);
    f.square(2, 1).AddLayer(SquareTypes::SolidBlock);
    EXPECT_FALSE(cells.square[at(2, 1)] & SquareCanGoInto);
    // Fields written directly are read again by a full sync.
    f.item(0, 0)->destroying = true;
    EXPECT_FALSE(cells.piece[at(0, 0)] & PieceDestroying);
    f.board().SyncCells();
    EXPECT_TRUE(cells.piece[at(0, 0)] & PieceDestroying);
    // The searches read whole rows at a time: the spare cells after each row stay holes without
    // a piece through all of it.
    for (int r = 0; r < 2; ++r)
        for (int c = 3; c < cells.stride; ++c) {
            EXPECT_EQ(cells.square[at(c, r)], SquareHole) << c << ", " << r;
            EXPECT_EQ(cells.piece[at(c, r)], 0) << c << ", " << r;
            EXPECT_EQ(cells.color[at(c, r)], -1) << c << ", " << r;
        }
}

TEST_F(FieldBoardTest, PiecesSitOnTheirSquaresWithPicturesAndColliders) {
    BoardFixture f({". . .", ". . ."}, {"0 V1 M", "H2 P3 L4"});
    struct Case {
        int col, row;
        ItemsTypes kind;
        const char* sprite;
    } cases[] = {
        {0, 0, ItemsTypes::NONE, "item/0"},
        {1, 0, ItemsTypes::VERTICAL_STRIPED, "item/striped_v/1"},
        {2, 0, ItemsTypes::MULTICOLOR, "item/multicolor"},
        {0, 1, ItemsTypes::HORIZONTAL_STRIPED, "item/striped_h/2"},
        {1, 1, ItemsTypes::PACKAGE, "item/package/3"},
        {2, 1, ItemsTypes::MARMALADE, "item/marmalade/4"},
    };
    for (const Case& c : cases) {
        Item* i = f.item(c.col, c.row);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->currentType, c.kind);
        EXPECT_EQ(i->spriteRenderer()->sprite, c.sprite);
        EXPECT_EQ(i->square.get(), &f.square(c.col, c.row));
        EXPECT_TRUE(i->tutorialItem);
        auto* collider = i->getComponent<Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->layer, "Item");
        Vec3 sq = f.square(c.col, c.row).worldPosition();
        Vec3 at = i->transform().position();
        EXPECT_FLOAT_EQ(at.x, sq.x);
        EXPECT_FLOAT_EQ(at.y, sq.y);
        EXPECT_FLOAT_EQ(at.z, sq.z - 0.2f);
    }
    EXPECT_EQ(f.board().GetAllExtaItems().size(), 5u);
    EXPECT_EQ(f.board().GetItemsByColor(1).size(), 1u);
    // Square (col, row) is squareWidth right and squareHeight down of (0, 0).
    Vec3 a = f.square(0, 0).worldPosition(), b = f.square(2, 1).worldPosition();
    EXPECT_FLOAT_EQ(b.x - a.x, 2 * f.board().squareWidth);
    EXPECT_FLOAT_EQ(a.y - b.y, f.board().squareHeight);
    // The pivot is the centre of the squares and the board's position.
    Vec2 p = f.board().GetPosition();
    EXPECT_FLOAT_EQ(p.x, (a.x + b.x) / 2);
    EXPECT_FLOAT_EQ(p.y, (a.y + b.y) / 2);
}

TEST_F(FieldBoardTest, AnEntrySquareLosingItsPieceStartsItsRefill) {
    struct Refills : BoardCycle {
        std::vector<Square*> asked;
        void CheckNullItem(Square& s) override { asked.push_back(&s); }
    } cycle;
    BoardFixture f({". .", ". ."}, {}, {.cycle = &cycle});
    std::vector<Square*>& refilled = cycle.asked;
    f.square(0, 1).Item(nullptr);  // not an entry square
    f.square(0, 0).Item(nullptr);
    f.stand().regenerating = true;  // a regeneration refills nothing
    f.square(1, 0).Item(nullptr);
    EXPECT_EQ(refilled, std::vector<Square*>{&f.square(0, 0)});
}

TEST_F(FieldBoardTest, RowsAndColumnsOfTheGrid) {
    BoardFixture f({"_ . .", ". B .", ". . ."});
    auto addresses = [](const std::vector<Square*>& squares) {
        std::vector<std::pair<int, int>> out;
        for (Square* s : squares) out.push_back({s->col, s->row});
        return out;
    };
    using A = std::vector<std::pair<int, int>>;
    EXPECT_EQ(addresses(f.board().GetTopRow()), (A{{0, 1}, {1, 0}, {2, 0}}));
    EXPECT_EQ(f.board().GetTopSquareInCol(1), &f.square(1, 0));
    EXPECT_EQ(f.board().GetTopSquareInCol(0), &f.square(0, 1));
    // The first square of each falling sequence: the entries first, then the column under the hole.
    EXPECT_EQ(addresses(f.board().GetBottomRow()), (A{{1, 0}, {2, 0}, {0, 1}}));
    EXPECT_EQ(f.board().GetSquares().size(), 9u);
    EXPECT_EQ(f.board().CountSquaresByType("SolidBlock"), 1);
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::NONE), 1);
    FieldRect r = f.board().GetFieldRect();
    EXPECT_FLOAT_EQ(r.width, 2 * f.board().squareWidth);
    EXPECT_FLOAT_EQ(r.height, 2 * f.board().squareHeight);
}

TEST_F(FieldBoardTest, ASquareTakesTheKindOfItsTopLayer) {
    BoardFixture f({"J2+W . _"});
    Square& s = f.square(0, 0);
    EXPECT_EQ(s.type, SquareTypes::WireBlock);
    s.RemoveTopLayer();
    EXPECT_EQ(s.type, SquareTypes::JellyBlock);
    s.RemoveTopLayer();
    s.RemoveTopLayer();
    EXPECT_EQ(s.type, SquareTypes::EmptySquare);
    EXPECT_EQ(f.square(1, 0).type, SquareTypes::EmptySquare);
    EXPECT_EQ(f.square(2, 0).type, SquareTypes::NONE);
}

TEST_F(FieldBoardTest, BigBlockIsOneLayerSharedByTheSquaresItCovers) {
    BoardFixture f({". G+S G+S .", ". G G .", "G . . ."});
    Square* shared = f.square(1, 0).subSquares.front().get();
    for (auto [c, r] : {std::pair{1, 0}, {2, 0}, {1, 1}, {2, 1}}) {
        Square& s = f.square(c, r);
        ASSERT_FALSE(s.subSquares.empty());
        EXPECT_EQ(s.subSquares.front().get(), shared) << c << "," << r;
    }
    EXPECT_TRUE(shared->isSquareToClear);
    EXPECT_EQ(shared->sizeInSquares, (Vector2Int{2, 2}));
    EXPECT_EQ(f.square(1, 0).type, SquareTypes::SugarSquare);
    EXPECT_EQ(f.square(1, 1).type, SquareTypes::BigBlock);
    // A block apart from it is a block of its own.
    Square* other = f.square(0, 2).subSquares.front().get();
    EXPECT_NE(other, shared);
    EXPECT_EQ(other->sizeInSquares, (Vector2Int{1, 1}));
    EXPECT_EQ(f.board().CountSquaresByType(SquareTypes::BigBlock), 5);
}

// A move's cascade asks on every pass whether a two-part destruction is still to run. It counts
// one whose second part can start and has not finished, while a scene search would find it; the
// scene search itself (GetDestroyingItems) must agree in every case.
TEST(TwoPartDestructions, CountOnlyWhileInPlayAndStillToRun) {
    struct Case {
        const char* what;
        std::function<void(BoardFixture&, testing::TestWorld&, ItemPackage&)> change;
        bool exist;
    } cases[] = {
        {"not ready to start", [](BoardFixture&, testing::TestWorld&, ItemPackage& p) { p.canBeStarted = false; },
         false},
        {"ready to start", [](BoardFixture&, testing::TestWorld&, ItemPackage&) {}, true},
        {"its second part has finished",
         [](BoardFixture&, testing::TestWorld&, ItemPackage& p) { p.secondPartFinished = true; }, false},
        {"its piece is hidden",
         [](BoardFixture&, testing::TestWorld&, ItemPackage& p) { p.gameObject().setActive(false); }, false},
        {"its board is hidden",
         [](BoardFixture& f, testing::TestWorld&, ItemPackage&) { f.board().gameObject().setActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestWorld tw;
        BoardFixture f({". ."}, {"3 0"});
        f.item(0, 0)->SetType(ItemsTypes::PACKAGE, false);
        tw.frame();
        auto* package = f.item(0, 0)->getComponent<ItemPackage>();
        ASSERT_NE(package, nullptr);
        package->canBeStarted = true;
        c.change(f, tw, *package);
        EXPECT_EQ(f.board().DestroyingItemsExist(), c.exist);
        EXPECT_EQ(!f.board().GetDestroyingItems().empty(), c.exist);
    }
    // A world made on the thread for a while is searched on its own.
    testing::TestWorld tw;
    BoardFixture f({". ."}, {"3 0"});
    f.item(0, 0)->SetType(ItemsTypes::PACKAGE, false);
    tw.frame();
    f.item(0, 0)->getComponent<ItemPackage>()->canBeStarted = true;
    {
        World inner;
        EXPECT_FALSE(f.board().DestroyingItemsExist());
    }
    EXPECT_TRUE(f.board().DestroyingItemsExist());
}

// The fall asks whether a square is one of the board's own; a square of another board is not,
// nor one of the board's squares from before it was built again.
TEST(BoardSquares, ABoardHoldsOnlyItsOwnSquares) {
    testing::TestWorld tw;
    BoardFixture first({". . .", ". . ."});
    BoardFixture second({". . .", ". . ."});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            EXPECT_TRUE(first.board().Holds(first.square(col, row)));
            EXPECT_FALSE(first.board().Holds(second.square(col, row)));
        }
    Square& old = first.square(1, 1);
    first.board().CreateField();
    EXPECT_FALSE(first.board().Holds(old));
    EXPECT_TRUE(first.board().Holds(first.square(1, 1)));
}

}  // namespace
}  // namespace orv
