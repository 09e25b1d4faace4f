// The cascade of a move on the virtual clock: when matches are marked, one loop per move, the end
// of the move, side falling into squares nothing refills, entries under a block, spawner draws,
// a whole move coming to rest with no match left, and the board's cell view kept current.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/board_cells.h"
#include "board/item.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/combine_manager.h"
#include "match/matches_around.h"
#include "match/special_effects.h"
#include "match/square_refill.h"
#include "match/swap_input.h"
#include "platform/random.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::CascadeScene;

const std::vector<std::string> kOpen6{". . . . . .", ". . . . . .", ". . . . . .",
                                      ". . . . . .", ". . . . . .", ". . . . . ."};

int countKind(const FieldBoard& board, ItemsTypes kind, int colour) {
    int n = 0;
    for (Item* it : board.GetItems())
        if (it->currentType == kind && it->color() == colour) ++n;
    return n;
}

bool boardFull(const CascadeScene& s) {
    for (Square* sq : s.board().squaresArray)
        if (sq && sq->IsFree() && !sq->Item()) return false;
    return true;
}

// A ready line of four that no swap made: the first pass only looks; the second marks it, with a
// striped piece for its shape on one of its pieces.
TEST(Cascade, TheFirstPassMarksNothingLaterPassesMarkWithTheShapesSpecial) {
    CascadeScene s(kOpen6, {"0 0 0 0 1 2", "1 2 3 4 2 3", "2 3 4 1 3 4", "3 4 1 2 4 1", "4 1 2 3 1 2", "1 2 3 4 2 3"});
    FallingDown::FindMatches();
    int markedInFirstPass = 0;
    bool sawSecondPass = false;
    for (int frame = 0; frame < 600 && !sawSecondPass; ++frame) {
        s.tw.frame();
        if (s.controller->destLoopIterations == 1)
            for (Item* it : s.board().GetItems()) markedInFirstPass += it->destroyNext ? 1 : 0;
        sawSecondPass = s.controller->destLoopIterations >= 2;
    }
    ASSERT_TRUE(sawSecondPass);
    EXPECT_EQ(markedInFirstPass, 0);
    ASSERT_TRUE(s.runToRest());
    EXPECT_GE(countKind(s.board(), ItemsTypes::VERTICAL_STRIPED, 0), 1) << s.fixture->dump();
    EXPECT_EQ(s.turnEnds, 1);
}

struct RequestCase {
    const char* name;
    bool secondRequest;
    int passes;
};

class CascadeRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(CascadeRequests, ARequestDuringTheLoopAddsAPassAndNoSecondLoop) {
    CascadeScene s(kOpen6, {"0 1 2 3 4 0", "1 2 3 4 0 1", "2 3 4 0 1 2", "3 4 0 1 2 3", "4 0 1 2 3 4", "0 1 2 3 4 0"});
    FallingDown::FindMatches();
    s.tw.frame();
    if (GetParam().secondRequest) FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest());
    EXPECT_EQ(s.cascade->loopsStarted, 1);
    EXPECT_EQ(s.controller->destLoopIterations, GetParam().passes);
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
    EXPECT_FALSE(s.controller->findMatchesStarted);
}

