// The initial clean-up: a new board starts with no line of three and no 2x2 block of one colour,
// and the pieces the designer placed keep their colours.
#include <gtest/gtest.h>

#include "board/board_cycle.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "platform/log.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::BoardFixture;
using testing::BoardFixtureOptions;

// A small colour limit leaves few colours to draw from, so chance matches turn up more often and
// the clean-up has more to do.
BoardFixtureOptions withCleanup(int colours) {
    BoardFixtureOptions o;
    o.cleanup = true;
    o.colorLimit = colours;
    return o;
}

// Lines of three and 2x2 blocks left on the board, found here independently of the board's own search.
int readyMatches(const BoardFixture& f) {
    const FieldBoard& b = f.board();
    auto colour = [&](int c, int r) {
        // The scans below ask up to two cells past the right and bottom edges, so they rely on
        // GetSquare answering null there. A missing square, an empty one and a piece that can't
        // combine all give -1.
        Square* s = b.GetSquare(c, r);
        Item* i = s ? s->Item() : nullptr;
        return i && i->Combinable && i->currentType != ItemsTypes::MULTICOLOR &&
                       i->currentType != ItemsTypes::INGREDIENT
                   ? i->color()
                   : -1;
    };
    int n = 0;
    for (int r = 0; r < b.maxRows(); ++r)
        for (int c = 0; c < b.maxCols(); ++c) {
            int k = colour(c, r);
            // Without this, three empty cells in a row would share the value -1 and count as a
            // line.
            if (k < 0) continue;
            // A cell is tried as the left or top end of a line and as the top left corner of a
            // block. A run of four adds 2, so the result is good for comparing with zero, not for
            // counting matches.
            if (colour(c + 1, r) == k && colour(c + 2, r) == k) ++n;
            if (colour(c, r + 1) == k && colour(c, r + 2) == k) ++n;
            if (colour(c + 1, r) == k && colour(c, r + 1) == k && colour(c + 1, r + 1) == k) ++n;
        }
    return n;
}

TEST(InitialCleanup, LeavesNoMatchAndNoSquareOfOneColour) {
    const std::vector<std::string> open8(8, ". . . . . . . .");
    const std::vector<std::string> blocked = {". . . . . . . .", ". J J . _ . S .", ". J J . . . . .",
                                              "B . . W . . . .", ". . . . . J . .", ". _ . . . J . .",
                                              ". . . . . . . B", ". . . . . . . ."};
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int colours;
    } cases[] = {
        {"open 8x8, 5 colours", open8, 5}, {"open 8x8, 3 colours", open8, 3}, {"blockers, 4 colours", blocked, 4}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            WorldConfig config;
            config.seed = seed;
            testing::TestWorld world(config);
            BoardFixture f(c.rows, {}, withCleanup(c.colours));
            // One board means one finished clean-up. ASSERT leaves the test at the first timeout,
            // so later seeds are not tried.
            ASSERT_TRUE(world.runUntil([&] { return f.stand().cleanupsDone == 1; }, 10));
            EXPECT_FALSE(f.board().cleanupRunning);
            EXPECT_EQ(readyMatches(f), 0) << f.dump();
        }
    }
}

TEST(InitialCleanup, KeepsTheColoursOfDesignerPieces) {
    // Two designer pairs and a designer corner of an L: each would be completed by drawn pieces
    // more often than not, and it is always the drawn pieces that change.
    const std::vector<std::string> pieces = {"0 0 . . . . . .", ". . . . . . . .", ". . 2 . . . . .",
                                             ". . 2 . . . . .", ". . . . . . 1 1", ". . . . . . 1 .",
                                             ". . . . . . . .", ". . . . . . . ."};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        WorldConfig config;
        config.seed = seed;
        testing::TestWorld world(config);
        BoardFixture f(std::vector<std::string>(8, ". . . . . . . ."), pieces, withCleanup(3));
        ASSERT_TRUE(world.runUntil([&] { return f.stand().cleanupsDone == 1; }, 10));
        // item() takes the column first: the two 2s in the third and fourth rows are (2, 2) and
        // (2, 3), and the lone 1 in the sixth row is (6, 5).
        EXPECT_EQ(f.item(0, 0)->color(), 0);
        EXPECT_EQ(f.item(1, 0)->color(), 0);
        EXPECT_EQ(f.item(2, 2)->color(), 2);
        EXPECT_EQ(f.item(2, 3)->color(), 2);
        EXPECT_EQ(f.item(6, 4)->color(), 1);
        EXPECT_EQ(f.item(7, 4)->color(), 1);
        EXPECT_EQ(f.item(6, 5)->color(), 1);
        EXPECT_TRUE(f.item(0, 0)->tutorialItem);
        // (2, 0) is a dot in the piece list, so its piece was drawn and must not carry the
        // designer mark.
        EXPECT_FALSE(f.item(2, 0)->tutorialItem);
        EXPECT_EQ(readyMatches(f), 0) << f.dump();
    }
}

TEST(InitialCleanup, DesignerPiecesThatMatchAmongThemselvesEndTheCleanupWithAnError) {
    testing::TestWorld world;
    LogCapture log;
    // The three 1s fill (0, 0) to (2, 0), and as designer pieces keep their colours, no
    // recolouring can break the line. The clean-up must still count as done, or a caller waiting
    // for it would never go on.
    BoardFixture f({". . . .", ". . . ."}, {"1 1 1 .", ". . . ."}, withCleanup(5));
    ASSERT_TRUE(world.runUntil([&] { return f.stand().cleanupsDone == 1; }, 5));
    EXPECT_TRUE(log.contains("(0, 0) (1, 0) (2, 0)"));
    EXPECT_EQ(f.item(2, 0)->color(), 1);
}

TEST(InitialCleanup, TheMatchFinderCanTakeOverTheSearch) {
    testing::TestWorld world;
    struct Search : BoardCycle {
        int asked = 0;
        std::vector<std::vector<Item*>> CleanupMatches(FieldBoard& b) override {
            ++asked;
            // This answers with lines alone, while the check at the end counts 2x2 blocks too, so
            // the test leans on blocks being dealt with outside this hook.
            return InitialCleanupSearch::LocalLines(b);
        }
    } cycle;
    BoardFixtureOptions options = withCleanup(4);
    // The board gets a pointer, so cycle is declared before f and destroyed after it.
    options.cycle = &cycle;
    BoardFixture f(std::vector<std::string>(5, ". . . . ."), {}, options);
    ASSERT_TRUE(world.runUntil([&] { return f.stand().cleanupsDone == 1; }, 5));
    EXPECT_GT(cycle.asked, 0);
    EXPECT_EQ(readyMatches(f), 0);
}

}  // namespace
}  // namespace orv
