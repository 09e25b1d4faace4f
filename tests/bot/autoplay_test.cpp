// The bot: a level that does not exist is refused with an exit status of its own.
#include <gtest/gtest.h>

#include <string>

#include "bot/autoplay.h"

namespace orv {
namespace {

TEST(AutoplayTest, ALevelThatDoesNotExistIsRefusedWithItsOwnExitCode) {
    AutoplayResult r = runAutoplay(999, 1);
    EXPECT_EQ(r.status, AutoplayStatus::NoSuchLevel);
    EXPECT_NE(r.line.find("level 999 does not exist"), std::string::npos) << r.line;
    EXPECT_NE(autoplayExitCode(r.status), 0);
    EXPECT_NE(autoplayExitCode(r.status), autoplayExitCode(AutoplayStatus::Unfinished));
    EXPECT_EQ(autoplayExitCode(AutoplayStatus::Won), 0);
    EXPECT_EQ(autoplayExitCode(AutoplayStatus::Lost), 0);
}

}  // namespace
}  // namespace orv
