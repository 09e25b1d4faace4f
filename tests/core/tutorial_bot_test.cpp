// The bot on levels with a tutorial: it makes the hand's move first, as a player following the
// hand does, and a level that names a tutorial it has no steps for is played as any other.
#include <gtest/gtest.h>

#include <optional>

#include "board/item.h"
#include "board/square.h"
#include "bot/autoplay.h"
#include "core/level_files.h"
#include "core/level_manager.h"

namespace orv {
namespace {

constexpr int kLevel = 2;

nlohmann::json level(const nlohmann::json& extra) {
    nlohmann::json d{{"limitType", "MOVES"},
                     {"limit", 20},
                     {"colorLimit", 5},
                     {"fields",
                      {{{"rows", {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}},
                        {"pieces", {". . . . .", ". . . . .", ". . . . .", ". . 0 . .", ". 0 1 0 ."}}}}}};
    d.update(extra);
    return d;
}

TEST(TutorialBot, EveryProfilePlaysTheHandsMoveFirstAndFinishesTheLevel) {
    testing::LevelFiles files{{}};
    files.writeLevel(kLevel,
                     level({{"tutorialSteps", {{{"from", {2, 3}}, {"to", {2, 4}}, {"text", "Line up three."}}}}}));
    for (BotProfile bot : {BotProfile::Hint, BotProfile::Greedy, BotProfile::Planner}) {
        SCOPED_TRACE(static_cast<int>(bot));
        AutoplayOptions options;
        options.assetsDir = files.root().string();
        options.bot = bot;
        std::optional<Vector2Int> dragged, switched;
        options.onFrame = [&](World&) {
            LevelManager* lm = LevelManager::THIS;
            if (dragged || !lm || lm->moveID != 1) return;
            Item* a = lm->lastDraggedItem.get();
            Item* b = lm->lastSwitchedItem.get();
            if (a && a->square) dragged = Vector2Int{a->square->col, a->square->row};
            if (b && b->square) switched = Vector2Int{b->square->col, b->square->row};
        };
        AutoplayResult r = runAutoplay(kLevel, 7, options);
        EXPECT_TRUE(r.status == AutoplayStatus::Won || r.status == AutoplayStatus::Lost) << r.line;
        ASSERT_TRUE(dragged && switched);
        // The pieces changed squares: the hand's piece is on the square it was moved to.
        EXPECT_EQ(*dragged, (Vector2Int{2, 4}));
        EXPECT_EQ(*switched, (Vector2Int{2, 3}));
    }
}

TEST(TutorialBot, ALevelNamingATutorialWithoutStepsIsPlayedToItsEnd) {
    testing::LevelFiles files{{}};
    files.writeLevel(kLevel, level({{"selectedTutorial", 4}}));
    AutoplayOptions options;
    options.assetsDir = files.root().string();
    AutoplayResult r = runAutoplay(kLevel, 7, options);
    EXPECT_TRUE(r.status == AutoplayStatus::Won || r.status == AutoplayStatus::Lost) << r.line;
    EXPECT_GT(r.moves, 0);
}

}  // namespace
}  // namespace orv
