// The level in play as the board and the match cycle see it: its state, the events of play, the
// settings records, the boards and the level description, the score and the stars, the drag block
// and the cascade's flags, the templates the cycle shows (score popups, the striped line, combo
// words). The level controller is the one play state of a scene: it derives from PlayState and
// answers the few calls that change the level (a state change, the win/lose evaluation, a restart).
// `PlayState::THIS` is this thread's play state while it lives; with none, as in tests of a single
// board, the board and the cycle play without one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "play/boost_icon.h"
#include "play/game_state.h"
#include "play/game_state_events.h"
#include "play/level_hooks.h"
#include "play/settings_records.h"

namespace orv {

class CombineManager;
class FieldBoard;
class Item;
class LevelData;
class Square;

// Makes one instance of a scene template under `parent` (a scene root when null).
using ObjectTemplate = std::function<GameObject&(GameObject* parent)>;

class PlayState {
public:
    PlayState();
    virtual ~PlayState();
    PlayState(const PlayState&) = delete;
    PlayState& operator=(const PlayState&) = delete;

    static thread_local PlayState* THIS;
    static thread_local int Score;

    // ---- Events of the whole game ----
    static thread_local GameStateEvents OnMapState;         // entering Map, after the map is shown
    static thread_local GameStateEvents OnEnterGame;        // last step of PrepareGame()
    static thread_local GameStateEvents OnLevelLoaded;      // boards generated; again after a regeneration
    static thread_local GameStateEvents OnWaitForTutorial;  // entering Tutorial
    static thread_local GameStateEvents OnMenuPlay;         // MenuPlayEvent()
    static thread_local GameStateEvents OnSublevelChanged;  // GameStart() on a sub-level after the first
    static thread_local GameStateEvents OnMenuComplete;     // entering Win, first step
    static thread_local GameStateEvents OnStartPlay;        // the player touches a piece
    static thread_local GameStateEvents OnWin;              // entering Win, last step
    static thread_local GameStateEvents OnLose;             // entering GameOver
    static thread_local GameStateEvents OnTurnEnd;          // end of a move's cascade
    static thread_local GameStateEvents OnCombo;            // a chain of matches in one move

    // ---- The level and its boards ----
    std::shared_ptr<LevelData> levelData;
    std::vector<Handle<FieldBoard>> fieldBoards;
    int currentSubLevel = 1;  // 1-based; the board being played is fieldBoards[currentSubLevel - 1]
    DebugSettingsRecord DebugSettings;
    AdditionalSettingsRecord AdditionalSettings;
    int stars = 0;

    // ---- The move ----
    Handle<Item> lastDraggedItem;
    Handle<Item> lastSwitchedItem;
    Handle<Item> lastTouchedItem;
    bool dragBlocked = false;
    int moveID = 0;
    bool tutorialTime = false;
    // While a tutorial step holds: the two squares of the hand's move. No other swap is taken,
    // also after the first touch has cleared tutorialTime, until that move is made.
    Handle<Square> tutorialFrom;
    Handle<Square> tutorialTo;
    bool onlyFalling = false;
    bool findMatchesStarted = false;
    bool checkMatchesAgain = false;
    int destLoopIterations = 0;
    int combo = 0;
    float waitAfterFall = 0.02f;
    bool skipWin = false;
    std::vector<Handle<Component>> animateItems;
    std::vector<Handle<Component>> _stopFall;
    // The match finder of this play, made on first use (CombineManager::Current()).
    std::shared_ptr<orv::CombineManager> combineManager;

    // ---- Chocolate ----
    bool thrivingBlockDestroyed = false;
    bool thrivingBlockMachine = false;
    std::map<std::string, std::vector<Handle<Square>>> IfanythrivingBlock;
    int Res = 0;

    // ---- What the cycle shows ----
    ObjectTemplate popupScore;
    ObjectTemplate stripesEffect;
    bool showPopupScores = false;
    std::vector<Color> scoresColors;
    std::vector<Color> scoresColorsOutline;
    std::vector<ObjectTemplate> gratzWords;
    Handle<GameObject> NoMoreMatches;

    // Calls into the parts built around the play; see level_hooks.h.
    LevelHooks hooks;

    [[nodiscard]] GameState gameStatus() const { return GameStatus; }
    // Stores the state and runs its entry action, also when it is the state already held.
    virtual void gameStatus(GameState value) = 0;
    // The board being played; null outside a level.
    [[nodiscard]] FieldBoard* field() const;
    [[nodiscard]] bool DragBlocked() const { return dragBlocked; }
    // Releasing (false) first lets go of the piece in use.
    virtual void DragBlocked(bool value) = 0;
    // The armed in-game boost, or the placeholder button when none is armed.
    [[nodiscard]] virtual BoostIcon* ActivatedBoost() const = 0;
    virtual void ActivatedBoost(BoostIcon* value) = 0;
    [[nodiscard]] bool StopFall() const;

    // The one decision point after a move, a target reached or a clock tick.
    virtual void CheckWinLose() = 0;
    // Raises `stars` to what Score has reached.
    virtual void CheckStars() = 0;
    virtual void GenerateRandom() = 0;
    virtual std::string SubScribeChocoSpread() = 0;
    virtual void UnSubscribeChocoSpread(const std::string& key) = 0;
    virtual void RestartLevel() = 0;
    // The component play runs on: the cycle's routines are started on it and its object carries
    // the cycle's components (the cascade, the swap input).
    [[nodiscard]] virtual Component& host() = 0;

protected:
    GameState GameStatus = GameState::Map;
};

}  // namespace orv
