// The possible-move search in play: hints, the colour-bomb fallback, the no-more-matches word and
// the board's regeneration, and the debug switch that plays each hinted move by itself.
#include <gtest/gtest.h>

#include "board/field_board.h"
#include "match/match_cycle.h"
#include "match/move_grid_reader.h"
#include "match/moves_installer.h"
#include "match/ordered_move_search.h"
#include "moves_scene.h"
#include "platform/random.h"

namespace orv {
namespace {

using testing::PlayScene;

// Boards without any move (five colours, no two of a colour side by side in a way a swap uses).
const std::vector<std::string> kCells = {". . . .", ". . . .", ". . . .", ". . . ."};
const std::vector<std::string> kNoMove = {"0 1 2 3", "2 3 4 0", "4 0 1 2", "1 2 3 4"};
// One move: the 0 on the right goes left next to the pair.
const std::vector<std::string> kOneMove = {"0 0 1 0", "2 3 4 1", "4 1 2 3", "1 2 3 4"};

struct HintScene : PlayScene {
    explicit HintScene(std::vector<std::string> pieces, std::vector<std::string> cells = kCells)
        : PlayScene(std::move(cells), std::move(pieces)) {
        lm->hooks.startPossibleMoveSearch = [this] { ai->startSearch(); };
        GameObject& word = GameObject::create("NoMoreMatches");
        word.setActive(false);
        lm->NoMoreMatches = &word;
    }
};

bool hasReadyMatch(FieldBoard& board) {
    const MoveGrid g = MoveGridReader::read(board, false);
    if (OrderedMoveSearch::marmaladeBlock(g)) return true;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const int k = g.color[static_cast<std::size_t>(g.index(c, r))];
            if (k < 0) continue;
            auto same = [&](int cc, int rr) {
                return g.inside(cc, rr) && g.color[static_cast<std::size_t>(g.index(cc, rr))] == k;
            };
            if ((same(c + 1, r) && same(c + 2, r)) || (same(c, r + 1) && same(c, r + 2))) return true;
        }
    return false;
}

TEST(MovesHint, AMoveIsHintedAfterASecondAndAgainWhileThePlayerWaits) {
    HintScene s(kOneMove);
    s.play();
    s.world.runFor(1.9);
    EXPECT_EQ(s.ai->tipsShown, 0);
    s.world.runFor(0.2);
    ASSERT_EQ(s.ai->tipsShown, 1);
    ASSERT_EQ(s.ai->lastTip.size(), 3u);
    EXPECT_EQ(s.ai->TipItem(), s.fixture.item(3, 0));  // it moves left next to the pair
    s.world.runFor(2.1);
    EXPECT_EQ(s.ai->tipsShown, 2);
    // Later hints vary by skipping colours now and then; the board is never taken for one
    // without moves because of it.
    s.world.runFor(30);
    EXPECT_GE(s.ai->tipsShown, 12);
    EXPECT_EQ(s.regeneration->wordsShown, 0);
}

// With two colours the first redraw of the matched pieces leaves new matches, and the
// regeneration draws again until none is left.
struct RegenCase {
    const char* name;
    int colours;  // the level's colours, which the new colours are drawn from
    std::uint32_t seed;
};

class MovesRegeneration : public ::testing::TestWithParam<RegenCase> {};

TEST_P(MovesRegeneration, NoMoveRegeneratesTheBoardCleanAndGrowsThePiecesBack) {
    const RegenCase& c = GetParam();
    HintScene s(kNoMove);
    s.fixture.level().colorLimit = c.colours;
    Random::initState(c.seed);
    s.play();
    ASSERT_TRUE(s.world.runUntil([&] { return s.regeneration->wordsShown == 1; }, 3));
    EXPECT_TRUE(s.lm->NoMoreMatches->activeSelf());
    EXPECT_EQ(s.lm->gameStatus(), GameState::RegenLevel);
    ASSERT_TRUE(s.world.runUntil([&] { return s.regeneration->regenerations == 1; }, 5));
    EXPECT_EQ(s.lm->gameStatus(), GameState::Playing);
    EXPECT_FALSE(hasReadyMatch(s.fixture.board()));
    Item* piece = s.fixture.item(2, 2);
    EXPECT_LT(piece->transform().localScale().x, 0.1f);
    s.world.runFor(0.15);
    EXPECT_GT(piece->transform().localScale().x, 0.2f);
    EXPECT_LT(piece->transform().localScale().x, 0.8f);
    s.world.runFor(0.2);
    EXPECT_NEAR(piece->transform().localScale().x, 1.0f, 1e-4);
    EXPECT_TRUE(piece->gameObject().activeSelf());
    EXPECT_FALSE(s.lm->DragBlocked());
}

INSTANTIATE_TEST_SUITE_P(Cases, MovesRegeneration,
                         ::testing::Values(RegenCase{"FiveColours", 5, 1}, RegenCase{"TwoColours", 2, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MovesHint, ABoardThatForbidsRegenerationNeverShowsTheWord) {
    HintScene s(kNoMove);
    s.fixture.board().fieldData.noRegenLevel = true;
    s.play();
    s.world.runFor(8);
    EXPECT_EQ(s.regeneration->wordsShown, 0);
    EXPECT_EQ(s.regeneration->regenerations, 0);
    EXPECT_EQ(s.ai->tipsShown, 0);
}

TEST(MovesHint, AColourBombNextToAPieceIsHintedInsteadOfRegenerating) {
    HintScene s({"0 1 2 3", "2 M 4 0", "4 0 1 2", "1 2 3 4"});
    s.play();
    s.world.runFor(8);
    EXPECT_EQ(s.regeneration->wordsShown, 0);
    ASSERT_GE(s.ai->tipsShown, 1);
    ASSERT_EQ(s.ai->lastTip.size(), 2u);
    EXPECT_EQ(s.ai->lastTip[0].get(), s.fixture.item(1, 2));  // its neighbour below
    EXPECT_EQ(s.ai->lastTip[1].get(), s.fixture.item(1, 1));
}

// With the debug AI switch the hinted move plays itself a second after the hint was found.
TEST(MovesHint, TheAISwitchPlaysEachHintedMove) {
    HintScene s(kOneMove);
    s.ai->_debugSettings.AI = true;
    s.play();
    ASSERT_TRUE(s.world.runUntil([&] { return s.ai->lastMove.kind != MoveKind::None; }, 2));
    s.world.runFor(0.9);
    EXPECT_EQ(s.input->swapsAccepted, 0);
    EXPECT_FALSE(s.lm->DragBlocked());
    s.world.runFor(0.5);
    EXPECT_EQ(s.input->swapsAccepted, 1);
}

// A board out of moves stopped the automatic play for good; it is regenerated once it has had no
// move for a while, and the play goes on.
TEST(MovesHint, TheAISwitchRegeneratesABoardWithNoMoveAfterAWhile) {
    HintScene s(kNoMove);
    s.ai->_debugSettings.AI = true;
    s.play();
    s.world.runFor(8);
    EXPECT_EQ(s.regeneration->wordsShown, 0) << "not at once: a while to look first";
    ASSERT_TRUE(s.world.runUntil([&] { return s.regeneration->regenerations == 1; }, AI::kAutoPlayNoMoveSeconds + 5));
    ASSERT_TRUE(s.world.runUntil([&] { return s.input->swapsAccepted >= 1; }, 5)) << "the play goes on";
}

// A colour bomb carries a colour but joins no line of it, in the search as in the swap. Here the
// only line the search could see uses the bomb (colour 0, beside the 0 on the left) with the 0
// below the target: the hint never shows it. With the debug switch on, the move the hint shows is
// the bomb's own, which names the bomb as the piece to move, and the swap accepts it.
TEST(MovesHint, AColourBombsHintNamesTheBombAndItsMoveStands) {
    HintScene s({"0 M 1 2", "2 3 0 4", "4 1 2 3", "1 2 3 4"});
    InstallMatchCycle(s.fixture.board());
    s.fixture.item(1, 0)->color(0);
    s.ai->_debugSettings.AI = true;
    s.play();
    ASSERT_TRUE(s.world.runUntil([&] { return s.input->swapsAccepted + s.input->swapsUndone > 0; }, 4))
        << "no hinted move was played";
    EXPECT_EQ(s.input->swapsUndone, 0);
    EXPECT_EQ(s.input->swapsAccepted, 1);
    EXPECT_EQ(s.ai->lastMove.kind, MoveKind::MulticolorFallback);
}

// The same line with the bomb in a wire cage, so it cannot be moved either: the board has no move
// and is regenerated.
TEST(MovesHint, ABoardWhoseOnlyLineNeedsAColourBombIsRegenerated) {
    HintScene s({"0 M 1 2", "2 3 0 4", "4 1 2 3", "1 2 3 4"}, {". W . .", ". . . .", ". . . .", ". . . ."});
    s.fixture.item(1, 0)->color(0);
    s.play();
    s.world.runFor(4);
    EXPECT_GE(s.regeneration->wordsShown, 1);
    EXPECT_EQ(s.ai->tipsShown, 0);
}

// While a move's cascade runs no hint may show.
TEST(MovesHint, AMoveClearsTheHintsPermission) {
    HintScene s(kOneMove);
    InstallMatchCycle(s.fixture.board());
    s.ai->_debugSettings.AI = true;
    s.play();
    ASSERT_TRUE(s.world.runUntil([&] { return s.ai->allowShowTip; }, 2));
    ASSERT_TRUE(s.world.runUntil([&] { return s.lm->findMatchesStarted; }, 4));
    EXPECT_FALSE(s.ai->allowShowTip);
}

}  // namespace
}  // namespace orv
