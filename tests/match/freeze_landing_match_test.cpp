// A piece that has landed looks for a line around it a moment after it stops; the move is not
// over before that look. A two-by-two square is found only by that look (the whole-board search
// finds lines), so a move that ended first let the square go off under the player's next swap;
// so could an ingredient that the look collects at the bottom (on the virtual clock).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/item.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/special_effects.h"
#include "match/swap_input.h"

namespace orv {
namespace {

using testing::CascadeScene;

const std::vector<std::string> kOpen4{". . . .", ". . . .", ". . . .", ". . . ."};
// Bursting the 4 at (0,2) drops the 0 above it into the gap, where it completes a square of 0s
// with the three below and beside it; no line of three forms anywhere.
const std::vector<std::string> kSquareOnLanding{"1 2 3 4", "0 3 4 1", "4 0 1 2", "0 0 2 3"};

int colourSquares(const CascadeScene& s, int colour) {
    int n = 0;
    for (int col = 0; col + 1 < 4; ++col)
        for (int row = 0; row + 1 < 4; ++row) {
            bool all = true;
            for (int dc : {0, 1})
                for (int dr : {0, 1}) {
                    const Item* it = s.item(col + dc, row + dr);
                    all = all && it && !it->destroying && it->currentType == ItemsTypes::NONE && it->color() == colour;
                }
            n += all ? 1 : 0;
        }
    return n;
}

int ingredients(const CascadeScene& s) {
    int n = 0;
    for (Item* it : s.board().GetItems(false, nullptr, true)) n += it->currentType == ItemsTypes::INGREDIENT ? 1 : 0;
    return n;
}

// Every square holds the piece that names it, drawn on it, and no piece is left without one.
std::string misplaced(const CascadeScene& s) {
    std::string out;
    for (Square* sq : s.board().squaresArray) {
        Item* it = sq->Item();
        if (!it) continue;
        const Vec3 p = it->transform().position(), q = sq->worldPosition();
        if (it->square.get() != sq)
            out += "square " + std::to_string(sq->col) + "," + std::to_string(sq->row) + " holds another's piece; ";
        else if (std::fabs(p.x - q.x) > 0.01f || std::fabs(p.y - q.y) > 0.01f)
            out += "the piece of " + std::to_string(sq->col) + "," + std::to_string(sq->row) + " rests elsewhere; ";
    }
    return out;
}

// Runs the move started by bursting the piece of (col, row) until it ends (the touch is free again).
bool runToMoveEnd(CascadeScene& s, int col = 0, int row = 2) {
    s.item(col, row)->DestroyItem(false, true, nullptr, false);
    s.tw.frame();
    if (!s.controller->findMatchesStarted) return false;
    return s.tw.runUntil([&] { return !s.controller->findMatchesStarted; }, 10);
}

// What a landed piece's look does belongs to its move: when the move ends it is done, and nothing
// goes off after the end (one loop, one turn end).
struct LandingCase {
    const char* name;
    std::vector<std::string> pieces;
    int burstCol, burstRow;
    std::function<int(const CascadeScene&)> leftOver;  // what the landing look should have taken
};

class FreezeLandingMatch : public ::testing::TestWithParam<LandingCase> {};

TEST_P(FreezeLandingMatch, TheMoveEndsOnlyAfterTheLandedPieceHasDoneItsPart) {
    const LandingCase& c = GetParam();
    CascadeScene s(kOpen4, c.pieces);
    ASSERT_TRUE(runToMoveEnd(s, c.burstCol, c.burstRow)) << s.fixture->dump();
    EXPECT_EQ(c.leftOver(s), 0) << "still there when the move ended\n" << s.fixture->dump();
    EXPECT_FALSE(s.controller->DragBlocked());
    ASSERT_TRUE(s.runToRest(5)) << s.fixture->dump();
    s.tw.runFor(1);
    EXPECT_EQ(s.cascade->loopsStarted, 1);
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreezeLandingMatch,
                         ::testing::Values(LandingCase{"ASquareOfFourOnlyTheLandingFinds", kSquareOnLanding, 0, 2,
                                                       [](const CascadeScene& s) { return colourSquares(s, 0); }},
                                           // Bursting the 3 at the bottom of column 0 brings the ingredient above it to
                                           // the end of its way, where its landing collects it.
                                           LandingCase{"AnIngredientReachingTheBottom",
                                                       {"1 2 3 4", "2 3 4 1", "I0 4 1 2", "3 0 2 3"},
                                                       0,
                                                       3,
                                                       [](const CascadeScene& s) { return ingredients(s); }}),
                         [](const auto& i) { return std::string(i.param.name); });

// The player swaps the two pieces above the square the moment the touch is free; the swap lines
// nothing up and is undone. It must find the board as the move left it: every piece ends on a
// square of its own, none is drawn over another.
TEST(FreezeLandingSwap, ASwapMadeAsSoonAsTheMoveEndsFindsTheBoardAtRest) {
    CascadeScene s(kOpen4, kSquareOnLanding);
    ASSERT_TRUE(runToMoveEnd(s)) << s.fixture->dump();
    Item* dragged = s.item(0, 1);
    ASSERT_NE(dragged, nullptr) << s.fixture->dump();
    SwapInput::SwitchDirection(*dragged, {-0.5f, 0});  // the finger moved right
    ASSERT_TRUE(s.tw.runUntil(
        [&] { return !s.controller->DragBlocked() && !s.controller->findMatchesStarted && !s.anyFalling(); }, 10))
        << s.fixture->dump();
    s.tw.runFor(1);
    EXPECT_EQ(misplaced(s), "") << s.fixture->dump();
    for (Square* sq : s.board().squaresArray)
        EXPECT_NE(sq->Item(), nullptr) << sq->col << "," << sq->row << "\n" << s.fixture->dump();
}

}  // namespace
}  // namespace orv
