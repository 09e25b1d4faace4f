// The one controller of play. It lives on the game scene's camera object, switches between the
// level map and the board, owns the play state (`gameStatus`) and runs each state's entry action,
// loads the chosen level and builds one board per sub-level, moves the camera onto the board being
// played, and raises the twelve events through which the rest of the game follows play.
// Everything else reaches it through `LevelManager::THIS`; the work itself lives in the board and
// match classes it calls.
//
// A scene builder adds it to the camera object while that object is inactive, sets the fields and
// hooks the scene has, and then activates the object: the first enable (settings, then the map)
// runs on activation and needs them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "play/boost_icon.h"
#include "play/game_state.h"
#include "play/game_state_events.h"
#include "play/level_hooks.h"
#include "play/settings_records.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class Camera;
class CombineManager;
class FieldBoard;
class Item;
class LevelData;
class OrientationGameCameraHandle;
class Square;

// Makes one instance of a scene template under `parent` (a scene root when null).
using ObjectTemplate = std::function<GameObject&(GameObject* parent)>;

struct GemProduct {
    int count = 0;
    float price = 0;
};

class LevelManager : public Component {
public:
    LevelManager();
    ~LevelManager() override;

    static thread_local LevelManager* THIS;
    // THIS's state; Map when there is no controller.
    [[nodiscard]] static GameState GetGameStatus();

    // ---- Fields, in the order the scene and the other parts know them ----
    Handle<GameObject> lifeShop;
    bool enableInApps = false;
    float squareWidth = 1.2f;
    Handle<Item> lastDraggedItem;
    Handle<Item> lastSwitchedItem;
    ObjectTemplate popupScore;
    int currentLevel = 1;
    int currentSubLevel = 1;  // 1-based; the board being played is fieldBoards[currentSubLevel - 1]
    int FailedCost = 0;       // gems asked for a continue; set by the scene
    int ExtraFailedMoves = 5;
    int ExtraFailedSecs = 30;
    std::vector<GemProduct> gemsProducts;
    std::vector<std::string> InAppIDs;
    bool thrivingBlockDestroyed = false;
    Handle<GameObject> dispenserSpawner;
    bool thrivingBlockMachine = false;
    std::map<std::string, std::vector<Handle<Square>>> IfanythrivingBlock;
    int Res = 0;
    int BoostColorfullBomb = 0;
    int BoostPackage = 0;
    int BoostStriped = 0;
    int BoostMarmalade = 0;
    std::string androidSharingPath;
    std::string iosSharingPath;
    Handle<BoostIcon> emptyBoostIcon;  // made at awake when the scene gives none
    DebugSettingsRecord DebugSettings;
    AdditionalSettingsRecord AdditionalSettings;
    Handle<BoostIcon> activatedBoost;
    static thread_local int Score;
    int stars = 0;
    ObjectTemplate stripesEffect;
    bool showPopupScores = false;
    std::vector<Color> scoresColors;
    std::vector<Color> scoresColorsOutline;
    std::vector<ObjectTemplate> gratzWords;
    Handle<GameObject> Level;      // root of the board half of the scene
    Handle<GameObject> LevelsMap;  // root of the map half of the scene
    Handle<GameObject> FieldsParent;
    Handle<GameObject> NoMoreMatches;
    Handle<GameObject> CompleteWord;
    Handle<GameObject> FailedWord;
    std::vector<Handle<BoostIcon>> InGameBoosts;
    Handle<OrientationGameCameraHandle> orientationGameCameraHandle;  // made at awake when absent
    std::vector<Handle<Component>> animateItems;
    bool dragBlocked = false;
    int moveID = 0;
    bool onlyFalling = false;
    bool levelLoaded = false;
    bool FacebookEnable = false;
    std::shared_ptr<orv::CombineManager> combineManager;
    bool findMatchesStarted = false;
    bool checkMatchesAgain = false;
    bool testByPlay = false;
    std::vector<Handle<FieldBoard>> fieldBoards;
    // Makes one board object carrying a FieldBoard; a plain "FieldBoard" object when unset.
    std::function<FieldBoard&(GameObject* parent)> FieldBoardPrefab;
    std::shared_ptr<LevelData> levelData;
    bool tutorialTime = false;
    bool animStarted = false;
    ObjectTemplate winTrail;
    Handle<GameObject> movesTransform;
    int destLoopIterations = 0;
    std::vector<Handle<Component>> _stopFall;
    int combo = 0;
    float waitAfterFall = 0.02f;
    bool collectIngredients = false;
    Handle<Item> lastTouchedItem;
    int winRewardAmount = 0;
    bool skipWin = false;
    Handle<GameObject> tapToSkip;
    // The map's own camera behaviour (scrolling); switched on with the map and off with the board.
    Handle<Component> mapCamera;

