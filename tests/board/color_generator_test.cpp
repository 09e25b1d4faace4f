// The colour draw of new pieces: the neighbour count and the exclusion of colours that would
// line up, with the draw left free once all colours but one are excluded.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/color_generator.h"
#include "board/item.h"
#include "board/square.h"
#include "platform/random.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;

TEST(ColorGenerator, NeighbourCountKeepsTheLastSideThatMatches) {
    // Order: below (B1 B2), above (T1 T2), right (R1 R2), left (L1 L2).
    struct Case {
        const char* name;
        bool b1, b2, t1, t2, r1, r2, l1, l2;
        int want;
    } cases[] = {
        {"nothing", false, false, false, false, false, false, false, false, 0},
        {"two below", true, true, false, false, false, false, false, false, 2},
        {"one below, one above", true, false, true, false, false, false, false, false, 1},
        {"two below, one above resets", true, true, true, false, false, false, false, false, 1},
        {"far below only", false, true, false, false, false, false, false, false, 1},
        {"two above", false, false, true, true, false, false, false, false, 2},
        {"far above adds to below", true, true, false, true, false, false, false, false, 3},
        {"two left", false, false, false, false, false, false, true, true, 2},
        {"two right then one left", false, false, false, false, true, true, true, false, 1},
        {"one each side", false, false, false, false, true, false, true, false, 1},
        {"far right only", false, false, false, false, false, true, false, false, 1},
        {"everything", true, true, true, true, true, true, true, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorGenerator::MatchCount(c.b1, c.b2, c.t1, c.t2, c.r1, c.r2, c.l1, c.l2), c.want) << c.name;
}

TEST(ColorGenerator, ExcludedColoursAreNeverDrawnWhileTwoOrMoreRemain) {
    testing::TestWorld world;
    struct Case {
        const char* name;
        int k;
        std::set<int> excluded;
        std::set<int> reachable;
    } cases[] = {
        {"none excluded", 5, {}, {0, 1, 2, 3, 4}},
        {"one excluded", 5, {2}, {0, 1, 3, 4}},
        {"three of five", 5, {0, 1, 3}, {2, 4}},
        // With k - 1 excluded the first draw stands, excluded or not.
        {"four of five", 5, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"all of three", 3, {0, 1, 2}, {0, 1, 2}},
        {"two of three", 3, {0, 2}, {0, 1, 2}},
        {"one of three", 3, {1}, {0, 2}},
    };
    for (const Case& c : cases) {
        std::array<bool, ColorGenerator::kMaxColors> excluded{};
        for (int e : c.excluded) excluded[static_cast<std::size_t>(e)] = true;
        std::map<int, int> seen;
        for (int i = 0; i < 600; ++i) ++seen[ColorGenerator::Draw(c.k, excluded)];
        std::set<int> got;
        for (auto [colour, n] : seen) got.insert(colour);
        EXPECT_EQ(got, c.reachable) << c.name;
        // Uniform among what is reachable: each gets a fair share of 600 draws.
        for (auto [colour, n] : seen) EXPECT_GT(n, 600 / static_cast<int>(c.reachable.size()) / 2) << c.name;
    }
}

TEST(ColorGenerator, DrawOnTheBoardAvoidsWhatWouldLineUp) {
    testing::TestWorld world;
    // Square (2, 1): red (0) twice on its left, blue (1) once above. Red is excluded (L1, L2 give 2);
    // blue is not (T1 sets 1, T2 is absent).
    BoardFixture f({". . . .", ". . . ."}, {"2 3 1 4", "0 0 . 3"});
    Square& s = f.square(2, 1);
    EXPECT_EQ(s.GetMatchColorAround(0), 2);
    EXPECT_EQ(s.GetMatchColorAround(1), 1);
    EXPECT_EQ(s.GetMatchColorAround(3), 1);
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) drawn.insert(ColorGenerator::GenColor(s, 5));
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
    // A separator hides the neighbours behind it from the count.
    s.directionRestriction.push_back({-1, 0});
    EXPECT_EQ(s.GetMatchColorAround(0), 0);
}

}  // namespace
}  // namespace orv
