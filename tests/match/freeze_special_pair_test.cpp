// A swap of two special pieces whose kinds do nothing with each other (a striped piece and a time
// bomb) is counted; the move still settles and ends, and the touch block is released (on the
// virtual clock). Before, no settle loop ran and the board never took another move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "cascade_scene.h"
#include "match/special_effects.h"
#include "match/swap_input.h"

namespace orv {
namespace {

using testing::CascadeScene;

TEST(FreezeSpecialPair, AStripedPieceSwappedWithATimeBombEndsTheMove) {
    CascadeScene s({". . . .", ". . . .", ". . . .", ". . . ."}, {"0 1 2 3", "1 V2 T3 0", "2 3 0 1", "3 0 1 2"});
    Item* striped = s.item(1, 1);
    ASSERT_EQ(striped->currentType, ItemsTypes::VERTICAL_STRIPED);
    ASSERT_EQ(s.item(2, 1)->currentType, ItemsTypes::TimeBomb);
    s.controller->DragBlocked(false);
    SwapInput::SwitchDirection(*striped, {-0.5f, 0});  // towards the bomb on its right
    s.tw.runFor(1);
    ASSERT_EQ(s.controller->moveID, 1) << "the swap was not counted\n" << s.fixture->dump();
    ASSERT_TRUE(s.runToRest()) << "the move never ended\n" << s.fixture->dump();
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
    EXPECT_FALSE(s.controller->DragBlocked());
}

}  // namespace
}  // namespace orv
