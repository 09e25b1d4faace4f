// The screens that carry the medium-rectangle banner: it shows with them and hides with them.
#include <gtest/gtest.h>

#include "menu_scene.h"

namespace orv::testing {
namespace {

class AdScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(AdScreens, TheMediumRectangleShowsAndHidesWithThePopup) {
    MenuScene s;
    std::shared_ptr<FakeBanner> rect;
    for (const auto& b : s.ads.sdk.banners)
        if (b->size == AdSize::mediumRectangle()) rect = b;
    ASSERT_TRUE(rect);
    rect->loaded();
    EXPECT_FALSE(rect->visible);
    s.open(GetParam());
    EXPECT_TRUE(rect->visible);
    s.popup(GetParam()).setActive(false);
    EXPECT_FALSE(rect->visible);
}

INSTANTIATE_TEST_SUITE_P(Popups, AdScreens, ::testing::Values("MenuPause", "Settings"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orv::testing
