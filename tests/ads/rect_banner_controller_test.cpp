// The medium rectangle follows the screens that carry RectBannerController.
#include <gtest/gtest.h>

#include "ads/rect_banner_controller.h"
#include "ads_fixture.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

// The object is switched off before the controller is added, so the component first meets an
// active screen at the last setActive. With active false the test picks that moment itself.
GameObject& screen(const std::string& name, bool active) {
    GameObject& s = GameObject::create(name);
    s.setActive(false);
    s.addComponent<RectBannerController>();
    s.setActive(active);
    return s;
}

TEST(RectBannerController, AScreenShownBeforeTheBannerExistsShowsNothingLater) {
    AdsFixture f([](AdsFixture&) { screen("EarlyScreen", true); });  // before the controller
    FakeBanner& rect = f.banner("unit/rect");
    // The load ends after the screen was already switched on, and that earlier activation does not
    // count later.
    rect.loaded();
    EXPECT_FALSE(rect.visible);
}

TEST(RectBannerController, AScreenShownWhileLoadingIsHiddenWhenTheLoadEnds) {
    AdsFixture f;
    GameObject& shop = screen("Shop", true);
    FakeBanner& rect = f.banner("unit/rect");
    rect.loaded();
    EXPECT_FALSE(rect.visible);
    // Switching the screen off and on after the load gives the controller a new activation, and
    // this one finds a loaded banner.
    shop.setActive(false);
    shop.setActive(true);
    EXPECT_TRUE(rect.visible);
}

TEST(RectBannerController, HidingEitherOfTwoScreensHidesTheBanner) {
    AdsFixture f;
    f.banner("unit/rect").loaded();
    GameObject& a = screen("ScreenA", false);
    GameObject& b = screen("ScreenB", false);
    FakeBanner& rect = f.banner("unit/rect");
    a.setActive(true);
    b.setActive(true);
    EXPECT_TRUE(rect.visible);
    b.setActive(false);
    EXPECT_FALSE(rect.visible);  // though A is still shown
    // Showing B again comes first, so that the last check depends on destroying A and not on the
    // hiding above.
    b.setActive(true);
    destroy(&a);
    // The check looks at the banner after a whole frame has followed destroy.
    f.tw.frame();
    EXPECT_FALSE(rect.visible);
}

TEST(RectBannerController, ShowsTheBannerWithAdsRemoved) {
    AdsFixture f([](AdsFixture&) {
        pref::NoAds.set(1);
        pref::RemoveAds.set(1);
    });
    f.banner("unit/rect").loaded();
    GameObject& s = screen("Settings", false);
    s.setActive(true);
    EXPECT_TRUE(f.banner("unit/rect").visible);
}

}  // namespace
}  // namespace orv::testing
