// A bot run that once went wrong, replayed from its level and seed: it must be decided (won or
// lost) with no move left for the cascade's no-progress check to end.
//
//   INSTANTIATE_TEST_SUITE_P(Runs, MyReplays, ::testing::Values(Replay{37, 208, "what it showed"}), replayName);
//   expectDecidedOnItsOwn(GetParam(), runAutoplay(GetParam().level, GetParam().seed, options));
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bot/autoplay.h"

namespace orv::testing {

struct Replay {
    int level;
    unsigned seed;
    const char* showed;  // what the run did wrong
};

inline void expectDecidedOnItsOwn(const Replay& r, const AutoplayResult& result) {
    EXPECT_TRUE(result.status == AutoplayStatus::Won || result.status == AutoplayStatus::Lost)
        << "level " << r.level << " seed " << r.seed << " (" << r.showed << "): " << result.line;
    for (const std::string& stuck : result.stuckMoves) ADD_FAILURE() << r.showed << ": " << stuck;
}

inline std::string replayName(const ::testing::TestParamInfo<Replay>& info) {
    return "level_" + std::to_string(info.param.level) + "_seed_" + std::to_string(info.param.seed);
}

}  // namespace orv::testing
