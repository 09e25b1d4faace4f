// The one controller of play. It lives on the game scene's camera object, switches between the
// level map and the board, owns the play state (`gameStatus`) and runs each state's entry action,
// loads the chosen level and builds one board per sub-level, moves the camera onto the board being
// played, and raises the twelve events through which the rest of the game follows play. It is the
// scene's PlayState: the board and the match cycle see it as that (`PlayState::THIS`); the menus,
// the economy and the level flow reach it through `LevelManager::THIS`. The work itself lives in
// the board and match classes it calls.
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

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "play/play_state.h"

namespace orv {

class Camera;
class CombineManager;
class FieldBoard;
class Item;
class LevelData;
class OrientationGameCameraHandle;
class Square;

struct GemProduct {
    int count = 0;
    float price = 0;
};

class LevelManager : public Component, public PlayState {
public:
    LevelManager();
    ~LevelManager() override;

    static thread_local LevelManager* THIS;
    using PlayState::ActivatedBoost;
    using PlayState::DragBlocked;
    using PlayState::gameStatus;
    using PlayState::Score;
    // THIS's state; Map when there is no controller.
    [[nodiscard]] static GameState GetGameStatus();

    // ---- Fields, in the order the scene and the other parts know them ----
    Handle<GameObject> lifeShop;
    bool enableInApps = false;
    float squareWidth = 1.2f;
    int currentLevel = 1;
    int FailedCost = 0;  // gems asked for a continue; set by the scene
    int ExtraFailedMoves = 5;
    int ExtraFailedSecs = 30;
    std::vector<GemProduct> gemsProducts;
    std::vector<std::string> InAppIDs;
    Handle<GameObject> dispenserSpawner;
    int BoostColorfullBomb = 0;
    int BoostPackage = 0;
    int BoostStriped = 0;
    int BoostMarmalade = 0;
    std::string androidSharingPath;
    std::string iosSharingPath;
    Handle<BoostIcon> emptyBoostIcon;  // made at awake when the scene gives none
    Handle<BoostIcon> activatedBoost;
    Handle<GameObject> Level;      // root of the board half of the scene
    Handle<GameObject> LevelsMap;  // root of the map half of the scene
    Handle<GameObject> FieldsParent;
    Handle<GameObject> CompleteWord;
    Handle<GameObject> FailedWord;
    std::vector<Handle<BoostIcon>> InGameBoosts;
    Handle<OrientationGameCameraHandle> orientationGameCameraHandle;  // made at awake when absent
    bool levelLoaded = false;
    bool FacebookEnable = false;
    bool testByPlay = false;
    // Makes one board object carrying a FieldBoard; a plain "FieldBoard" object when unset.
    std::function<FieldBoard&(GameObject* parent)> FieldBoardPrefab;
    bool animStarted = false;
    ObjectTemplate winTrail;
    Handle<GameObject> movesTransform;
    bool collectIngredients = false;
    int winRewardAmount = 0;
    Handle<GameObject> tapToSkip;
    // The map's own camera behaviour (scrolling); switched on with the map and off with the board.
    Handle<Component> mapCamera;

    // ---- Properties ----
    // Stores the state and runs its entry action, also when it is the state already held.
    // PrepareGame is refused, with the state left as it was, for a level that has no stored
    // description.
    void gameStatus(GameState value) override;

    [[nodiscard]] int CurrentSubLevel() const { return currentSubLevel; }
    void CurrentSubLevel(int value);

    [[nodiscard]] bool enableMarmalade() const;

    // The armed in-game boost, or the placeholder button when none is armed; never null while
    // the controller lives.
    [[nodiscard]] BoostIcon* ActivatedBoost() const override;
    void ActivatedBoost(BoostIcon* value) override;

    // Releasing (false) first lets go of the piece in use. Every write arms ResetBlock(moveID).
    void DragBlocked(bool value) override;

    // The match finder, made on first use.
    [[nodiscard]] orv::CombineManager& CombineManager();

    [[nodiscard]] int Getint() const { return Res; }

    // ---- Operations ----
    // Number of boards of the level: the last sub-level number.
    [[nodiscard]] int GetLastSubLevel() const { return static_cast<int>(fieldBoards.size()); }
    void MenuPlayEvent();
    // Lifts a drag block left set for 3 s when no new move has begun meanwhile.
    Routine ResetBlock(int moveIDAtStart);
    std::string SubScribeChocoSpread() override;
    void UnSubscribeChocoSpread(const std::string& key) override;
    void GenerateRandom() override;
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
    // The map camera's half height on a portrait screen (world units).
    static constexpr float kMapCameraSize = 5.3f;
    // The map camera's half height on the screen as it is now: on a landscape screen the map is
    // drawn as large as in portrait (its buttons no smaller), so less of its length shows.
    [[nodiscard]] static float MapCameraSize();
    // Moves the camera to destPos while zooming to cameraParametersSize, then starts play.
    // Does nothing while a move runs.
    Routine AnimateField(Vec3 destPos, float cameraParametersSize);
    void GameStart();
    // Reloads the scene; a marker that survives the load starts the same level again.
    void RestartLevel() override;
    // Moves play to the next board.
    void ChangeSubLevel();

    // Boosts (core/boosts.cpp): applies the chosen pre-game boosts to the board being played;
    // shows the lock of every bar button of another type than the armed one; hides all locks.
    void SetPreBoosts();
    void LockBoosts();
    void UnLockBoosts();

    // Win and loss (core/win_lose.cpp): the one decision point after a move, a target reached
    // or a clock tick; its effect is a state change.
    void CheckWinLose() override;

    // The win sequence and the stars (core/win_sequence.cpp).
    Routine PreWinAnimationsCor();
    Routine PreWinLoop(int limit);
    // Raises `stars` to what Score has reached; never lowers them.
    void CheckStars() override;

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

    [[nodiscard]] Component& host() override { return *this; }

    bool initialized_ = false;
    int mapShows_ = 0;
    RoutineRef idleHintRoutine_;
};

}  // namespace orv
