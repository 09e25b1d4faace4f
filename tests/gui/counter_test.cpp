/*
 * Checks the in-level labels, the countdown and the score bar on a MenuScene. A test sets the
 * level, game state and score first and then builds the labels with hud(), so that their first
 * refresh already sees those values. Time moves only through tw.runFor() and tw.frame(), which
 * lets tests check an exact second. LevelManager::Score is static and outlives the scene, so tests
 * that raise it put it back to 0.
 */
#include <gtest/gtest.h>

#include "gui/counter.h"
#include "gui/progress_bar_script.h"
#include "gui/sound_base.h"
#include "menu_scene.h"
#include "platform/render.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

// The in-level labels and score bar, built as the game builds them, over `s`'s scene.
GameObject& hud(MenuScene& s) { return popups::buildHud(*s.tw.world.findActive("CanvasGlobal")); }

UIText& limitLabel(GameObject& h) { return *h.find("Limit")->getComponent<UIText>(); }

TEST(ClockText, WholeMinutesThenSecondsTwoDigitsEach) {
    // 125 seconds are 2 whole minutes and 5 seconds left over.
    EXPECT_EQ(minutesSecondsText(125), "02:05");
    EXPECT_EQ(minutesSecondsText(0), "00:00");
    EXPECT_EQ(minutesSecondsText(59), "00:59");
    EXPECT_EQ(minutesSecondsText(600), "10:00");
    // Time below zero is shown as zero, never with a minus sign.
    EXPECT_EQ(minutesSecondsText(-3), "00:00");
}

TEST(LimitLabel, ATimedLevelShowsMinutesAndSecondsSmaller) {
    MenuScene s;
    s.level(125, LIMIT::TIME);
    GameObject& h = hud(s);
    EXPECT_EQ(limitLabel(h).text, "02:05");
    EXPECT_EQ(limitLabel(h).fontSize, Counter_::timeFontSize);
    EXPECT_FLOAT_EQ(h.find("Limit")->transform().localScale().x, Counter_::timeScale);
    s.tw.runFor(2);  // repeated refreshes keep the size, they do not shrink it again
    EXPECT_FLOAT_EQ(h.find("Limit")->transform().localScale().x, Counter_::timeScale);
}

struct MovesCase {
    int moves;
    Color colour;
};

class MovesColour : public ::testing::TestWithParam<MovesCase> {};

// No time is run here: the text and the colour must be right as soon as the labels are built. The
// cases stand on both sides of the limit, with 6 still white and 5 already in the alert colour.
TEST_P(MovesColour, TurnsPinkAtFiveMovesOrFewer) {
    MenuScene s;
    s.level(GetParam().moves);
    GameObject& h = hud(s);
    EXPECT_EQ(limitLabel(h).text, std::to_string(GetParam().moves));
    EXPECT_EQ(limitLabel(h).color, GetParam().colour);
}

// The number of moves becomes the test's name, so each case needs a different number.
INSTANTIATE_TEST_SUITE_P(Moves, MovesColour,
                         ::testing::Values(MovesCase{6, Color::white()}, MovesCase{5, Counter_::alertColor},
                                           MovesCase{0, Counter_::alertColor}),
                         [](const auto& param) { return std::to_string(param.param.moves); });

TEST(LimitLabel, TheLowTimeSoundPlaysAtMostOnceEveryFiveSeconds) {
    MenuScene s;
    LevelData& level = s.level(4, LIMIT::TIME);
    s.state(GameState::Playing);
    hud(s);
    const std::string& timeOut = SoundBase::Instance->clip(Sound::timeOut);
    // Stops just short of 4 seconds, because at zero the level would leave Playing and the sound
    // could not come again.
    s.tw.runFor(3.9);
    EXPECT_EQ(s.played(timeOut), 1);
    level.limit = 4;  // as after a continue: still playing, still low
    // 4.9 seconds in all, still inside the five-second gap, so the count stays at 1 although the
    // time is low.
    s.tw.runFor(1.0);
    EXPECT_EQ(s.played(timeOut), 1);
    // 5.6 seconds in all: the gap has passed and the sound may play a second time.
    s.tw.runFor(0.7);
    EXPECT_EQ(s.played(timeOut), 2);
}

TEST(LimitLabel, NoLowTimeSoundOutsidePlay) {
    MenuScene s;
    s.level(4, LIMIT::TIME);
    s.state(GameState::Pause);
    // The time is as low as in the test above; only the state differs, so the silence comes from
    // the pause.
    hud(s);
    s.tw.runFor(2);
    EXPECT_EQ(s.played(SoundBase::Instance->clip(Sound::timeOut)), 0);
}

struct ClockCase {
    const char* name;
    LIMIT type;
    GameState state;
    // What the limit should read after three seconds: 27 when the clock runs, 30 when it stands
    // still.
    int after3s;
};

class Clock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Clock, CountsSecondsOnlyOnATimedLevelInPlay) {
    MenuScene s;
    LevelData& level = s.level(30, GetParam().type);
    s.state(GetParam().state);
    hud(s);
    // A little over three seconds, so that the third tick has surely landed and the fourth has
    // not.
    s.tw.runFor(3.05);
    EXPECT_EQ(level.limit, GetParam().after3s);
}

