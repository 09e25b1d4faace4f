// The wallet screen's balance: the points and the amount shown for a stored balance, and the amount
// check that unlocks the withdraw button only for the shown amount typed character for character.
#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"
#include "play/preference_keys.h"
#include "support/test_world.h"
#include "wallet/satoshi_counter.h"

namespace orv {
namespace {

// The amount is the balance divided by 1e11 and written with eleven decimals, so 1234 gives
// 0.00000001234. The points turn to thousands from 1000 up, with trailing zeros dropped: 1500
// gives 1.5K and 1000 gives 1K.
TEST(SatoshiBalance, PointsAndAmountOfABalance) {
    struct Case {
        int balance;
        const char* points;
        const char* amount;
    };
    // 999 and 1000 stand on either side of the point where the K begins. INT_MAX must keep all ten
    // of its digits, which a 32-bit float would round to 2147483648.
    const Case cases[] = {
        {999, "999", "0.00000000999"},
        {1000, "1K", "0.00000001000"},
        {1500, "1.5K", "0.00000001500"},
        {1234, "1.234K", "0.00000001234"},
        {0, "0", "0.00000000000"},
        {-3000, "-3000", "-0.00000003000"},  // negative balances are never abbreviated
        {INT_MAX, "2147483.647K", "0.02147483647"},
        {100000000, "100000K", "0.00100000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pointsText(c.balance), c.points) << c.balance;
        EXPECT_EQ(coinAmountText(c.balance), c.amount) << c.balance;
    }
    // The first character of the pair is the decimal mark, in both texts.
    EXPECT_EQ(pointsText(1500, {',', '.'}), "1,5K");
    EXPECT_EQ(coinAmountText(1234, {',', '.'}), "0,00000001234");
}

// The world is the first member, so it exists before the constructor creates objects and goes away
// after the other members. The pointers do not own what they point to.
struct WalletScreen {
    testing::TestWorld tw;
    SatoshiCounter* counter;
    UIText *points, *points2, *amount, *amount2, *error, *empty;
    UIInputField* input;
    UIButton* button;

    WalletScreen() {
        GameObject& screen = GameObject::create("CryptoWalletPanel");
        counter = &screen.addComponent<SatoshiCounter>();
        auto label = [&](const char* name) { return &GameObject::create(name, &screen).addComponent<UIText>(); };
        counter->Stoshitxt = points = label("Stoshitxt");
        counter->PlomixPointText = points2 = label("PlomixPointText");
        counter->textMesh = amount = label("textMesh");
        counter->txt = amount2 = label("txt");
        counter->errorMessage = error = label("errorMessage");
        counter->EmptyField2 = empty = label("EmptyField2");
        counter->amountInput = input = &GameObject::create("Amount", &screen).addComponent<UIInputField>();
        counter->withDrawButton = button = &GameObject::create("Withdraw", &screen).addComponent<UIButton>();
        // Starts locked, so that an unlocked button in a test is the work of the amount check.
        button->interactable = false;
    }
    // The text is set before the check is called, so the check judges the new text and not the one
    // before.
    void type(const std::string& text) {
        input->setText(text);
        counter->checkForNegativeAmount();
    }
};

TEST(SatoshiBalance, TheScreenFollowsTheStoredBalanceEveryFrame) {
    WalletScreen w;
    w.tw.frame();
    EXPECT_EQ(w.points->text, "0") << "no balance stored reads as 0";
    EXPECT_EQ(w.amount->text, "0.00000000000");
    pref::Gems.set(1234);
    w.tw.frame();
    EXPECT_EQ(w.points->text, "1.234K");
    EXPECT_EQ(w.points2->text, "1.234K");
    EXPECT_EQ(w.amount->text, "0.00000001234");
    EXPECT_EQ(w.amount2->text, "0.00000001234");
    EXPECT_EQ(w.counter->finalVal, "0.00000001234");
    // The same value as a number: 1234 / 1e11 is 1.234e-8.
    EXPECT_DOUBLE_EQ(w.counter->stoshi, 1234 / 1e11);
    EXPECT_EQ(SatoshiCounter::Instance(), w.counter);
}

// The comparison is of characters, not of values: 0.000000012340 is the same number as the shown
// amount and is still refused, as are a leading space, an extra zero and a decimal comma.
TEST(SatoshiBalance, OnlyTheShownAmountUnlocksTheWithdrawButton) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"0.00000001234", true},
        {"0.0000000123", false},
        {"0.000000012340", false},
        {" 0.00000001234", false},
        {"00.00000001234", false},
        {"0,00000001234", false},
        {"", false},
        {"1234", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new screen for each case, so the button unlocked by the first row cannot carry over
        // into the refusals.
        WalletScreen w;
        pref::Gems.set(1234);
        // The frame brings the stored 1234 to the screen as 0.00000001234, the text the typed one
        // has to match.
        w.tw.frame();
        // Filled beforehand so that its clearing can be seen; it is cleared whether the amount is
        // accepted or refused.
        w.empty->text = "hint";
        w.type(c.typed);
        EXPECT_EQ(w.button->interactable, c.accepted);
        EXPECT_EQ(w.error->text, c.accepted ? "" : "*Invalid Amount");
        EXPECT_EQ(w.empty->text, "");
    }
}

TEST(SatoshiBalance, TheRefusalShowsForTwoSecondsAndTheButtonStaysLocked) {
    WalletScreen w;
    pref::Gems.set(1234);
    w.tw.frame();
    w.type("0.00000001234");
    ASSERT_TRUE(w.button->interactable);
    w.type("0.0000000123");
    EXPECT_FALSE(w.button->interactable) << "a wrong amount locks a button a right one had unlocked";
    // 1.9 seconds and then 0.2 more put the two looks on either side of the two-second mark, with
    // room for the length of a frame.
    w.tw.runFor(1.9);
    EXPECT_EQ(w.error->text, "*Invalid Amount");
    w.empty->text = "hint";  // the second line, written meanwhile, goes with the refusal
    w.tw.runFor(0.2);
    EXPECT_EQ(w.error->text, "");
    EXPECT_EQ(w.empty->text, "");
    // The end of the message clears the texts only; unlocking takes a new check with the right
    // amount.
    EXPECT_FALSE(w.button->interactable);
    w.type("0.00000001234");
    EXPECT_TRUE(w.button->interactable);
}

}  // namespace
}  // namespace orv
