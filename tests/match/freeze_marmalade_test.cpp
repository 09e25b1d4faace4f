// A marmalade launches its flights each time it goes off: when its piece object comes back from
// the pool, and when it stayed on the board after going off (it was protected). Otherwise it
// stays "destroying" for good and the move never ends (on the virtual clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/item_kinds.h"
#include "board/square.h"
#include "cascade_scene.h"
#include "match/marmalade_flight.h"
#include "match/special_effects.h"
#include "platform/world.h"

namespace orv {
namespace {

using testing::CascadeScene;

const std::vector<std::string> kOpen5{". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."};
const std::vector<std::string> kPieces{"0 1 2 3 4", "1 L2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "4 0 1 2 3"};

int liveFlights() { return static_cast<int>(World::current().findObjectsOfType<MarmaladeFly>().size()); }

bool moveOver(CascadeScene& s, int turns) {
    return s.tw.runUntil([&] { return !s.controller->findMatchesStarted && !s.anyFalling() && s.turnEnds >= turns; },
                         30);
}

struct FirstLife {
    const char* name;
    bool withoutLaunch;  // the colour bomb pair sets a marmalade off without flights
};

class FreezeMarmaladeReuse : public ::testing::TestWithParam<FirstLife> {};

TEST_P(FreezeMarmaladeReuse, AMarmaladeFromThePoolLaunchesAndLeaves) {
    CascadeScene s(kOpen5, kPieces);
    Item* first = s.item(1, 1);
    const int id = first->instanceID;
    if (GetParam().withoutLaunch) first->gameObject().getComponent<ItemMarmalade>()->noMarmaladeLaunch = true;
    first->DestroyItem(false, true, nullptr, false);
    ASSERT_TRUE(moveOver(s, 1)) << s.fixture->dump();

    // The next marmalade is the same piece object again.
    Item* plain = s.item(3, 3);
    plain->NextType(ItemsTypes::MARMALADE);
    plain->ChangeType({}, false, false);
    s.tw.runFor(0.5);
    Item* again = s.item(3, 3);
    ASSERT_TRUE(again && again->currentType == ItemsTypes::MARMALADE) << s.fixture->dump();
    ASSERT_EQ(again->instanceID, id) << "the pool did not hand the marmalade back";

    again->DestroyItem(false, true, nullptr, false);
    s.tw.frame();
    s.tw.frame();
    EXPECT_EQ(liveFlights(), MarmaladeFly::kDefaultFlights);
    ASSERT_TRUE(moveOver(s, 2)) << "passes " << s.controller->destLoopIterations << "\n" << s.fixture->dump();
    for (Item* it : s.board().GetItems()) EXPECT_NE(it->currentType, ItemsTypes::MARMALADE) << s.fixture->dump();
}

INSTANTIATE_TEST_SUITE_P(FirstLives, FreezeMarmaladeReuse,
                         ::testing::Values(FirstLife{"went_off", false}, FirstLife{"went_off_without_flights", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FreezeMarmalade, AMarmaladeThatStayedAfterGoingOffLaunchesAgain) {
    CascadeScene s(kOpen5, kPieces);
    Item* marmalade = s.item(1, 1);
    Item* hitter = s.item(0, 0);
    // Protected, hit by an effect: the flights go, the piece stays.
    marmalade->dontDestroyForThisCombine = true;
    marmalade->DestroyItem(false, true, hitter, false);
    s.tw.runUntil([&] { return liveFlights() == 0 && !marmalade->destroying; }, 5);
    ASSERT_EQ(s.item(1, 1), marmalade) << s.fixture->dump();
    ASSERT_FALSE(marmalade->destroying);
    ASSERT_TRUE(moveOver(s, 1)) << s.fixture->dump();

    marmalade->DestroyItem(false, true, nullptr, false);
    s.tw.frame();
    s.tw.frame();
    EXPECT_EQ(liveFlights(), MarmaladeFly::kDefaultFlights);
    ASSERT_TRUE(moveOver(s, 2)) << "passes " << s.controller->destLoopIterations << "\n" << s.fixture->dump();
    EXPECT_NE(s.item(1, 1), marmalade);
}

}  // namespace
}  // namespace orv