    // Calls into the parts built around the controller; see level_hooks.h.
    LevelHooks hooks;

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

    // ---- Properties ----
    [[nodiscard]] GameState gameStatus() const { return GameStatus; }
    // Stores the state and runs its entry action, also when it is the state already held.
    // PrepareGame is refused, with the state left as it was, for a level that has no stored
    // description.
    void gameStatus(GameState value);

    [[nodiscard]] int CurrentSubLevel() const { return currentSubLevel; }
    void CurrentSubLevel(int value);

    // The board being played; null outside a level.
    [[nodiscard]] FieldBoard* field() const;
    [[nodiscard]] bool enableMarmalade() const;

    // The armed in-game boost, or the placeholder button when none is armed; never null while
    // the controller lives.
    [[nodiscard]] BoostIcon* ActivatedBoost() const;
    void ActivatedBoost(BoostIcon* value);

    [[nodiscard]] bool DragBlocked() const { return dragBlocked; }
    // Releasing (false) first lets go of the piece in use. Every write arms ResetBlock(moveID).
    void DragBlocked(bool value);

    // The match finder, made on first use.
    [[nodiscard]] orv::CombineManager& CombineManager();

    [[nodiscard]] bool StopFall() const;
    [[nodiscard]] int Getint() const { return Res; }

    // ---- Operations ----
    // Number of boards of the level: the last sub-level number.
    [[nodiscard]] int GetLastSubLevel() const { return static_cast<int>(fieldBoards.size()); }
    void MenuPlayEvent();
    // Lifts a drag block left set for 3 s when no new move has begun meanwhile.
    Routine ResetBlock(int moveIDAtStart);
    std::string SubScribeChocoSpread();
    void UnSubscribeChocoSpread(const std::string& key);
    void GenerateRandom();
    void ReferenceOfferWall();

    // Level loading and board preparation.
    // Reads "OpenLevel" (0 or absent: 1) into currentLevel and loads it. False, with a logged
    // error naming the level, when the level has no stored description or cannot be read.
    bool LoadLevel();
    // Loads the description; outside the map also creates one empty board per sub-level.
    bool LoadLevel(int level);
    // Resets the level state, switches to the board half and loads the level.
    bool PrepareGame();
    // Places and builds the boards and puts the camera beyond the last one.
    void GenerateLevel();
    void EnableMap(bool enable);
    // Moves the camera to destPos while zooming to cameraParametersSize, then starts play.
    // Does nothing while a move runs.
    Routine AnimateField(Vec3 destPos, float cameraParametersSize);
    void GameStart();
    // Reloads the scene; a marker that survives the load starts the same level again.
    void RestartLevel();
    // Moves play to the next board.
    void ChangeSubLevel();

    // Boosts (core/boosts.cpp): applies the chosen pre-game boosts to the board being played;
    // shows the lock of every bar button of another type than the armed one; hides all locks.
    void SetPreBoosts();
    void LockBoosts();
    void UnLockBoosts();

    // Win and loss (core/win_lose.cpp): the one decision point after a move, a target reached
    // or a clock tick; its effect is a state change.
    void CheckWinLose();

    // The win sequence and the stars (core/win_sequence.cpp).
    Routine PreWinAnimationsCor();
    Routine PreWinLoop(int limit);
    // Raises `stars` to what Score has reached; never lowers them.
    void CheckStars();

    // Whether the controller's first enable has run (settings loaded, Map entered).
    [[nodiscard]] bool initialized() const { return initialized_; }
    // The level "OpenLevel" names: 0 or absent reads as 1.
    [[nodiscard]] static int openLevelNumber();
    // Whether the game has a stored description of `level`, so that it can be played.
    [[nodiscard]] static bool levelAvailable(int level);

protected:
    void awake() override;
    void onEnable() override;

private:
    void loadSettings();
    void enterState(GameState state);
    void showMap();
    void startFieldMove();
    void showBoostButtonsForLimit();
    void setSublevelIndex(int index);
    [[nodiscard]] Camera* gameCamera() const;
    [[nodiscard]] Transform& mainCameraTransform() const;
    [[nodiscard]] Vec2 fieldOffset() const;

    GameState GameStatus = GameState::Map;
    bool initialized_ = false;
    int mapShows_ = 0;
    RoutineRef idleHintRoutine_;
};

}  // namespace orv
