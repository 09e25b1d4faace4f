// The Bomb and ExplodeArea boosts on a touched piece: the explosion takes the piece (or its 3 x 3
// block, colour bombs spared), spends the boost, and on a jelly level leaves jelly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/item.h"
#include "board/square.h"
#include "core/boost_explosion.h"
#include "core/boosts.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "winlose_scene.h"

namespace orv {
namespace {

using testing::LevelScene;

const std::vector<std::string> kBoard{". . . .", ". . . .", ". . . .", ". . . ."};
// No two equal digits touch along a row or column, so the board starts without a ready match. The
// M at column 1, row 1 is a corner of the 3 x 3 block around (2, 2), which puts one colour bomb
// inside the area blast.
const std::vector<std::string> kPieces{"0 1 2 3", "1 M 3 4", "2 3 4 0", "3 4 0 1"};

struct ExplosionScene : LevelScene {
    // The pieces are the same for every scene, so a board passed in must also be 4 x 4.
    explicit ExplosionScene(std::vector<std::string> board = kBoard) : LevelScene(std::move(board), kPieces) {
        state(GameState::Playing);
    }
    // Two are owned, so one spend leaves 1, which tells a single spend from a double one. A failed
    // assertion here only leaves arm, and the calling test goes on.
    void arm(BoostType type) {
        pref::BoostCount(type).set(2);
        BoostIcon& button = addBarButton(type);
        Boosts::Tap(*controller, button);
        ASSERT_EQ(controller->ActivatedBoost(), &button);
    }
    [[nodiscard]] bool pieceAt(int col, int row) const { return fixture->item(col, row) != nullptr; }
};

TEST(BoostExplosionTest, TheBombTakesTheTouchedPieceAndIsSpent) {
    ExplosionScene scene;
    scene.arm(BoostType::Bomb);
    UseBoostOnPiece(*scene.fixture->item(2, 2), false);
    EXPECT_TRUE(scene.controller->DragBlocked());
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 1);
    EXPECT_EQ(scene.controller->ActivatedBoost(), scene.controller->emptyBoostIcon.get());
    ASSERT_NE(World::current().findActive("simple_explosion"), nullptr);
    EXPECT_TRUE(scene.pieceAt(2, 2));  // not before the explosion has played

    // The extra 0.1 s carries the clock past the end of the animation, so the removal does not
    // hang on the exact last frame.
    scene.tw.runFor(BoostAnimation::kPlaySeconds + 0.1);
    EXPECT_FALSE(scene.pieceAt(2, 2));
    // (2, 1) sits right above the hole. With (2, 2) still empty, nothing has dropped into it by
    // now, so these checks see the blast alone.
    EXPECT_TRUE(scene.pieceAt(2, 1));
    EXPECT_TRUE(scene.pieceAt(3, 2));
    EXPECT_EQ(World::current().findActive("simple_explosion"), nullptr);
}

TEST(BoostExplosionTest, TheAreaExplosionTakesTheBlockAroundButSparesAColourBomb) {
    ExplosionScene scene;
    scene.arm(BoostType::ExplodeArea);
    UseBoostOnPiece(*scene.fixture->item(2, 2), true);
    scene.tw.runFor(BoostAnimation::kPlaySeconds + 0.1);
    // The block around (2, 2) is columns 1 to 3 by rows 1 to 3 and just fits on the board. Eight
    // of its nine cells must be empty; only (1, 1) keeps its piece.
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col) {
            SCOPED_TRACE(::testing::Message() << "(" << col << ", " << row << ")");
            EXPECT_EQ(scene.pieceAt(col, row), col == 1 && row == 1);  // the colour bomb stays
        }
    // These three cells lie one column or one row outside the block, so they show that the blast
    // is not wider than 3 x 3.
    EXPECT_TRUE(scene.pieceAt(0, 0));
    EXPECT_TRUE(scene.pieceAt(0, 3));
    EXPECT_TRUE(scene.pieceAt(3, 0));
    EXPECT_EQ(pref::BoostCount(BoostType::ExplodeArea).get(), 1);
}

// On a jelly level the Bomb leaves jelly on the touched square, but none under a wire cage.
struct JellyCase {
    const char* name;
    const char* touchedCell;  // the cell code of (0, 3)
    int jellyLayers;
};

class BombOnAJellyLevel : public ::testing::TestWithParam<JellyCase> {};

TEST_P(BombOnAJellyLevel, LeavesJellyWhereNoCageIs) {
    const JellyCase& c = GetParam();
    ExplosionScene scene({". . . .", ". . . .", ". . . .", std::string(c.touchedCell) + " . . ."});
    // The level counts as a jelly level through this counter, named "Jelly" and collected by
    // spreading. It has to be in place before the boost is used.
    TargetCounter jelly;
    jelly.targetLevel.name = "Jelly";
    jelly.collectingAction = CollectingTypes::Spread;
    scene.level().TargetCounters = {jelly};
    scene.arm(BoostType::Bomb);
    UseBoostOnPiece(*scene.fixture->item(0, 3), false);
    scene.tw.runFor(BoostAnimation::kPlaySeconds + 0.1);
    // Counts live layers only: empty slots and layers already destroyed may still be in the list
    // and must not add to the result.
    auto layers = [](const Square& s, SquareTypes type) {
        int n = 0;
        for (const auto& layer : s.subSquares)
            if (layer && !layer->destroyed() && layer->type == type) ++n;
        return n;
    };
    EXPECT_EQ(layers(scene.fixture->square(0, 3), SquareTypes::JellyBlock), c.jellyLayers);
    // The square next to the touched one gets no jelly in either case, so the Bomb's jelly does
    // not reach sideways.
    EXPECT_EQ(layers(scene.fixture->square(1, 3), SquareTypes::JellyBlock), 0);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Squares, BombOnAJellyLevel,
                         ::testing::Values(JellyCase{"PlainSquare", ".", 1}, JellyCase{"WireCage", "W", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace orv
