// Blocker layers in a whole move on the virtual clock: jelly spreads over the lines that touch it,
// a big block is cleared once nothing covers it and counts once for its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/square.h"
#include "board/target_container.h"
#include "board/target_counter.h"
#include "cascade_scene.h"
#include "match/combine_manager.h"
#include "platform/resources.h"

namespace orv {
namespace {

using testing::CascadeScene;

// The level's targets as a target list names them.
void setTargets(CascadeScene& s, const nlohmann::json& targets) {
    LevelData& level = s.fixture->level();
    level.targetEditorObject = TargetEditorScriptable::Load(s.tw.world.resources());
    nlohmann::json node = {{"targets", targets}};
    ContentReader reader(node, "test");
    level.InitTargetObjects(TargetLevel::Parse(reader, *level.targetEditorObject), true);
}

bool hasJelly(const Square& sq) {
    return std::any_of(sq.subSquares.begin(), sq.subSquares.end(), [](const Handle<Square>& l) {
        return l && !l->destroyed() && l->type == SquareTypes::JellyBlock;
    });
}

std::string jellyRows(const CascadeScene& s) {
    std::string out;
    for (int r = 0; r < s.board().maxRows(); ++r) {
        for (int c = 0; c < s.board().maxCols(); ++c) out += hasJelly(s.square(c, r)) ? 'J' : '.';
        out += '\n';
    }
    return out;
}

struct SpreadCase {
    const char* name;
    std::vector<std::string> rows;
    bool jellyTarget;
    std::string jellyAfter;  // rows of J / . once the move is over
};

class JellySpread : public ::testing::TestWithParam<SpreadCase> {};

// The ready line of 0s across the top row goes in the cascade's second pass.
TEST_P(JellySpread, CoversTheSquaresOfALineThatTouchesIt) {
    const SpreadCase& c = GetParam();
    CascadeScene s(c.rows, {"0 0 0 1", "1 2 3 4", "2 3 4 1", "3 4 1 2"});
    if (c.jellyTarget) setTargets(s, {{{"type", "Jelly"}}});
    FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    EXPECT_EQ(jellyRows(s), c.jellyAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JellySpread,
    ::testing::Values(
        SpreadCase{"line_on_jelly", {". J . .", ". . . .", ". . . .", ". . . ."}, true, "JJJ.\n....\n....\n....\n"},
        SpreadCase{"line_off_jelly", {". . . .", ". . . .", ". . . .", "J . . ."}, true, "....\n....\n....\nJ...\n"},
        SpreadCase{"no_jelly_target", {". J . .", ". . . .", ". . . .", ". . . ."}, false, ".J..\n....\n....\n....\n"}),
    [](const auto& i) { return std::string(i.param.name); });

// Sugar over a big block of two squares: once both sugar layers are gone the block is uncovered,
// and a moment later it is cleared from both squares, its target is met, and pieces fill its squares.
TEST(BigBlock, UncoveredItIsClearedFromEverySquareAndCountedOnce) {
    CascadeScene s({". . . .", "G+S G+S . .", ". . . .", ". . . ."}, {"0 1 2 3", ". . 3 4", "2 3 4 1", "3 4 1 2"});
    setTargets(s, {{{"type", "BigBlock"}}});
    TargetCounter& counter = s.fixture->level().TargetCounters.at(0);
    ASSERT_EQ(counter.collectingAction, CollectingTypes::Clear);
    ASSERT_EQ(counter.GetCount(false), 1);
    Square& left = s.square(0, 1);
    Square& right = s.square(1, 1);
    // The sugar of both squares goes; the block below stays uncovered for the check's delay.
    left.DestroyBlock();
    right.DestroyBlock();
    ASSERT_EQ(left.GetTopType(), SquareTypes::BigBlock);
    ASSERT_EQ(right.GetTopType(), SquareTypes::BigBlock);
    FallingDown::FindMatches();
    ASSERT_TRUE(s.runToRest()) << s.fixture->dump();
    s.tw.runFor(4);
    EXPECT_EQ(counter.GetCount(false), 0);
    EXPECT_EQ(counter.count, 0);
    for (Square* sq : {&left, &right}) {
        EXPECT_EQ(sq->LayersCount(), 0) << sq->col;
        EXPECT_EQ(sq->type, SquareTypes::EmptySquare) << sq->col;
        EXPECT_NE(sq->Item(), nullptr) << s.fixture->dump();
    }
    EXPECT_TRUE(CombineManager::Current().GetCombines(s.board()).empty()) << s.fixture->dump();
}

// The controller's match finder is the one the match cycle uses.
TEST(MatchFinder, TheControllerAndTheMatchCycleShareOne) {
    CascadeScene s({". . .", ". . .", ". . ."}, {"0 1 2", "1 2 0", "2 0 1"});
    EXPECT_EQ(&s.controller->CombineManager(), &CombineManager::Current());
}

}  // namespace
}  // namespace orv