// Only the first case meets both conditions. Each of the others breaks one: the state is not
// Playing, or the limit counts moves.
INSTANTIATE_TEST_SUITE_P(States, Clock,
                         ::testing::Values(ClockCase{"Playing", LIMIT::TIME, GameState::Playing, 27},
                                           ClockCase{"Paused", LIMIT::TIME, GameState::Pause, 30},
                                           ClockCase{"AfterClose", LIMIT::TIME, GameState::WaitAfterClose, 30},
                                           ClockCase{"MovesLevel", LIMIT::MOVES, GameState::Playing, 30}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Clock, RunningOutOfTimeAsksForTheDecision) {
    MenuScene s;
    s.level(2, LIMIT::TIME);
    s.state(GameState::Playing);
    hud(s);
    s.tw.runFor(2.05);
    // Running out does not fail the level outright: it goes to PreFailed, and the clock stops at
    // 0.
    EXPECT_EQ(s.state(), GameState::PreFailed);
    EXPECT_EQ(s.controller().levelData->limit, 0);
}

struct LabelCase {
    const char* name;
    const char* expected;
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, ShowWhatTheirNameSays) {
    MenuScene s;
    s.level(12).tutorialText = "Jelly first.";
    LevelManager::Score = 1234;
    // The level number also picks the best score: the 900 is stored under level 3, the one set as
    // open.
    pref::OpenLevel.set(3);
    pref::LevelScore(3).set(900);
    GameObject& canvas = *s.tw.world.findActive("CanvasGlobal");
    GameObject& label = GameObject::create(GetParam().name, &canvas);
    // Kept inactive while the components are added, so that Counter_ first wakes with its UIText
    // in place. Switching the object on then fills the text without a frame being run.
    label.setActive(false);
    label.addComponent<UIText>();
    label.addComponent<Counter_>();
    label.setActive(true);
    EXPECT_EQ(label.getComponent<UIText>()->text, GetParam().expected);
    LevelManager::Score = 0;
}

// The object's name alone selects what a label shows. Gems, Lifes and the target texts are not set
// by the test and come from the scene's own starting values.
INSTANTIATE_TEST_SUITE_P(
    Names, Labels,
    ::testing::Values(LabelCase{"Score", "1234"}, LabelCase{"BestScore", "Best score:900"},
                      LabelCase{"TargetScore", "100"}, LabelCase{"Level", "3"}, LabelCase{"Gems", "20"},
                      LabelCase{"Lifes", "5"}, LabelCase{"FailedPrice", "3000"}, LabelCase{"FailedCount", "+5"},
                      LabelCase{"FailedDescription", "Not reached: 5 squares left to cover with jelly"},
                      LabelCase{"TargetDescription", "Cover 5 squares with jelly"},
                      LabelCase{"TutorialText", "Jelly first."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Labels, TheContinueOffersExtraOnATimedLevelIsSeconds) {
    MenuScene s;
    s.level(12, LIMIT::TIME);
    s.tw.runFor(0.6);
    GameObject& offer = s.popup("PreFailed");
    offer.setActive(true);
    // The same label reads +5 on a level limited by moves, as in the cases above.
    EXPECT_EQ(labelText(offer, "Banner/FailedCount"), "+30");
}

TEST(ScoreBar, FillsTowardsTheThreeStarScoreAndLightsEachStarOnce) {
    MenuScene s;
    s.level(10);
    LevelManager::Score = 0;
    GameObject& h = hud(s);
    auto& bar = *h.getComponent<ProgressBarScript>();
    // Puts the star marks in place along the track, so it has to run before their positions are
    // read.
    bar.InitBar();
    UIRect& track = *h.find("ProgressBar")->getComponent<UIRect>();
    float left = track.center.x - track.size.x / 2;
    // Marks stand at their score's share of the three-star score: 100 of 500 is 0.2 of the track,
    // and the third mark is at its right end.
    EXPECT_FLOAT_EQ(h.find("StarMark1")->getComponent<UIRect>()->center.x, left + track.size.x * 0.2f);
    EXPECT_FLOAT_EQ(h.find("StarMark3")->getComponent<UIRect>()->center.x, left + track.size.x);
    // A lit star shows on its own mark, not where the marks were built.
    EXPECT_FLOAT_EQ(h.find("StarMark1/Awarded")->getComponent<UIRect>()->center.x, left + track.size.x * 0.2f);

    LevelManager::Score = 250;
    s.tw.frame();
    // 250 of 500 fills half the bar, which passes the first star's 100 but not the second star's
    // mark.
    EXPECT_FLOAT_EQ(bar.slider->fillAmount, 0.5f);
    EXPECT_TRUE(h.find("StarMark1/Awarded")->activeSelf());
    EXPECT_FALSE(h.find("StarMark2/Awarded")->activeSelf());
    EXPECT_TRUE(ProgressBarScript::starsAwarded[0]);
    EXPECT_FALSE(bar.IsFull());
    s.tw.runFor(1);
    // The score stays above the first mark for a whole second of frames, yet its sound has played
    // only once.
    EXPECT_EQ(s.played(SoundBase::Instance->clip(Sound::star, 0)), 1);

    LevelManager::Score = 900;
    s.tw.frame();
    // 900 is more than the 500 needed, and the fill stops at 1.
    EXPECT_FLOAT_EQ(bar.slider->fillAmount, 1.0f);
    EXPECT_TRUE(bar.IsFull());
    EXPECT_TRUE(ProgressBarScript::starsAwarded[2]);
    LevelManager::Score = 0;
}

}  // namespace
}  // namespace orv::testing
