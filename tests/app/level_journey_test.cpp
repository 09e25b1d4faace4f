// A level as a player goes through it in the real game scene, on the virtual clock, with taps and
// keys: pausing and quitting, losing and going back to the map, winning and going on to the next
// level, and swapping two pieces by tapping one and then the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/crossscene_data.h"
#include "core/win_sequence.h"
#include "gui/notice.h"
#include "match/ai.h"
#include "match/swap_input.h"
#include "platform/prefs.h"
#include "play/preference_keys.h"
#include "scene_driver.h"

namespace orv::testing {
namespace {

// The names of the popups and words open over the scene (the children of "CanvasGlobal" shown).
std::vector<std::string> openPopups(Game& g) {
    std::vector<std::string> open;
    if (GameObject* canvas = g.shown("CanvasGlobal"))
        for (const auto& child : canvas->children())
            if (child->activeSelf()) open.push_back(child->name);
    return open;
}

bool mapShown(Game& g) {
    LevelManager* lm = LevelManager::THIS;
    return g.shown("LevelsMap") != nullptr && lm && lm->Level && !lm->Level->activeSelf();
}

TEST(LevelJourney, EscapePausesTheLevelAndQuitLeavesNothingOpenOverTheMap) {
    Game g("game");
    playLevel(g, 1);
    const int limit = LevelManager::THIS->levelData->limit;

    g.key(Key::Escape);
    g.tw.runFor(1);  // the pause popup's opening animation
    ASSERT_NE(g.shown("MenuPause"), nullptr);
    EXPECT_EQ(g.state(), GameState::Pause);
    // Sound and music switches are on the popup.
    EXPECT_NE(g.shown("MenuPause")->find("Sound/Sound"), nullptr);
    EXPECT_NE(g.shown("MenuPause")->find("Music/Music"), nullptr);
    EXPECT_EQ(LevelManager::THIS->levelData->limit, limit);

    g.tapButton("BackToMap");
    g.tw.runFor(1);  // the map scene loads again behind its short cover
    EXPECT_EQ(g.state(), GameState::Map);
    EXPECT_TRUE(mapShown(g));
    EXPECT_EQ(openPopups(g), std::vector<std::string>{});
    EXPECT_EQ(g.shown("Loading"), nullptr);
}

TEST(LevelJourney, ThePauseButtonPausesAndResumeGoesOnPlaying) {
    Game g("game");
    playLevel(g, 1);
    g.tapButton("Pause");
    g.tw.runFor(1);
    ASSERT_NE(g.shown("MenuPause"), nullptr);
    EXPECT_EQ(g.state(), GameState::Pause);
    g.tapButton("Play");
    g.tw.runFor(1);
    EXPECT_EQ(g.shown("MenuPause"), nullptr);
    EXPECT_EQ(g.state(), GameState::Playing);
}

TEST(LevelJourney, MapOnTheFailedPopupShowsTheMapWithNoPopup) {
    Game g("game");
    playLevel(g, 1);
    LevelManager::THIS->levelData->limit = 0;
    LevelManager::THIS->CheckWinLose();
    ASSERT_TRUE(g.tw.runUntil([&] { return g.shown("GiveUp") != nullptr; }, 6));
    // The continue offer says what ran out and what a continue gives, with its price and the balance.
    GameObject& offer = *g.shown("PreFailed");
    EXPECT_EQ(offer.find("Banner/Moves/Title")->getComponent<UIText>()->text, "Out of moves!");
    EXPECT_EQ(offer.find("Banner/Buttons/Buy/FailedPrice")->getComponent<UIText>()->text, "3000");
    EXPECT_EQ(offer.find("Banner/Balance/Gems")->getComponent<UIText>()->text,
              std::to_string(pref::Gems.get(g.tw.world.prefs())));

    // 20 gems do not pay a continue: the gem shop opens over the offer and says why.
    g.tapAt(*offer.find("Banner/Buttons/Buy"));
    ASSERT_NE(g.shown("GemsShop"), nullptr);
    EXPECT_EQ(Notice::THIS->text(), "Not enough gems: a continue costs 3000, you have 20");
    g.tw.runFor(1);
    // The whole shop draws over the whole offer: its panel comes after the offer's last text.
    std::vector<UIRect*> drawn = uiRectsInDrawingOrder(g.tw.world);
    auto place = [&](GameObject* obj) {
        return std::find(drawn.begin(), drawn.end(), obj->getComponent<UIRect>()) - drawn.begin();
    };
    EXPECT_GT(place(g.shown("GemsShop")->find("Image")), place(offer.find("Banner/Buttons/Buy/FailedPrice")));
    // A pack whose button lies over the offer's own button: the shop, drawn on top, takes the tap.
    g.tapAt(*g.shown("GemsShop")->find("Image/Packs/Pack3/Buy"));
    EXPECT_EQ(Notice::THIS->text(), "No store is connected: the 1200 gems pack cannot be bought here");
    EXPECT_EQ(g.shown("GemsShop"), nullptr);
    EXPECT_NE(g.shown("PreFailed"), nullptr);

    g.tapButton("GiveUp");
    ASSERT_TRUE(g.tw.runUntil([&] { return g.shown("MenuFailed") != nullptr; }, 5));
    g.tw.runFor(1);
    g.tapButton("Map");
    g.tw.runFor(1);
    EXPECT_EQ(g.state(), GameState::Map);
    EXPECT_TRUE(mapShown(g));
    EXPECT_EQ(openPopups(g), std::vector<std::string>{});
}

TEST(LevelJourney, AWinShowsTheRewardThenTheCompletePopupThenTheNextLevelsStartPopup) {
    Game g("game");
    playLevel(g, 1);
    LevelManager& lm = *LevelManager::THIS;
    LevelManager::Score = lm.levelData->star1;
    lm.stars = 1;
    lm.gameStatus(GameState::PreWinAnimations);

    // Which of the end-of-level popups show, frame by frame, each change written once.
    std::vector<std::string> seen;
    auto watch = [&] {
        std::string now;
        for (const char* name : {"Reward", "MenuComplete", "MenuPlay"})
            if (g.shown(name)) now += now.empty() ? name : std::string("+") + name;
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
        return false;
    };
    g.tw.runUntil([&] { return watch() || g.shown("Reward"); }, 30);
    ASSERT_NE(g.shown("Reward"), nullptr);
    EXPECT_EQ(g.shown("Reward")->find("Image/Amount")->getComponent<UIText>()->text, "+10 gems");
    g.tw.runFor(1);
    g.tapButton("Collect");
    g.tw.runUntil([&] { return watch() || g.shown("Next"); }, 3);
    g.tw.runFor(1);
    g.tapButton("Next");
    g.tw.runUntil([&] { return watch() || g.shown("MenuPlay"); }, 3);
    watch();

    EXPECT_EQ(seen, (std::vector<std::string>{"Reward", "MenuComplete", "MenuPlay"}));
    EXPECT_TRUE(mapShown(g));
    EXPECT_EQ(pref::OpenLevel.get(g.tw.world.prefs()), 2);
    EXPECT_FALSE(CrosssceneData::openNextLevel);
}

// The tournament flag belongs to the tournament's countdown panel: with the panel up, a win shows
// its completion panel, whose button submits the score and goes to the map; a flag stored with no
// tournament being played (nothing in the game starts one) leaves the win as it always is.
TEST(LevelJourney, AStoredTournamentFlagStallsNoWin) {
    for (const bool tournamentUp : {false, true}) {
        SCOPED_TRACE(tournamentUp ? "the tournament's panel up" : "only the stored flag");
        Game g("game");
        pref::InTournament.set(g.tw.world.prefs(), 1);
        playLevel(g, 1);
        if (tournamentUp) g.shown("CanvasGlobal")->find("Tournament")->setActive(true);
        LevelManager& lm = *LevelManager::THIS;
        LevelManager::Score = lm.levelData->star1;
        lm.gameStatus(GameState::PreWinAnimations);
        if (!tournamentUp) {
            EXPECT_TRUE(g.tw.runUntil([&] { return g.state() == GameState::Win; }, 30));
            EXPECT_EQ(pref::LevelStars(1).get(g.tw.world.prefs()), 1);
            continue;
        }
        ASSERT_TRUE(g.tw.runUntil([&] { return g.shown("TournamentComplete") != nullptr; }, 30));
        g.tw.frame();  // its score label is written as it starts
        EXPECT_EQ(g.state(), GameState::PreWinAnimations);
        EXPECT_EQ(g.shown("TournamentComplete")->find("Score")->getComponent<UIText>()->text,
                  std::to_string(LevelManager::Score));
        g.tapButton("Submit");
        EXPECT_EQ(pref::InTournament.get(g.tw.world.prefs()), 0);
        EXPECT_EQ(g.state(), GameState::Map);
    }
}

// A popup over the level dims all of it: nothing of the level's screen draws over a popup's backdrop.
TEST(LevelJourney, EveryPopupDrawsOverTheWholeLevelScreen) {
    Game g("game");
    playLevel(g, 1);
    int popupBase = 1 << 30;
    for (const char* name :
         {"PrePlay", "MenuPause", "PreFailed", "MenuFailed", "MenuComplete", "Settings", "BoostShop"}) {
        GameObject* popup = g.shown("CanvasGlobal")->find(name);
        ASSERT_NE(popup, nullptr) << name;
        popupBase = std::min(popupBase, popup->getComponent<UIRect>()->order);
    }
    for (UIRect* rect : g.shown("Level")->getComponentsInChildren<UIRect>(true))
        EXPECT_LT(rect->order, popupBase) << rect->gameObject().name;
}

TEST(LevelJourney, TappingAPieceThenItsNeighbourSwapsThem) {
    Game g("game");
    playLevel(g, 1);
    // The hint names a move: its mover and the way it goes (world directions, y up).
    ASSERT_TRUE(g.tw.runUntil([] { return AI::THIS && AI::THIS->tipsShown > 0; }, 10));
    Item* mover = AI::THIS->TipItem();
    ASSERT_NE(mover, nullptr);
    const Vec3 way = AI::THIS->vDirection;
    Square* from = mover->square.get();
    Square* to = from->field->GetSquare(from->col + static_cast<int>(way.x), from->row - static_cast<int>(way.y));
    ASSERT_NE(to, nullptr);
    Item* other = to->Item();
    const int limit = LevelManager::THIS->levelData->limit;

    g.tapWorld(mover->transform().position());
    EXPECT_NE(mover->gameObject().find("Selected"), nullptr);  // the first tap marks its piece
    EXPECT_EQ(SwapInput::THIS->swapsAccepted + SwapInput::THIS->swapsUndone, 0);
    g.tapWorld(other->transform().position());
    g.tw.runFor(0.3);

    EXPECT_EQ(SwapInput::THIS->swapsAccepted, 1);
    EXPECT_EQ(LevelManager::THIS->levelData->limit, limit - 1);
    EXPECT_EQ(mover->gameObject().find("Selected"), nullptr);
}

TEST(LevelJourney, ASecondTapOnTheSamePieceOrOnAFarOneMakesNoMove) {
    Game g("game");
    playLevel(g, 1);
    FieldBoard& board = *LevelManager::THIS->field();
    Item* a = board.GetSquare(1, 1)->Item();
    Item* far = board.GetSquare(3, 3)->Item();

    g.tapWorld(a->transform().position());
    g.tapWorld(a->transform().position());  // lets it go
    EXPECT_EQ(a->gameObject().find("Selected"), nullptr);
    g.tapWorld(a->transform().position());
    g.tapWorld(far->transform().position());  // not a neighbour: that one is selected instead
    EXPECT_EQ(a->gameObject().find("Selected"), nullptr);
    EXPECT_NE(far->gameObject().find("Selected"), nullptr);
    g.tw.runFor(0.5);
    EXPECT_EQ(SwapInput::THIS->swapsAccepted + SwapInput::THIS->swapsUndone, 0);
}

}  // namespace
}  // namespace orv::testing
