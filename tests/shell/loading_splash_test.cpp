// The splash on the virtual clock: the percentage text, the bar filled by frame time, the app-open
// ad offered after the wait, and the next scene loading on its own timetable. And the loading
// overlay's 3 s.
#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_fixture.h"
#include "platform/render.h"
#include "shell/loading_splash.h"
#include "support/test_world.h"

namespace orv {
namespace {

// The fill is rounded to a whole percent and a zero is dropped, leaving a bare "%". So 0.0049 is
// 0.49, which rounds to 0 and shows "%", while 0.006 shows "1%". The half in 12.5 goes up to 13.
TEST(Splash, PercentText) {
    struct Case {
        float fill;
        const char* text;
    };
    const Case cases[] = {{0, "%"},      {0.0049f, "%"},  {0.006f, "1%"},   {0.125f, "13%"},
                          {0.5f, "50%"}, {0.994f, "99%"}, {0.996f, "100%"}, {1, "100%"}};
    for (const Case& c : cases) EXPECT_EQ(percentText(c.fill), c.text) << c.fill;
}

// A splash canvas with bar and text in a world the caller owns, so that the same helper works in a
// plain world and in the one that comes with the ads fixture.
struct SplashScreen {
    testing::TestWorld& tw;
    LoadingSplash* splash;
    UIImage* bar;
    UIText* text;
    std::optional<double> nextSceneAt;

    SplashScreen(testing::TestWorld& world, int loadDelay, float fillDuration) : tw(world) {
        // Notes the moment the next scene is built, in unscaled time. The callback keeps this
        // object's address, so the object must outlive the scene load.
        tw.world.registerScene("main", [this](Scene&) { nextSceneAt = tw.world.time().unscaledTime; });
        GameObject& canvas = GameObject::create("Canvas");
        // Keeps the splash from starting before its bar, text, scene name and times are set.
        canvas.setActive(false);
        bar = &GameObject::create("Bar", &canvas).addComponent<UIImage>();
        text = &GameObject::create("BarText", &canvas).addComponent<UIText>();
        splash = &canvas.addComponent<LoadingSplash>();
        splash->bar = bar;
        splash->barText = text;
        splash->sceneName = "main";
        splash->loadDelay = loadDelay;
        splash->fillDuration = fillDuration;
        canvas.setActive(true);
    }
};

TEST(Splash, TheBarFillsOverItsDurationAndTheTextFollows) {
    testing::TestWorld tw;
    // With a delay of 5 s the next scene isn't due until about 7 s, well after the 2 s fill is
    // over.
    SplashScreen s(tw, 5, 2);
    s.tw.frame();
    EXPECT_EQ(s.text->text, "%");
    s.tw.runFor(1);
    EXPECT_NEAR(s.bar->fillAmount, 0.5f, 0.02f);
    s.tw.runFor(1.1);
    EXPECT_EQ(s.bar->fillAmount, 1.f) << "clamped to a full bar";
    // The splash's own fill may run past 1; only the value given to the bar is clamped.
    EXPECT_GE(s.splash->fillAmount, 1.f);
    EXPECT_EQ(s.text->text, "100%");
}

// The scene's timetable depends on the delay alone: a delay of 1 offers the ad at 1 s and loads
// the scene at 3 s, whether the bar takes 2 s or 30 s to fill.
TEST(Splash, TheAdIsOfferedAfterTheDelayAndTheNextSceneLoadsTwoSecondsLater) {
    struct Case {
        int loadDelay;
        float fillDuration;
    };
    // The last case's bar is far from full when the next scene comes.
    const Case cases[] = {{0, 2}, {1, 2}, {3, 2}, {1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadDelay);
        testing::AdsFixture ads;
        testing::FakeAd& ad = ads.sdk.succeed(AdFormat::AppOpen);  // loaded before the splash starts
        SplashScreen s(ads.tw, c.loadDelay, c.fillDuration);
        const double start = ads.tw.world.time().unscaledTime;
        // For delays above 0 this stops 0.05 s short of the offer and the next run ends 0.05 s
        // past it, which pins the offer to a tenth of a second.
        s.tw.runFor(c.loadDelay - 0.05);
        EXPECT_EQ(ad.showRequests, 0);
        s.tw.runFor(0.1);
        EXPECT_EQ(ad.showRequests, 1);
        ASSERT_TRUE(s.tw.runUntil([&] { return s.nextSceneAt.has_value(); }, 10));
        EXPECT_NEAR(*s.nextSceneAt - start, c.loadDelay + 2, 0.1);
        // Checked again after the scene change, since the ad must be requested once and not once
        // per frame.
        EXPECT_EQ(ad.showRequests, 1);
    }
}

TEST(Splash, WithoutAnAdControllerTheNextSceneStillComes) {
    testing::TestWorld tw;
    SplashScreen s(tw, 1, 2);
    ASSERT_TRUE(s.tw.runUntil([&] { return s.nextSceneAt.has_value(); }, 10));
    EXPECT_NEAR(*s.nextSceneAt, 3, 0.1);
}

// The second call comes at 1 s and must not restart the time. At 2.9 s the panel is still shown
// and at 3.1 s it is hidden; a restarted timer would keep it up until 4 s.
TEST(LoadingOverlay, ShowsForThreeSecondsFromTheFirstCall) {
    testing::TestWorld tw;
    GameObject& holder = GameObject::create("Loading");
    GameObject& panel = GameObject::create("LoadingPanel");
    panel.setActive(false);
    holder.addComponent<loadingScript>().loadingPanel = panel;
    ASSERT_NE(loadingScript::instance(), nullptr);
    loadingScript::instance()->turnOnLoading();
    EXPECT_TRUE(panel.activeSelf());
    tw.runFor(1);
    loadingScript::instance()->turnOnLoading();
    tw.runFor(1.9);
    EXPECT_TRUE(panel.activeSelf());
    tw.runFor(0.2);
    EXPECT_FALSE(panel.activeSelf()) << "hidden 3 s after the first call";
}

}  // namespace
}  // namespace orv
