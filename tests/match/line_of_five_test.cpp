// A swap that lines up five of a colour leaves a colour bomb on the moved piece's square, whether
// the piece moved in is plain or a package, whose own blast empties the squares around it and
// lets pieces from above fall through there (played through the swap, on the virtual clock).
#include <gtest/gtest.h>

#include <string>

#include "board/item.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/swap_input.h"
#include "platform/random.h"

namespace orv {
namespace {

using testing::CascadeScene;

struct FiveCase {
    const char* name;
    const char* mover;  // the piece code moved down into the bottom line's gap
    int seed;           // the refill's colours
};

class LineOfFive : public ::testing::TestWithParam<FiveCase> {};

TEST_P(LineOfFive, TheMoveLeavesOneColourBomb) {
    const FiveCase& c = GetParam();
    CascadeScene s({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                   {"1 2 3 4 1", std::string("2 3 ") + c.mover + " 1 2", "0 0 4 0 0", "3 4 1 2 3", "4 1 2 3 4"});
    Random::initState(static_cast<std::uint32_t>(c.seed));
    Item* mover = s.item(2, 1);
    s.controller->DragBlocked(false);
    SwapInput::SwitchDirection(*mover, {0, 0.5f});  // down, into the gap of the line of 0s
    s.tw.runFor(0.5);
    ASSERT_EQ(s.controller->moveID, 1) << "the swap was not counted\n" << s.fixture->dump();
    ASSERT_TRUE(s.runToRest()) << "the move never ended\n" << s.fixture->dump();
    int bombs = 0;
    for (Square* sq : s.board().squaresArray) {
        ASSERT_NE(sq->Item(), nullptr) << s.fixture->dump();
        bombs += sq->Item()->currentType == ItemsTypes::MULTICOLOR ? 1 : 0;
    }
    EXPECT_EQ(bombs, 1) << s.fixture->dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, LineOfFive,
                         ::testing::Values(FiveCase{"PlainPiece", "0", 3}, FiveCase{"Package", "P0", 3},
                                           FiveCase{"PackageSeed4", "P0", 4}, FiveCase{"PackageSeed5", "P0", 5},
                                           FiveCase{"PackageSeed6", "P0", 6}, FiveCase{"PackageSeed7", "P0", 7}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace orv
