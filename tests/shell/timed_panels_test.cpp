// The countdown panel, the toast and the score label on the virtual clock.
#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/render.h"
#include "shell/timed_panels.h"
#include "support/test_world.h"

namespace orv {
namespace {

// The text drops the fraction of a second and stops at zero. One frame short of 120 is about
// 119.98, which gives 119 whole seconds and "01:59"; 61.5 gives "01:01".
TEST(Countdown, Text) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {120, "02:00"},    {120 - 1.f / 60, "01:59"}, {61.5f, "01:01"},
        {60, "01:00"},     {59.99f, "00:59"},         {0.5f, "00:00"},
        {0, "00:00"},      {-0.016f, "00:00"},  // the frame that crosses zero
        {-61.5f, "00:00"},                      // a long frame past the end
        {600, "10:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(countdownText(c.seconds), c.text) << c.seconds;
}

// Builds the scene the timer works on. The world is the first member, so it exists before the
// constructor body creates any object in it.
struct Countdown {
    testing::TestWorld tw;
    Timer* timer;
    UIText* text;
    GameObject* com;
    GameObject* top;
    GameObject* tutorial;

    Countdown() {
        top = &GameObject::create("TopPanel");
        for (int i = 0; i < 8; ++i) GameObject::create("Child" + std::to_string(i), top);
        GameObject& obj = GameObject::create("Timer");
        // The timer's object stays inactive while its fields are filled in and is switched on
        // last, so the component does not start without its text, com and tutorial objects.
        obj.setActive(false);
        timer = &obj.addComponent<Timer>();
        text = &GameObject::create("Text", &obj).addComponent<UIText>();
        com = &GameObject::create("com", &obj);
        com->setActive(false);
        tutorial = &GameObject::create("Tutorial", &obj);
        timer->timerText = text;
        timer->com = com;
        timer->tutorialObj = {tutorial};
        obj.setActive(true);
    }
};

TEST(Countdown, StartsAtOneFiftyNineAndShowsTheEndOnce) {
    Countdown c;
    // The instance must be set by activation alone, as no frame has run yet.
    EXPECT_EQ(Timer::instance, c.timer);
    c.tw.frame();
    EXPECT_EQ(c.text->text, "01:59");
    EXPECT_FALSE(c.tutorial->activeSelf());
    // From about 120 seconds, 58.5 leave 61.5, shown as "01:01". A further 61 leave half a second,
    // so com must still be hidden; the next full second crosses zero.
    c.tw.runFor(58.5);
    EXPECT_EQ(c.text->text, "01:01");
    c.tw.runFor(61);
    EXPECT_FALSE(c.com->activeSelf());
    LogCapture log;
    c.tw.runFor(1);
    EXPECT_EQ(c.text->text, "00:00") << "never a negative remainder";
    EXPECT_TRUE(c.com->activeSelf());
    // Hidden by hand so that a timer which showed it again on a later frame would be caught.
    c.com->setActive(false);
    c.tw.runFrames(10);
    EXPECT_FALSE(c.com->activeSelf()) << "shown once only";
    int finished = 0;
    for (const auto& line : log.lines()) finished += line.text == "Timer finished!";
    // Ten frames run after com is hidden, besides those between zero and that point, so ten is a
    // loose lower bound rather than the exact count.
    EXPECT_GE(finished, 10) << "the end is noted on every frame after it";
}

TEST(Countdown, FindsTheTopPanelAndHidesFourOfItsChildren) {
    Countdown c;
    // The two runs bracket the moment of hiding: nothing has happened at 0.9 seconds, and by 1.1
    // children 0, 1, 5 and 6 are off while the rest stay on.
    c.tw.runFor(0.9);
    EXPECT_TRUE(c.top->child(0)->activeSelf());
    c.tw.runFor(0.2);
    const bool hidden[] = {true, true, false, false, false, true, true, false};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.top->child(i)->activeSelf(), !hidden[i]) << i;
}

// Each press starts a sequence of its own. The first runs from 0 to 4.5 and the second from 2 to
// 6.5, so the toast is seen at 4.4, gone at 4.6 and, once switched back on, gone again by 6.7.
TEST(Toast, ShowsForFourAndAHalfSecondsFromTheFirstPress) {
    testing::TestWorld tw;
    GameObject& toast = GameObject::create("Toaster");
    toast.setActive(false);
    auto& script = GameObject::create("Holder").addComponent<TurnOnToasterScript>();
    script.Toaster = toast;
    script.turnontoaster();
    EXPECT_TRUE(toast.activeSelf());
    tw.runFor(2);
    script.turnontoaster();
    tw.runFor(2.4);
    EXPECT_TRUE(toast.activeSelf());
    tw.runFor(0.2);
    EXPECT_FALSE(toast.activeSelf()) << "the first sequence to end hides it";
    toast.setActive(true);
    tw.runFor(2.1);
    EXPECT_FALSE(toast.activeSelf()) << "the second sequence hides it again when it ends";
}

TEST(ScoreLabel, ShowsTheLevelScoreOnce) {
    testing::TestWorld tw;
    LevelManager::Score = 4321;
    GameObject& obj = GameObject::create("Score");
    auto& label = obj.addComponent<UIText>();
    obj.addComponent<ShowScoreScript>().ScoreText = label;
    tw.frame();
    EXPECT_EQ(label.text, "4321");
    // The label must keep 4321 after the score changes, which shows that it is not refreshed every
    // frame.
    LevelManager::Score = 5;
    tw.frame();
    EXPECT_EQ(label.text, "4321");
    // Score is static and outlives this world, so it is put back for the tests that follow.
    LevelManager::Score = 0;
}

}  // namespace
}  // namespace orv
