// The bot's runs in the game's own scenes that once held a move up until the cascade's
// no-progress check ended it, each replayed from its level and seed: the run is decided and every
// move ends on its own.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "bot/autoplay.h"
#include "support/bot_replay.h"

namespace orv {
namespace {

using testing::Replay;

class BotReplays : public ::testing::TestWithParam<Replay> {};

TEST_P(BotReplays, TheRunIsDecidedAndEveryMoveEndsOnItsOwn) {
    const Replay& r = GetParam();
    AutoplayOptions options;
    options.registerScenes = registerScenes;
    testing::expectDecidedOnItsOwn(r, runAutoplay(r.level, r.seed, options));
}

INSTANTIATE_TEST_SUITE_P(Runs, BotReplays,
                         ::testing::Values(Replay{37, 208,
                                                  "a square of four found on landing went off under the next swap"}),
                         testing::replayName);

}  // namespace
}  // namespace orv
