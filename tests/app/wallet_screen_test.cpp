// The wallet screen and the shell's panels as a player reaches them from the start screen: the
// balance, typing the amount, the withdraw press with no wallet app, the exit panel on the back key,
// and what the screen shows when drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scenes.h"
#include "backends/sdl/offscreen.h"
#include "platform/android.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui_pointer.h"
#include "platform/web.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Plays the start scene as a player would: taps by object name, typed text and key presses go into
// a simulated world, and the tests read the result back from whichever named objects are active.
// Each test builds its own fixture, whose constructor sets the web answer and the balance, loads
// the scene and runs one frame. Input shows its effect once a frame has run, so tap() runs one
// itself, while text typed or keys pressed directly need a frame from the test. The world is
// declared first because the pointer is built from it.
struct StartScreen {
    testing::TestWorld tw;
    LocalWebRequests web;
    DesktopAndroid android;  // no wallet app installed
    UIPointer pointer{tw.world};

    explicit StartScreen(bool online = true) {
        // Set before the scene loads, so that the first connection check already gets the failure.
        if (!online) web.fallback = {.ok = false, .status = 0, .body = {}, .error = "offline"};
        pref::Gems.set(1234);
        registerScenes(tw.world);
        tw.world.loadScene("main");
        tw.frame();
    }
    // A missing object fails the test but returns only from this helper; the caller's next lines
    // still run.
    void tap(const std::string& name) {
        GameObject* obj = tw.world.findActive(name);
        ASSERT_NE(obj, nullptr) << name;
        pointer.tap(obj->getComponent<UIRect>()->center);
        tw.frame();
    }
    // Does not check for null: the named object must be active and carry a UIText.
    UIText& text(const std::string& name) { return *tw.world.findActive(name)->getComponent<UIText>(); }
};

TEST(WalletScreen, ShowsTheBalanceAndWithdrawsOnlyTheWholeOfIt) {
    StartScreen s;
    EXPECT_EQ(s.tw.world.findActive("CryptoWalletPanel"), nullptr);
    s.tap("Wallet");
    ASSERT_NE(s.tw.world.findActive("CryptoWalletPanel"), nullptr);
    s.tw.frame();
    // The balance of 1234 appears twice: divided by 1000 as 1.234K, and times 0.00000000001 as
    // 0.00000001234.
    EXPECT_EQ(s.text("Stoshitxt").text, "1.234K");
    EXPECT_EQ(s.text("txt").text, "0.00000001234");

    UIButton& withdraw = *s.tw.world.findActive("WithdrawBtn")->getComponent<UIButton>();
    EXPECT_FALSE(withdraw.interactable);
    s.tap("AmountInput");
    // One digit short of the balance, so it is refused; the 4 typed next is appended and makes it
    // exactly 0.00000001234.
    s.tw.world.input().typeText("0.0000000123");
    s.tw.frame();
    EXPECT_EQ(s.text("ErrorMessage").text, "*Invalid Amount");
    s.tw.world.input().typeText("4");
    s.tw.frame();
    EXPECT_EQ(s.text("ErrorMessage").text, "");
    EXPECT_TRUE(withdraw.interactable);

    s.tap("WithdrawBtn");
    EXPECT_NE(s.tw.world.findActive("InstallPanel"), nullptr) << "no wallet app: the install panel";
    EXPECT_EQ(s.tw.world.findActive("WithdrawPanel"), nullptr);
    s.tap("CenterBtn");
    EXPECT_NE(s.tw.world.findActive("WithdrawPanel"), nullptr);
    s.tap("Close");
    EXPECT_EQ(s.tw.world.findActive("CryptoWalletPanel"), nullptr);
}

TEST(WalletScreen, IsDrawnInTheThemesColoursWithoutMissingPictures) {
    StartScreen s;
    s.tap("Wallet");
    s.tap("WithdrawBtn");  // locked: nothing happens
    ASSERT_EQ(s.tw.world.findActive("InstallPanel"), nullptr);
    s.tap("Coin4");
    EXPECT_EQ(pref::Symbol.get(), "SHIB");
    EXPECT_NE(s.tw.world.findActive("Toaster"), nullptr);
    // Capturing starts just before the drawing, so only messages logged from here on count.
    LogCapture log;
    Offscreen screen(s.tw.world.screenWidth(), s.tw.world.screenHeight());
    screen.draw(s.tw.world);
    EXPECT_FALSE(log.contains("No picture"));
    // The withdraw panel's face, left of its hint text, is the theme's inner colour.
    const Color c = screen.pixel(60, s.tw.world.screenHeight() - 400);
    EXPECT_NEAR(c.r, 0.3f, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
    if (const char* keep = std::getenv("ORVANTA_KEEP_SCREENSHOT")) ASSERT_TRUE(screen.savePng(keep));
}

TEST(StartScreenShell, TheBackKeyOpensTheExitPanelAndQuitEndsTheGame) {
    StartScreen s;
    EXPECT_EQ(s.tw.world.findActive("ExitPanel"), nullptr);
    s.tw.world.input().keyDown(Key::Escape);
    s.tw.frame();
    ASSERT_NE(s.tw.world.findActive("ExitPanel"), nullptr);
    s.tap("Stay");
    EXPECT_EQ(s.tw.world.findActive("ExitPanel"), nullptr);
    EXPECT_FALSE(s.tw.world.quitRequested());
    // The key is still down from the first press; releasing it makes the next keyDown a new press.
    s.tw.world.input().keyUp(Key::Escape);
    s.tw.world.input().keyDown(Key::Escape);
    s.tw.frame();
    s.tap("Quit");
    EXPECT_TRUE(s.tw.world.quitRequested());
}

TEST(StartScreenShell, AFailedConnectionOffersARetry) {
    StartScreen online;
    online.tw.runFrames(3);
    EXPECT_EQ(online.tw.world.findActive("InternetCheckButton"), nullptr);
    EXPECT_EQ(online.tw.world.findActive("ConnectionErrorText"), nullptr);

    StartScreen s(false);
    s.tw.runFrames(3);
    ASSERT_NE(s.tw.world.findActive("ConnectionErrorText"), nullptr);
    s.web.fallback = {.ok = true, .status = 200, .body = {}, .error = {}};
    // Tapped through the pointer because tap() would also run a frame, and the loading panel has
    // to be seen before the answer is handled.
    s.pointer.tap(s.tw.world.findActive("InternetCheckButton")->getComponent<UIRect>()->center);
    EXPECT_NE(s.tw.world.findActive("LoadingPanel"), nullptr);
    EXPECT_EQ(s.tw.world.findActive("ConnectionErrorText"), nullptr);
    EXPECT_NE(s.tw.world.findActive("InternetCheckButton"), nullptr);
    s.tw.runFrames(3);
    EXPECT_EQ(s.tw.world.findActive("LoadingPanel"), nullptr);
    EXPECT_EQ(s.tw.world.findActive("InternetCheckButton"), nullptr);
    // One request from the start of the scene and one from the retry.
    EXPECT_EQ(s.web.requested.size(), 2u);
}

}  // namespace
}  // namespace orv
