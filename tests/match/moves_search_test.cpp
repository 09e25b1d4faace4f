// The possible-move search: the fast search gives exactly the answer of the plain search order,
// and the plain order finds (or refuses) the moves it should.
#include <gtest/gtest.h>

#include <random>

#include "board/board_cells.h"
#include "match/move_grid_reader.h"
#include "match/ordered_move_search.h"
#include "match/possible_moves.h"
#include "moves_boards.h"

namespace orv {
namespace {

using testing::gridFromRows;

std::string describe(const PossibleMove& m) {
    std::string s = "kind " + std::to_string(static_cast<int>(m.kind)) + " pattern " + std::to_string(m.pattern) +
                    " colour " + std::to_string(m.color) + " pieces";
    for (int i = 0; i < m.pieceCount; ++i)
        s += " (" + std::to_string(m.pieces[i].col) + "," + std::to_string(m.pieces[i].row) + ")";
    s += " tip (" + std::to_string(m.tip.col) + "," + std::to_string(m.tip.row) + ") dir (" + std::to_string(m.dirX) +
         "," + std::to_string(m.dirY) + ")";
    return s;
}

void expectSame(const PossibleMove& fast, const PossibleMove& plain, const std::string& where) {
    EXPECT_TRUE(fast.sameAnswer(plain) && fast.kind == plain.kind && fast.target == plain.target &&
                fast.pattern == plain.pattern && fast.color == plain.color)
        << where << "\n fast:  " << describe(fast) << "\n plain: " << describe(plain);
}

TEST(MovesSearch, FastSearchAnswersAsTheSearchOrderOnEveryBenchmarkBoard) {
    for (const char* name : {"boards-strict-6c.txt", "boards-8x8-6c.txt"}) {
        auto boards = testing::loadBoards(testing::benchData() / name);
        ASSERT_GT(boards.size(), 100u) << name;
        for (const auto& b : boards) {
            PossibleMove plain = OrderedMoveSearch::find(b.grid, 6);
            expectSame(PossibleMoves::find(b.grid, 6), plain, std::string(name) + ":" + std::to_string(b.line));
            // A board gets a hint exactly when some swap makes a line of three or a 2 x 2 block.
            EXPECT_EQ(static_cast<bool>(plain), b.hasMove) << name << ":" << b.line;
        }
    }
}

// Skips colours from a fixed sequence, so both searches see the same draws in the same order.
class SequenceSkip : public ColourSkip {
public:
    explicit SequenceSkip(unsigned seed) : gen_(seed) {}
    bool skip() override { return (gen_() & 1) != 0; }

private:
    std::mt19937 gen_;
};

// Boards with holes, fixed pieces, separators, special pieces and tutorial restrictions, where
// the bit boards' edges and flags matter.
MoveGrid randomGrid(std::mt19937& gen) {
    std::uniform_int_distribution<int> side(3, 16), colours(2, 6), pct(0, 99);
    MoveGrid g(side(gen), side(gen));
    const int k = colours(gen);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const auto i = static_cast<std::size_t>(g.index(c, r));
            if (pct(gen) < 6) continue;  // a hole
            g.square[i] = (pct(gen) < 92 ? SquareCanGoInto : 0) | (pct(gen) < 92 ? SquareCanGoOut : 0);
            if (pct(gen) < 5) continue;  // an empty square
            g.color[i] = static_cast<std::int8_t>(std::uniform_int_distribution<int>(0, k - 1)(gen));
            std::uint8_t p = PiecePresent;
            if (pct(gen) < 92) p |= PieceCombinable;
            if ((p & PieceCombinable) && pct(gen) < 90) p |= PieceMatchable;
            if (pct(gen) < 85) p |= PieceWithBonus;
            if (pct(gen) < 12) p |= PieceSpecial;
            if ((p & PieceSpecial) && pct(gen) < 80) p |= PiecePairStarter;
            if ((p & PieceSpecial) && pct(gen) < 20) p |= PieceMulticolor;
            g.piece[i] = p;
        }
    // Separators are on both sides of the line between two squares.
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            auto& s = g.square[static_cast<std::size_t>(g.index(c, r))];
            if (c + 1 < g.cols && pct(gen) < 6) {
                s |= RestrictRight;
                g.square[static_cast<std::size_t>(g.index(c + 1, r))] |= RestrictLeft;
            }
            if (r + 1 < g.rows && pct(gen) < 6) {
                s |= RestrictDown;
                g.square[static_cast<std::size_t>(g.index(c, r + 1))] |= RestrictUp;
            }
        }
    return g;
}

TEST(MovesSearch, FastSearchAnswersAsTheSearchOrderOnBoardsWithBlockersAndSpecials) {
    std::mt19937 gen(20240611);
    for (int n = 0; n < 20000; ++n) {
        MoveGrid g = randomGrid(gen);
        const int colours = std::uniform_int_distribution<int>(1, 7)(gen);
        expectSame(PossibleMoves::find(g, colours), OrderedMoveSearch::find(g, colours), "board " + std::to_string(n));
        SequenceSkip a(static_cast<unsigned>(n)), b(static_cast<unsigned>(n));
        expectSame(PossibleMoves::find(g, colours, &a), OrderedMoveSearch::find(g, colours, &b),
                   "board " + std::to_string(n) + " with skipped colours");
        if (HasFailure()) return;
    }
}

