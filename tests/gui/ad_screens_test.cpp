// The screens that carry the medium-rectangle banner: it shows with them and hides with them.
#include <gtest/gtest.h>

#include "ads/rect_banner_controller.h"
#include "menu_scene.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"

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

// The banner stands at the top of the screen over the popup; every control of the popup, and the
// panel they sit on, stays below it.
TEST_P(AdScreens, TheMediumRectangleCoversNoneOfThePopupsControls) {
    MenuScene s;
    GameObject& popup = s.popup(GetParam());
    const float below = BelowTheMediumRectangle();
    EXPECT_LT(below, 1280.0f);
    auto top = [](GameObject& obj) {
        const UIRect* r = obj.getComponent<UIRect>();
        return r->center.y + r->size.y / 2;
    };
    EXPECT_LE(top(*popup.find("Image")), below);
    int controls = 0;
    for (UIButton* b : popup.getComponentsInChildren<UIButton>(true)) {
        ++controls;
        EXPECT_LE(top(b->gameObject()), below) << b->gameObject().name;
    }
    EXPECT_GE(controls, 3);
}

INSTANTIATE_TEST_SUITE_P(Popups, AdScreens, ::testing::Values("MenuPause", "Settings"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace orv::testing
