// The bot's runs in the game's own scenes that once held a move up until the cascade's
// no-progress check ended it, each replayed from its level and seed: the run is decided and every
// move ends on its own.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "core/autoplay.h"

namespace orv {
namespace {

struct Replay {
    int level;
    unsigned seed;
    const char* showed;
};

class BotReplays : public ::testing::TestWithParam<Replay> {};

TEST_P(BotReplays, TheRunIsDecidedAndEveryMoveEndsOnItsOwn) {
    const Replay& r = GetParam();
    AutoplayOptions options;
    options.registerScenes = registerScenes;
    const AutoplayResult result = runAutoplay(r.level, r.seed, options);
    EXPECT_TRUE(result.status == AutoplayStatus::Won || result.status == AutoplayStatus::Lost)
        << "level " << r.level << " seed " << r.seed << " (" << r.showed << "): " << result.line;
    for (const std::string& stuck : result.stuckMoves) ADD_FAILURE() << r.showed << ": " << stuck;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BotReplays,
    ::testing::Values(Replay{37, 208, "a square of four found on landing went off under the next swap"}),
    [](const auto& i) {
        return "level_" + std::to_string(i.param.level) + "_seed_" + std::to_string(i.param.seed);
    });

}  // namespace
}  // namespace orv