// The board's cell view read into the search's grid (reusing one grid across boards of different
// sizes, as a search does) gives the same answers as the grid itself; during a tutorial only the
// designer pieces count for colours.
TEST(MovesSearch, SearchingTheBoardsCellViewGivesTheSameAnswers) {
    std::mt19937 gen(77);
    MoveGrid reused;
    for (int n = 0; n < 3000; ++n) {
        MoveGrid g = randomGrid(gen);
        BoardCells cells;
        cells.clear(g.rows, g.cols);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                const auto from = static_cast<std::size_t>(g.index(c, r));
                const auto designer = static_cast<std::uint8_t>((c + r) % 3 == 0 ? SquareTutorial : 0);
                cells.set(c, r, g.color[from], 0, g.piece[from], static_cast<std::uint8_t>(g.square[from] | designer));
            }
        MoveGridReader::read(cells, false, reused);
        const PossibleMove plain = OrderedMoveSearch::find(g, 6);
        expectSame(PossibleMoves::find(reused, 6), plain, "board " + std::to_string(n));
        expectSame(PossibleMoves::find(cells, false, 6), plain, "cells of board " + std::to_string(n));
        // Tutorial: pieces off the designer squares take no part in colour lines.
        MoveGrid tutorial = g;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c)
                if ((c + r) % 3 != 0) tutorial.piece[static_cast<std::size_t>(g.index(c, r))] &= ~PieceMatchable;
        MoveGridReader::read(cells, true, reused);
        const PossibleMove inTutorial = OrderedMoveSearch::find(tutorial, 6);
        expectSame(PossibleMoves::find(reused, 6), inTutorial, "tutorial board " + std::to_string(n));
        expectSame(PossibleMoves::find(cells, true, 6), inTutorial, "cells of tutorial board " + std::to_string(n));
        if (HasFailure()) return;
    }
}

struct FixtureCase {
    const char* name;
    std::vector<std::string> rows;
    MoveKind kind;
    std::vector<GridCell> pieces;
    GridCell tip;
    int dirX, dirY;
};

class MovesFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(MovesFixture, FindsTheExpectedMove) {
    const FixtureCase& fc = GetParam();
    MoveGrid g = gridFromRows(fc.rows);
    PossibleMove m = OrderedMoveSearch::find(g, 6);
    if (!m) m = OrderedMoveSearch::multicolorFallback(g);
    ASSERT_EQ(m.kind, fc.kind) << describe(m);
    ASSERT_EQ(m.pieceCount, static_cast<int>(fc.pieces.size())) << describe(m);
    for (int i = 0; i < m.pieceCount; ++i) EXPECT_EQ(m.pieces[i], fc.pieces[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(m.tip, fc.tip);
    EXPECT_EQ(m.dirX, fc.dirX);
    EXPECT_EQ(m.dirY, fc.dirY);
    expectSame(PossibleMoves::find(g, 6), OrderedMoveSearch::find(g, 6), fc.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovesFixture,
    ::testing::Values(
        // The move completes a 2 x 2 block: the mover below (1, 2) goes up into (1, 1); in a line
        // it would make no match.
        FixtureCase{"MoveCompletesABlock",
                    {"0012", "0345", ".023", "2451"},
                    MoveKind::Square,
                    {{0, 0}, {0, 1}, {1, 0}, {1, 2}},
                    {1, 2},
                    0,
                    1},
        // Two of a colour stand above the target and the mover is on the last row (pattern 12).
        FixtureCase{"MoverOnTheLastRow",
                    {"1023", "2034", "3451", "4012"},
                    MoveKind::Line,
                    {{1, 3}, {1, 1}, {1, 0}},
                    {1, 3},
                    0,
                    1},
        // Three neighbours of one colour: the side one moves into the middle of the column.
        FixtureCase{"CrossWithThreeNeighbours",
                    {"14053", "20314", "35041", "43125"},
                    MoveKind::Cross,
                    {{2, 2}, {2, 0}, {1, 1}},
                    {1, 1},
                    1,
                    0},
        // Four neighbours of one colour around a square: refused, and nothing else moves.
        FixtureCase{
            "CrossWithFourNeighboursIsRefused", {"14053", "20304", "35041", "43125"}, MoveKind::None, {}, {}, 0, 0},
        // A separator between the line and the target blocks the line pattern.
        FixtureCase{"SeparatorBlocksTheLine", {"1234", "00|54", "2301", "4231"}, MoveKind::None, {}, {}, 0, 0},
        // Two striped pieces side by side: the first special neighbour below.
        FixtureCase{
            "SpecialPair", {"1234", "3S41", "1S23", "4312"}, MoveKind::SpecialPair, {{1, 1}, {1, 2}}, {1, 1}, 0, -1},
        // No move at all, but a colour bomb: hint on its first neighbour (bottom first) and itself;
        // the bomb is the piece that moves, down onto that neighbour.
        FixtureCase{"ColourBombFallback",
                    {"1234", "3M41", "1523", "4312"},
                    MoveKind::MulticolorFallback,
                    {{1, 2}, {1, 1}},
                    {1, 1},
                    0,
                    -1}),
    [](const ::testing::TestParamInfo<FixtureCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
