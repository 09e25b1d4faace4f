// A special piece made with protection (by a match, a pre-game boost or the win run) is spared only
// by the match that made it. Once that match is gone the piece matches like any other: a line it
// forms with pieces of its colour is destroyed and the move ends, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/combine_manager.h"
#include "match/special_effects.h"
#include "platform/handle.h"

namespace orv {
namespace {

using testing::CascadeScene;

const std::vector<std::string> kOpen6{". . . . . .", ". . . . . .", ". . . . . .",
                                      ". . . . . .", ". . . . . .", ". . . . . ."};
// Column 0 starts with 0 0 0: its third piece becomes the special, the line is there at once.
const std::vector<std::string> kLineInColumn0{"0 1 2 3 4 1", "0 2 3 4 1 2", "0 3 4 1 2 3",
                                              "1 4 1 2 3 4", "2 1 2 3 4 1", "3 2 3 4 1 2"};

struct KindCase {
    const char* name;
    ItemsTypes kind;
};

class FreezeProtectedSpecial : public ::testing::TestWithParam<KindCase> {};

TEST_P(FreezeProtectedSpecial, ALineWithAFreshSpecialGoesAndTheMoveEnds) {
    CascadeScene s(kOpen6, kLineInColumn0);
    Item* plain = s.item(0, 2);
    plain->NextType(GetParam().kind);
    plain->ChangeType({}, true, false);  // the way boosts and the win run make their specials
    s.tw.frame();
    Handle<Item> special = s.item(0, 2);
    ASSERT_TRUE(special && special->currentType == GetParam().kind) << s.fixture->dump();
    ASSERT_TRUE(special->dontDestroyForThisCombine);

    FallingDown::FindMatches();
    bool markedWhileProtected = false;
    const bool rested = s.tw.runUntil(
        [&] {
            if (special && special->gameObject().activeInHierarchy() && special->dontDestroyForThisCombine)
                for (int row : {0, 1, 2})
                    if (Item* it = s.item(0, row); it && it->destroyNext) markedWhileProtected = true;
            return !s.controller->findMatchesStarted && !s.anyFalling() && s.turnEnds > 0;
        },
        30);
    ASSERT_TRUE(rested) << "the move never ended; passes " << s.controller->destLoopIterations << "\n"
                        << s.fixture->dump();
    EXPECT_FALSE(markedWhileProtected);
    EXPECT_EQ(s.turnEnds, 1);
    EXPECT_EQ(s.checkWinLoseCalls, 1);
    EXPECT_TRUE(CombineManager::Current().GetCombines(s.board()).empty()) << s.fixture->dump();
    for (Item* it : s.board().GetItems()) EXPECT_FALSE(it->dontDestroyForThisCombine) << it->name();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FreezeProtectedSpecial,
                         ::testing::Values(KindCase{"vertical_striped", ItemsTypes::VERTICAL_STRIPED},
                                           KindCase{"horizontal_striped", ItemsTypes::HORIZONTAL_STRIPED},
                                           KindCase{"package", ItemsTypes::PACKAGE},
                                           KindCase{"marmalade", ItemsTypes::MARMALADE}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace orv
