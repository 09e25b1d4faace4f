// Protection spares a special piece once. Kept for good, protected specials that set each other
// off (marmalade flights hitting protected striped pieces whose lines hit the marmalades, which
// launch again each time they stay) kept the board busy, the cascade never reached the pass that
// lifts the protection, and the move never ended. The bot's run that froze so is replayed on the
// virtual clock.
#include <gtest/gtest.h>

#include "bot/autoplay.h"

namespace orv {
namespace {

TEST(FreezeProtectedChain, TheBotRunWhoseProtectedSpecialsKeptGoingEnds) {
    AutoplayResult r = runAutoplay(4, 13, {});
    EXPECT_TRUE(r.status == AutoplayStatus::Won || r.status == AutoplayStatus::Lost) << r.line;
}

}  // namespace
}  // namespace orv