INSTANTIATE_TEST_SUITE_P(Requests, CascadeRequests,
                         ::testing::Values(RequestCase{"one_request", false, 1},
                                           RequestCase{"request_while_running", true, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// A whole move: the swap's own lines are destroyed, the board falls, refills and cascades until
// still; then exactly one turn end and one win/lose evaluation, and no match is left.
TEST(Cascade, AMoveEndsOnceAtRestWithNoMatchLeft) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        CascadeScene s(kOpen6,
                       {"1 2 0 3 4 1", "0 0 2 4 3 2", "2 3 4 1 2 3", "3 4 1 2 3 4", "4 1 2 3 4 0", "1 2 3 4 0 1"});
        Random::initState(seed);
        // Swapping (2,0) and (2,1) lines up 0 0 0 across row 1.
        s.swap(2, 0, 2, 1);
        std::vector<Item*> doomed;
        for (Item* moved : {s.item(2, 0), s.item(2, 1)})
            for (const Combine& c : GetMatchesAround(*moved))
                for (const auto& h : c.items) doomed.push_back(h.get());
        ASSERT_FALSE(doomed.empty()) << s.fixture->dump();
        for (Item* it : doomed) it->DestroyItem(false, true, nullptr, false);
        ASSERT_TRUE(s.runToRest()) << "seed " << seed;
        s.tw.runFor(0.5);
        EXPECT_EQ(s.turnEnds, 1) << "seed " << seed;
        EXPECT_EQ(s.checkWinLoseCalls, 1) << "seed " << seed;
        EXPECT_TRUE(CombineManager::Current().GetCombines(s.board()).empty()) << s.fixture->dump();
        EXPECT_TRUE(boardFull(s)) << s.fixture->dump();
        EXPECT_GT(LevelManager::Score, 0);
    }
}

// The middle column lies under a solid block: pieces slide in diagonally from its neighbours.
TEST(Cascade, AColumnUnderABlockIsFilledBySideFalling) {
    CascadeScene s({". B .", ". . .", ". . .", ". . ."}, {"0 . 1", "1 2 3", "2 3 4", "3 4 0"});
    s.item(1, 3)->DestroyItem(false, true, nullptr, false);
    ASSERT_TRUE(s.runToRest());
    EXPECT_TRUE(boardFull(s)) << s.fixture->dump();
}

// An entry square with a solid block above it gets no new piece, and the move still ends. (The
// block takes a hit from the destruction beside it and keeps two of its three layers.)
TEST(Cascade, AnEntryUnderASolidBlockIsNotRefilled) {
    BoardFixtureOptions options;
    options.board["cells"] = nlohmann::json::array({{{"at", {0, 2}}, {"enter", true}}});
    CascadeScene s({". . .", "B3 . .", ". . .", ". . ."}, {"0 1 2", ". 2 3", "2 3 4", "3 4 0"}, options);
    ASSERT_TRUE(s.square(0, 2).isEnterPoint);
    Item* gone = s.item(0, 2);
    gone->DestroyItem(false, true, nullptr, false);
    ASSERT_TRUE(s.runToRest());
    EXPECT_EQ(s.item(0, 2), nullptr) << s.fixture->dump();
    EXPECT_EQ(s.square(0, 1).LayersCount(), 2);
    EXPECT_EQ(s.turnEnds, 1);
}

TEST(Spawner, DrawsFollowTheChancesAndNeverRepeatASpecial) {
    BoardFixtureOptions options;
    options.board["cells"] = nlohmann::json::array(
        {{{"at", {0, 0}},
          {"spawner", {{"kind", "HORIZONTAL_STRIPED"}, {"chance", 0.3}, {"kind2", "MULTICOLOR"}, {"chance2", 0.1}}}}});
    CascadeScene s({". . .", ". . .", ". . ."}, {"0 1 2", "1 2 0", "2 0 1"}, options);
    Square& sp = s.square(0, 0);
    ASSERT_TRUE(sp.isSpawnerPoint);
    struct Draw {
        float r;
        Spawners expected;
    };
    // Below 0.1 the second kind, up to just under 0.3999 the first, above a plain piece; a kind
    // equal to the previous special is turned into a plain piece.
    const std::vector<Draw> draws{{0.05f, Spawners::MULTICOLOR}, {0.2f, Spawners::HORIZONTAL_STRIPED},
                                  {0.39f, Spawners::None},       {0.05f, Spawners::MULTICOLOR},
                                  {0.05f, Spawners::None},       {0.1f, Spawners::HORIZONTAL_STRIPED},
                                  {0.3998f, Spawners::None},     {0.4f, Spawners::None},
                                  {0.0f, Spawners::MULTICOLOR},  {0.3998f, Spawners::HORIZONTAL_STRIPED}};
    for (std::size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(SquareRefill::getSpawnersProbability(sp, draws[i].r), draws[i].expected) << "draw " << i;

    // Many random draws: the specials alternate, and come about as often as the chances say less
    // the repeats.
    sp.Prev = Spawners::None;
    Spawners last = Spawners::None;
    int specials = 0, repeats = 0;
    for (int i = 0; i < 4000; ++i) {
        Spawners k = SquareRefill::getSpawnersProbability(sp, false);
        if (k == Spawners::None) continue;
        ++specials;
        repeats += k == last ? 1 : 0;
        last = k;
    }
    EXPECT_EQ(repeats, 0);
    EXPECT_GT(specials, 400);
    EXPECT_LT(specials, 1600);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The player's swap through the real input path: its lines go through the destruction queue, the
// cascade runs once and the move ends once with a board at rest and no match.
TEST(Cascade, APlayersSwapRunsOneCascadeToRest) {
    CascadeScene s(kOpen6, {"1 2 0 3 4 1", "0 0 2 4 3 2", "2 3 4 1 2 3", "3 4 1 2 3 4", "4 1 2 3 4 0", "1 2 3 4 0 1"});
    Item* dragged = s.item(2, 0);
    s.controller->DragBlocked(false);
    SwapInput::SwitchDirection(*dragged, {0, 0.5f});  // the finger moved down
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    s.tw.runFor(0.5);
    EXPECT_EQ(s.cascade->loopsStarted, 1);
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
    EXPECT_EQ(LevelManager::Score % 10, 0);
    EXPECT_GE(LevelManager::Score, 30);
    EXPECT_TRUE(CombineManager::Current().GetCombines(s.board()).empty()) << s.fixture->dump();
    EXPECT_TRUE(boardFull(s)) << s.fixture->dump();
}

// The board keeps its cell view in step with every change a move makes (pieces bursting, falling,
// refilling, a striped piece made and set off), so the searches read it as it is: after every
// frame of the move the view equals one rebuilt from the squares.
TEST(Cascade, TheCellViewStaysCurrentThroughAMove) {
    CascadeScene s(kOpen6, {"1 2 0 3 4 1", "0 0 2 0 3 2", "2 3 4 1 2 3", "3 4 1 2 3 4", "4 1 2 3 4 0", "1 2 3 4 0 1"});
    Item* dragged = s.item(2, 0);
    s.controller->DragBlocked(false);
    SwapInput::SwitchDirection(*dragged, {0, 0.5f});  // the finger moved down: a line of four
    int frames = 0, stale = 0;
    std::string first;
    ASSERT_TRUE(s.tw.runUntil(
        [&] {
            ++frames;
            const BoardCells before = s.board().cells();
            const BoardCells& rebuilt = s.board().SyncCells();
            if (!(before == rebuilt) && stale++ == 0) first = s.fixture->dump();
            return !s.controller->findMatchesStarted && !s.anyFalling() && s.turnEnds > 0;
        },
        20));
    EXPECT_GT(frames, 10);
    EXPECT_EQ(stale, 0) << "first stale frame:\n" << first;
}

}  // namespace
}  // namespace orv
