// Special pieces going off and combinations of two pieces swapped together: each case is a board,
// what sets the effect off, and the board once the effect has run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "board/level_data.h"
#include "board/level_format.h"
#include "board/target_counter.h"
#include "match/marmalade_flight.h"
#include "platform/world.h"
#include "special_scene.h"

namespace orv {
namespace {

using testing::SpecialScene;

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += "\n  " + r;
    return s;
}

struct EffectCase {
    const char* name;
    std::vector<std::string> cells;  // empty: all plain squares
    std::vector<std::string> pieces;
    // What sets it off: the piece at `at` goes off alone, or is swapped with the piece at `with`.
    int atCol, atRow;
    int withCol = -1, withRow = -1;
    std::vector<std::string> expected;
    AdditionalSettingsRecord rules{};
    double seconds = 4;
    std::vector<std::pair<int, int>> blockersGone{};  // squares whose blocker the effect breaks
};

class SpecialEffectCases : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SpecialEffectCases, LeavesTheExpectedBoard) {
    const EffectCase& c = GetParam();
    std::vector<std::string> cells = c.cells;
    if (cells.empty())
        for (const std::string& row : c.pieces) {
            std::string line;
            for (std::size_t k = 0, n = LevelFormat::SplitRow(row).size(); k < n; ++k) line += k ? " ." : ".";
            cells.push_back(line);
        }
    SpecialScene s(cells, c.pieces);
    SpecialEffects::rulesWithoutController = c.rules;
    Item* a = s.fixture.item(c.atCol, c.atRow);
    ASSERT_NE(a, nullptr);
    if (c.withCol >= 0) {
        Item* b = s.fixture.item(c.withCol, c.withRow);
        ASSERT_NE(b, nullptr);
        a->Check(a, b);
    } else {
        a->destroying = true;
        SpecialEffects::Destroy(*a, a, nullptr);
    }
    s.world.runFor(c.seconds);
    EXPECT_EQ(s.rows(), c.expected) << "got" << joined(s.rows()) << "\nwant" << joined(c.expected);
    for (auto [col, row] : c.blockersGone)
        EXPECT_EQ(s.fixture.square(col, row).GetTopType(), SquareTypes::EmptySquare)
            << "blocker left at " << col << "," << row;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SpecialEffectCases,
    ::testing::Values(EffectCase{"HorizontalStripedClearsItsRow",
                                 {},
                                 {"0 1 2 3", "1 H2 3 0", "2 3 0 1"},
                                 1,
                                 1,
                                 -1,
                                 -1,
                                 {"0 1 2 3", ". . . .", "2 3 0 1"}},
                      EffectCase{"VerticalStripedClearsItsColumnPastAnUndestroyableBlock",
                                 {". . .", ". . .", ". U .", ". . ."},
                                 {"0 V1 2", "1 2 3", "2 . 0", "3 0 1"},
                                 1,
                                 0,
                                 -1,
                                 -1,
                                 {"0 . 2", "1 . 3", "2 . 0", "3 . 1"}},
                      EffectCase{"VerticalStripedStopsAtAnUndestroyableBlockWhenTheRuleSaysSo",
                                 {". . .", ". . .", ". U .", ". . ."},
                                 {"0 V1 2", "1 2 3", "2 . 0", "3 0 1"},
                                 1,
                                 0,
                                 -1,
                                 -1,
                                 {"0 . 2", "1 . 3", "2 . 0", "3 0 1"},
                                 AdditionalSettingsRecord{false, true, false}},
                      EffectCase{"PackageAtTheEdgeDestroysWhatLiesOnTheBoard",
                                 {},
                                 {"P0 1 2 3", "1 2 3 0", "2 3 0 1"},
                                 0,
                                 0,
                                 -1,
                                 -1,
                                 {". . 2 3", ". . 3 0", "2 3 0 1"}},
                      // Nothing around it to destroy: only its blast reaches the blockers.
                      EffectCase{"PackageBreaksTheBlockersOnTheSquaresAroundIt",
                                 {"S S B .", "S . S .", "B S S ."},
                                 {". . . 3", ". P2 . 0", ". . . 1"},
                                 1,
                                 1,
                                 -1,
                                 -1,
                                 {". . . 3", ". . . 0", ". . . 1"},
                                 {},
                                 4,
                                 {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
                      EffectCase{"ColourBombWithAPlainPieceClearsItsColour",
                                 {},
                                 {"0 1 2 3", "1 M 2 0", "2 3 0 2"},
                                 1,
                                 1,
                                 2,
                                 1,
                                 {"0 1 . 3", "1 . . 0", ". 3 0 ."}},
                      EffectCase{"TwoColourBombsClearEveryColumn",
                                 {},
                                 {"0 1 2 3", "1 M M 0", "2 3 0 2"},
                                 1,
                                 1,
                                 2,
                                 1,
                                 {". . . .", ". . . .", ". . . ."}},
                      EffectCase{"TwoColourBombsClearEveryColumnWithJellyUnderTheRule",
                                 {},
                                 {"0 1 2 3", "1 M M 0", "2 3 0 2"},
                                 1,
                                 1,
                                 2,
                                 1,
                                 {". . . .", ". . . .", ". . . ."},
                                 AdditionalSettingsRecord{true, false, false}},
                      EffectCase{"TwoStripedClearTheDraggedPiecesRowAndColumn",
                                 {},
                                 {"0 1 2 3", "1 V2 H3 0", "2 3 0 1", "3 0 1 2"},
                                 1,
                                 1,
                                 2,
                                 1,
                                 {"0 . 2 3", ". . . .", "2 . 0 1", "3 . 1 2"}},
                      EffectCase{"StripedWithPackageClearsThreeRowsAndThreeColumns",
                                 {},
                                 {"0 1 2 3 4", "1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "4 0 H1 P2 3", "0 1 2 3 4"},
                                 2,
                                 4,
                                 3,
                                 4,
                                 {"0 1 . . .", "1 2 . . .", "2 3 . . .", ". . . . .", ". . . . .", ". . . . ."}},
                      EffectCase{"TwoPackagesExplodeBoth",
                                 {},
                                 {"0 1 2 3 4 0", "1 2 3 4 0 1", "2 3 P4 P0 1 2", "3 4 0 1 2 3", "4 0 1 2 3 4"},
                                 2,
                                 2,
                                 3,
                                 2,
                                 {"0 1 2 3 4 0", "1 . . . . 1", "2 . . . . 2", "3 . . . . 3", "4 0 1 2 3 4"}}),
    [](const ::testing::TestParamInfo<EffectCase>& p) { return std::string(p.param.name); });

// The colour bomb with a special piece first turns every plain piece of that colour into the
// special kind, and only then sets them off.
TEST(SpecialEffects, ColourBombWithAStripedPieceTurnsTheColourStripedBeforeItGoesOff) {
    SpecialScene s({". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                   {"1 0 2 4 3", "2 3 M V0 2", "3 2 1 3 0", "2 1 0 2 1"});
    Item* bomb = s.fixture.item(2, 1);
    Item* striped = s.fixture.item(3, 1);
    bomb->Check(bomb, striped);
    s.world.runFor(6);
    // Every piece of colour 0 went off as a striped piece (the partner first, plainly as itself).
    int zeros = 0;
    for (const std::string& code : s.destroyed)
        if (code.size() == 2 && code[1] == '0') {
            ++zeros;
            EXPECT_TRUE(code[0] == 'V' || code[0] == 'H') << code;
        }
    EXPECT_EQ(zeros, 4);
    for (const std::string& code : s.destroyed) EXPECT_NE(code, "0");
}

TEST(SpecialEffects, ColourBombWithAPackageSetsOffPackagesOfThatColour) {
    SpecialScene s({". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                   {"1 4 2 0 3", "2 3 M P4 2", "3 2 1 3 1", "4 1 3 2 1"});
    Item* bomb = s.fixture.item(2, 1);
    bomb->Check(bomb, s.fixture.item(3, 1));
    s.world.runFor(6);
    const int packages = static_cast<int>(std::count(s.destroyed.begin(), s.destroyed.end(), "P4"));
    EXPECT_EQ(packages, 3);  // the partner and the two plain pieces of colour 4
    EXPECT_EQ(std::count(s.destroyed.begin(), s.destroyed.end(), "4"), 0);
}

TEST(SpecialEffects, ColourBombWithAMarmaladeLeavesMarmaladesOnTheBoard) {
    SpecialScene s({". . . .", ". . . .", ". . . ."}, {"1 3 2 3", "2 M L3 2", "3 2 1 0"});
    Item* bomb = s.fixture.item(1, 1);
    bomb->Check(bomb, s.fixture.item(2, 1));
    // Two conversions at once, the third 0.2 s later; the partner's own flights are still rising.
    s.world.runFor(0.25);
    EXPECT_EQ(s.rows()[0], "1 L3 2 L3");
    EXPECT_EQ(s.rows()[2], "L3 2 1 0");
    s.world.runFor(1.5);
    EXPECT_EQ(s.fixture.item(1, 1), nullptr);  // the bomb is gone
}

// The colour clear takes the pieces two at a time, 0.2 s apart.
TEST(SpecialEffects, ColourClearGoesTwoPiecesAtATime) {
    SpecialScene s({". . . . .", ". . . . ."}, {"2 0 2 1 2", "1 M 2 0 2"});
    Item* bomb = s.fixture.item(1, 1);
    bomb->Check(bomb, s.fixture.item(2, 1));
    auto twos = [&] { return std::count(s.destroyed.begin(), s.destroyed.end(), "2"); };
    EXPECT_EQ(twos(), 3);  // the partner, then the first two at once
    s.world.runFor(0.1);
    EXPECT_EQ(twos(), 3);
    s.world.runFor(0.15);
    EXPECT_EQ(twos(), 5);
    EXPECT_NE(s.fixture.item(1, 1), nullptr);
    s.world.runFor(0.2);
    EXPECT_EQ(twos(), 5);
    EXPECT_NE(s.fixture.item(1, 1), nullptr);  // the bomb fades once the last pair is done
    s.world.runFor(1.0);                       // its fade takes half a second
    EXPECT_EQ(s.fixture.item(1, 1), nullptr);
}

// A colour bomb set off by another effect clears the colour of the piece that hit it; without one
// it takes any of the level's colours, the last one included.
TEST(SpecialEffects, ColourBombHitByAStripedLineClearsTheStripedPiecesColour) {
    SpecialScene s({". . . .", ". . . ."}, {"H3 1 M 2", "3 2 1 3"});
    Item* striped = s.fixture.item(0, 0);
    striped->destroying = true;
    SpecialEffects::Destroy(*striped, striped, nullptr);
    s.world.runFor(3);
    EXPECT_EQ(s.rows(), (std::vector<std::string>{". . . .", ". 2 1 ."}));
}

TEST(SpecialEffects, ColourBombWithoutACauseDrawsEveryColourOfTheLevel) {
    std::vector<int> seen(5, 0);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        WorldConfig config;
        config.seed = seed;
        testing::TestWorld w(config);
        testing::BoardFixture f({". . . . . .", ". . . . . ."}, {"0 1 2 3 4 M", "4 3 2 1 0 0"});
        Item* bomb = f.item(5, 0);
        const int before = static_cast<int>(f.board().GetItems().size());
        bomb->destroying = true;
        SpecialEffects::Destroy(*bomb, bomb, nullptr);
        w.runFor(2);
        // The colour cleared is the one whose pieces are gone.
        for (int c = 0; c < 5; ++c)
            if (f.board().GetItemsByColor(c).empty()) ++seen[static_cast<std::size_t>(c)];
        EXPECT_LT(static_cast<int>(f.board().GetItems().size()), before);
    }
    for (int c = 0; c < 5; ++c) EXPECT_GT(seen[static_cast<std::size_t>(c)], 0) << "colour " << c;
}

// ---- Marmalade ----

int liveFlights() { return static_cast<int>(World::current().findObjectsOfType<MarmaladeFly>().size()); }

TEST(SpecialEffects, MarmaladeWithAPlainPieceDoesNothing) {
    SpecialScene s({". . .", ". . ."}, {"0 L1 2", "1 2 0"});
    Item* m = s.fixture.item(1, 0);
    m->Check(m, s.fixture.item(2, 0));
    EXPECT_EQ(liveFlights(), 0);
    s.world.runFor(2);
    EXPECT_EQ(s.rows(), (std::vector<std::string>{"0 L1 2", "1 2 0"}));
}

TEST(SpecialEffects, MarmaladeWithoutLaunchLaunchesNothing) {
    SpecialScene s({". . .", ". . ."}, {"0 L1 2", "1 2 0"});
    Item* m = s.fixture.item(1, 0);
    m->gameObject().getComponent<ItemMarmalade>()->noMarmaladeLaunch = true;
    SpecialEffects::Destroy(*m, m, nullptr);
    EXPECT_EQ(liveFlights(), 0);
    s.world.runFor(2);
    EXPECT_EQ(s.rows(), (std::vector<std::string>{"0 . 2", "1 2 0"}));
}

TEST(SpecialEffects, MarmaladeFlightsEachTakeATargetAndTheMarmaladeGoesAfterThem) {
    SpecialScene s({". . . .", ". . . .", ". . . ."}, {"0 1 2 3", "1 L2 3 0", "2 3 0 1"});
    Item* m = s.fixture.item(1, 1);
    m->destroying = true;
    SpecialEffects::Destroy(*m, m, nullptr);
    EXPECT_EQ(liveFlights(), MarmaladeFly::kDefaultFlights);
    s.world.runFor(3);
    EXPECT_EQ(liveFlights(), 0);
    EXPECT_EQ(s.fixture.item(1, 1), nullptr);
    // Three flights, three different pieces.
    EXPECT_EQ(static_cast<int>(s.destroyed.size()), MarmaladeFly::kDefaultFlights);
}

TEST(SpecialEffects, MarmaladeWithAStripedPieceTurnsItsTargetsStriped) {
    SpecialScene s({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . ."},
                   {"0 1 2 3 4 0", "1 2 3 4 0 1", "2 3 L4 V0 1 2", "3 4 0 1 2 3", "4 0 1 2 3 4", "0 1 2 3 4 0"});
    Item* m = s.fixture.item(2, 2);
    m->Check(m, s.fixture.item(3, 2));
    s.world.runFor(4);
    // The partner went off, then each flight's target as a striped piece of its own colour.
    const auto striped = std::count_if(s.destroyed.begin(), s.destroyed.end(),
                                       [](const std::string& c) { return c[0] == 'V' || c[0] == 'H'; });
    EXPECT_EQ(striped, 1 + MarmaladeFly::kDefaultFlights);
    EXPECT_EQ(liveFlights(), 0);
}

// Target order: caged pieces first; otherwise the nearest, special kinds counting as nearer.
TEST(SpecialEffects, MarmaladeFlightTargetsCagedPiecesFirstThenNearestSpecials) {
    SpecialScene s({". . . . .", ". . . . .", ". . . . W"}, {"0 1 2 3 4", "1 2 3 4 0", "2 3 4 0 1"});
    GameObject& obj = GameObject::create("MarmaladeFly");
    auto& fly = obj.addComponent<MarmaladeFly>();
    fly.board = &s.fixture.board();
    obj.transform().setPosition(s.fixture.square(0, 0).worldPosition());
    fly.FindTarget();
    EXPECT_EQ(fly.targetItem.get(), s.fixture.item(4, 2));  // the caged piece, however far

    s.fixture.item(4, 2)->destroying = true;  // no longer a target
    GameObject& obj2 = GameObject::create("MarmaladeFly");
    auto& fly2 = obj2.addComponent<MarmaladeFly>();
    fly2.board = &s.fixture.board();
    obj2.transform().setPosition(s.fixture.square(0, 0).worldPosition());
    fly2.FindTarget();
    // Nothing caged is left: the nearest piece, the one under the flight.
    EXPECT_EQ(fly2.targetItem.get(), s.fixture.item(0, 0));
}

TEST(SpecialEffects, MarmaladeFlightPrefersASpecialPieceAtAlmostTheSameDistance) {
    SpecialScene s({". . . . .", ". . . . ."}, {"0 1 P2 3 4", "1 2 3 4 0"});
    GameObject& obj = GameObject::create("MarmaladeFly");
    auto& fly = obj.addComponent<MarmaladeFly>();
    fly.board = &s.fixture.board();
    obj.transform().setPosition(s.fixture.square(0, 0).worldPosition());
    fly.FindTarget();
    // Two squares away (2.4 units) less the package's 3 beats the piece right under the flight.
    EXPECT_EQ(fly.targetItem.get(), s.fixture.item(2, 0));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// On a level whose first target is a kind of square, flights go for the pieces on such squares.
TEST(SpecialEffects, MarmaladeFlightGoesForPiecesOnTheLevelsTargetSquares) {
    SpecialScene s({". . . . .", ". . . . J"}, {"0 1 2 3 4", "1 2 3 4 0"});
    TargetCounter stars;
    stars.targetLevel.name = "Stars";
    TargetCounter jelly;
    jelly.targetLevel.name = "Jelly";
    jelly.targetLevel.prefabs = {"JellyBlock"};
    s.fixture.level().TargetCounters = {stars, jelly};
    GameObject& obj = GameObject::create("MarmaladeFly");
    auto& fly = obj.addComponent<MarmaladeFly>();
    fly.board = &s.fixture.board();
    obj.transform().setPosition(s.fixture.square(0, 0).worldPosition());
    fly.FindTarget();
    EXPECT_EQ(fly.targetItem.get(), s.fixture.item(4, 1));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A colour bomb swapped on jelly spreads jelly under every piece its clear takes.
TEST(SpecialEffects, AColourBombOnJellySpreadsItUnderThePiecesItClears) {
    SpecialScene s({"J . . .", ". . . .", ". . . ."}, {"M 2 1 3", "1 0 2 0", "2 3 0 1"});
    Item* bomb = s.fixture.item(0, 0);
    bomb->Check(bomb, s.fixture.item(1, 0));
    s.world.runFor(2);
    for (auto [c, r] : {std::pair{1, 0}, {2, 1}, {0, 2}})
        EXPECT_EQ(s.fixture.square(c, r).GetTopType(), SquareTypes::JellyBlock) << c << "," << r;
    EXPECT_NE(s.fixture.square(3, 0).GetTopType(), SquareTypes::JellyBlock);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

const std::vector<std::string> kCells6 = {". . . . . .", ". . . . . .", ". . . . . .",
                                          ". . . . . .", ". . . . . .", ". . . . . ."};

// A marmalade swapped with a package: its flights turn their targets into packages that go off.
TEST(SpecialEffects, MarmaladeWithAPackageSendsPackagesThatExplodeOnArrival) {
    SpecialScene s(kCells6,
                   {"0 1 2 3 4 0", "1 2 3 4 0 1", "2 3 L4 P0 1 2", "3 4 0 1 2 3", "4 0 1 2 3 4", "0 1 2 3 4 0"});
    Item* m = s.fixture.item(2, 2);
    m->Check(m, s.fixture.item(3, 2));
    s.world.runFor(6);
    const auto packages =
        std::count_if(s.destroyed.begin(), s.destroyed.end(), [](const std::string& c) { return c[0] == 'P'; });
    EXPECT_EQ(packages, 1 + MarmaladeFly::kDefaultFlights);
    EXPECT_EQ(liveFlights(), 0);
}

// Two marmalades: both launch their flights.
TEST(SpecialEffects, TwoMarmaladesBothLaunch) {
    SpecialScene s(kCells6,
                   {"0 1 2 3 4 0", "1 2 3 4 0 1", "2 3 L4 L0 1 2", "3 4 0 1 2 3", "4 0 1 2 3 4", "0 1 2 3 4 0"});
    Item* m = s.fixture.item(2, 2);
    m->Check(m, s.fixture.item(3, 2));
    EXPECT_EQ(liveFlights(), 2 * MarmaladeFly::kDefaultFlights);
    s.world.runFor(4);
    EXPECT_EQ(liveFlights(), 0);
    EXPECT_EQ(s.fixture.item(2, 2), nullptr);
    EXPECT_EQ(s.fixture.item(3, 2), nullptr);
}

}  // namespace
}  // namespace orv
