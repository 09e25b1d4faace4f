// The match finder and the local search on real boards: which pieces may join a match (colour
// bombs, ingredients, falling and destroying pieces never do), the shapes a swap's region makes,
// and the neighbourhood queries the effects use.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/item.h"
#include "cascade_scene.h"
#include "match/board_queries.h"
#include "match/combine_manager.h"
#include "match/match_cycle.h"
#include "match/matches_around.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;
using testing::CascadeScene;
using testing::TestWorld;

const std::vector<std::string> kPlain5x3{". . . . .", ". . . . .", ". . . . ."};

struct BoardScanCase {
    const char* name;
    std::vector<std::string> pieces;
    // Pieces to mark before the scan: (col, row, 'f' falling / 'd' destroying).
    std::vector<std::tuple<int, int, char>> marks;
    int combines;
    int piecesInFirst;
};

class BoardScan : public ::testing::TestWithParam<BoardScanCase> {};

TEST_P(BoardScan, OnlyPiecesThatMayMatchMakeLines) {
    const BoardScanCase& tc = GetParam();
    TestWorld tw;
    BoardFixture f(kPlain5x3, tc.pieces);
    for (auto [c, r, how] : tc.marks) {
        Item* it = f.item(c, r);
        ASSERT_NE(it, nullptr);
        if (how == 'f') it->falling = true;
        else it->destroying = true;
    }
    // Colour bombs and ingredients carry the line's colour, so only the rule keeps them out.
    for (Item* it : f.board().GetItems())
        if (it->currentType == ItemsTypes::MULTICOLOR || it->currentType == ItemsTypes::INGREDIENT) it->color(1);
    CombineManager cm;
    const auto& found = cm.GetCombines(f.board());
    ASSERT_EQ(static_cast<int>(found.size()), tc.combines) << f.dump();
    if (tc.combines > 0) EXPECT_EQ(static_cast<int>(found[0].items.size()), tc.piecesInFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardScan,
    ::testing::Values(
        BoardScanCase{"three_plain", {"1 1 1 2 3", "2 3 4 3 2", "3 4 2 4 3"}, {}, 1, 3},
        // Lines away from the first row: each row of the board is read into the scan in its place.
        BoardScanCase{"three_in_the_last_row", {"2 3 4 3 2", "3 4 2 4 3", "4 2 1 1 1"}, {}, 1, 3},
        BoardScanCase{"three_down_the_last_column", {"2 3 4 3 1", "3 4 2 4 1", "4 2 3 2 1"}, {}, 1, 3},
        BoardScanCase{"broken_by_a_colour_bomb", {"1 1 M 1 1", "2 3 4 3 2", "3 4 2 4 3"}, {}, 0, 0},
        BoardScanCase{"broken_by_an_ingredient", {"1 I1 1 1 2", "2 3 4 3 2", "3 4 2 4 3"}, {}, 0, 0},
        BoardScanCase{"a_falling_piece_never_joins", {"1 1 1 2 3", "2 3 4 3 2", "3 4 2 4 3"}, {{1, 0, 'f'}}, 0, 0},
        BoardScanCase{"a_destroying_piece_never_joins", {"1 1 1 2 3", "2 3 4 3 2", "3 4 2 4 3"}, {{2, 0, 'd'}}, 0, 0},
        // A falling piece at the end of four leaves a line of three.
        BoardScanCase{
            "the_rest_of_the_line_still_matches", {"1 1 1 1 3", "2 3 4 3 2", "3 4 2 4 3"}, {{3, 0, 'f'}}, 1, 3}),
    [](const auto& i) { return std::string(i.param.name); });

struct RegionCase {
    const char* name;
    std::vector<std::string> pieces;
    int col, row;  // where the search starts
    int combines;
    ItemsTypes type;
    int pieces_;
};

class LocalSearch : public ::testing::TestWithParam<RegionCase> {};

TEST_P(LocalSearch, TheRegionAroundTheSquareMakesItsShape) {
    const RegionCase& tc = GetParam();
    TestWorld tw;
    BoardFixture f({". . . .", ". . . .", ". . . .", ". . . ."}, tc.pieces);
    std::vector<Combine> found = GetMatchesAround(*f.item(tc.col, tc.row));
    ASSERT_EQ(static_cast<int>(found.size()), tc.combines) << f.dump();
    if (tc.combines) {
        EXPECT_EQ(found[0].nextType, tc.type);
        EXPECT_EQ(static_cast<int>(found[0].items.size()), tc.pieces_);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LocalSearch,
    ::testing::Values(
        RegionCase{"two_are_no_match", {"1 1 2 3", "2 3 4 2", "3 4 2 4", "4 2 3 2"}, 0, 0, 0, ItemsTypes::NONE, 0},
        // Three of one colour bent at a corner hold no line of three: the classification stops.
        RegionCase{
            "a_bent_three_is_no_match", {"1 1 2 3", "1 3 4 2", "3 4 2 4", "4 2 3 2"}, 0, 0, 0, ItemsTypes::NONE, 0},
        RegionCase{"a_block_of_four_makes_a_marmalade",
                   {"1 1 2 3", "1 1 4 2", "3 4 2 4", "4 2 3 2"},
                   1,
                   1,
                   1,
                   ItemsTypes::MARMALADE,
                   4},
        RegionCase{
            "a_t_makes_a_package", {"1 1 1 3", "2 1 4 2", "3 1 2 4", "4 2 3 2"}, 1, 2, 1, ItemsTypes::PACKAGE, 5},
        // A line of three with a piece hanging off it: only the line goes.
        RegionCase{
            "a_line_keeps_only_its_line", {"1 1 1 3", "1 3 4 2", "3 4 2 4", "4 2 3 2"}, 2, 0, 1, ItemsTypes::NONE, 3}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(LocalSearch, EachFoundCombineCountsTowardsTheCombo) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, {"1 1 1 3", "2 3 4 2", "3 4 2 4", "4 2 3 2"});
    s.controller->combo = 2;
    EXPECT_EQ(GetMatchesAround(*s.item(0, 0)).size(), 1u);
    EXPECT_EQ(s.controller->combo, 3);
}

// ---- Neighbourhood queries ----

TEST(BoardQueries, ARowWalksRightThenLeftFromTheSquare) {
    CascadeScene s({". . . .", ". . . .", "_ _ _ _"}, {"1 2 3 4", "2 3 4 1", ". . . ."});
    std::vector<Item*> row = BoardQueries::GetRow(s.square(1, 0));
    std::vector<Item*> expected{s.item(1, 0), s.item(2, 0), s.item(3, 0), s.item(1, 0), s.item(0, 0)};
    EXPECT_EQ(row, expected);
    std::vector<Item*> column = BoardQueries::GetColumn(s.square(1, 1));
    std::vector<Item*> expectedColumn{s.item(1, 1), s.item(1, 1), s.item(1, 0)};
    EXPECT_EQ(column, expectedColumn);
    EXPECT_TRUE(BoardQueries::GetRowSquare(2).empty());
}

TEST(BoardQueries, AnUndestroyableBlockStopsTheWalkWhenTheRuleIsOn) {
    CascadeScene s({". . U .", "U . . .", ". . . ."}, {"1 2 . 4", ". 3 4 1", "3 4 1 2"});
    s.controller->AdditionalSettings.StripedStopByUndestroyable = true;
    std::vector<Item*> expected{s.item(1, 0), s.item(1, 0), s.item(0, 0)};
    EXPECT_EQ(BoardQueries::GetRow(s.square(1, 0)), expected);
    EXPECT_TRUE(BoardQueries::GetRow(s.square(0, 1)).empty());
    s.controller->AdditionalSettings.StripedStopByUndestroyable = false;
    EXPECT_EQ(BoardQueries::GetRow(s.square(1, 0)).size(), 4u);  // the walk passes the block
}

TEST(BoardQueries, TheBlockAboutACornerRepeatsTheCorner) {
    CascadeScene s({". . .", ". . .", ". . ."}, {"1 2 3", "2 3 1", "3 1 2"});
    std::vector<Square*> around = BoardQueries::GetSquaresAroundSquare(s.square(0, 0));
    ASSERT_EQ(around.size(), 9u);
    EXPECT_EQ(std::count(around.begin(), around.end(), &s.square(0, 0)), 4);
    EXPECT_EQ(around[4], &s.square(0, 0));
    std::vector<Item*> nine = BoardQueries::GetItemsAround9(s.square(1, 1));
    ASSERT_EQ(nine.size(), 10u);
    EXPECT_EQ(nine.back(), s.item(1, 1));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The board's clean-up at build time asks the match finder what to recolour; it ends with no
// line left, whatever the drawn colours were.
TEST(InitialCleanup, TheMatchFinderLeavesNoLine) {
    for (unsigned seed : {3u, 4u, 5u}) {
        WorldConfig config;
        config.seed = seed;
        TestWorld tw(config);
        testing::BoardFixtureOptions options;
        options.cycle = &MatchCycle::Shared();
        options.cleanup = true;
        options.colorLimit = 3;
        BoardFixture f({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."}, {},
                       options);
        ASSERT_TRUE(tw.runUntil([&] { return f.stand().cleanupsDone > 0; }, 10));
        CombineManager cm;
        EXPECT_TRUE(cm.GetCombines(f.board()).empty()) << f.dump();
    }
}

}  // namespace
}  // namespace orv
