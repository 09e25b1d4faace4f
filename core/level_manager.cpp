/*
 * Drives play as a state machine: gameStatus stores a state and enterState runs its entry action,
 * which may itself set a further state before it returns. The first enable loads the settings and
 * enters Map; PrepareGame then loads and builds the boards, WaitForPopup sends the camera to the
 * board, and the end of that move leads to the pre-play popup or to Playing. Work that belongs to
 * menus, economy or match search goes through optional hooks, and other listeners follow the
 * raised events.
 */
#include "core/level_manager.h"

#include "core/boosts.h"
#include "core/crossscene_data.h"
#include "core/menu_reference.h"
#include "core/orientation_game_camera_handle.h"
#include "core/restart_level.h"
#include "match/combine_manager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

// One controller per thread, so simulator threads don't see each other's.
thread_local LevelManager* LevelManager::THIS = nullptr;

namespace {

// Seconds from entering PreFailed to the failed word and to the continue offer, and from
// entering BombFailed to the offer.
constexpr float failedWordDelay = 1.0f;
constexpr float preFailedPopupDelay = 3.0f;
constexpr float bombFailedPopupDelay = 0.3f;
// A drag block that nothing released lifts after this long.
constexpr double dragBlockTimeout = 3.0;

}  // namespace

LevelManager::LevelManager() {
    // The newest controller takes over, even while an older one still exists.
    THIS = this;
    testByPlay = false;
}

LevelManager::~LevelManager() {
    // Clears the pointer only if it is still this object's, so an old controller destroyed after
    // its successor was made doesn't unhook the successor.
    if (THIS == this) THIS = nullptr;
}

GameState LevelManager::GetGameStatus() { return THIS ? THIS->gameStatus() : GameState::Map; }

int LevelManager::openLevelNumber() {
    int level = pref::OpenLevel.get();
    return level == 0 ? 1 : level;
}

void LevelManager::awake() {
    // The scene may leave these out; the controller still needs a placeholder boost and a layout.
    if (!emptyBoostIcon) {
        GameObject& placeholder = GameObject::create("EmptyBoostIcon", &gameObject());
        // Deactivated before the component is added, so the placeholder is never shown as a
        // button.
        placeholder.setActive(false);
        emptyBoostIcon = &placeholder.addComponent<BoostIcon>();
    }
    if (!orientationGameCameraHandle) {
        // A layout already on this object is used before a new one is added, which avoids having
        // two.
        auto* layout = gameObject().getComponent<OrientationGameCameraHandle>();
        orientationGameCameraHandle = layout ? layout : &gameObject().addComponent<OrientationGameCameraHandle>();
    }
}

// The two records are read in separate try blocks, so a fault in one doesn't keep the other from
// loading. After a failure the member simply keeps the values it had.
void LevelManager::loadSettings() {
    Resources& resources = Resources::current();
    try {
        DebugSettings = DebugSettingsRecord::load(resources);
    } catch (const ContentError& e) {
        Log::errorf("debug settings not loaded, using defaults: {}", e.what());
    }
    try {
        AdditionalSettings = AdditionalSettingsRecord::load(resources);
    } catch (const ContentError& e) {
        Log::errorf("additional settings not loaded, using defaults: {}", e.what());
    }
}

void LevelManager::onEnable() {
    if (initialized_) return;
    // Set before anything else runs, so disabling and enabling the object again during play
    // neither reloads the settings nor throws the game back to the map.
    initialized_ = true;
    loadSettings();
    // The tween capacity is fixed when the world starts (800, WorldConfig); here only a reset of
    // what this controller may have left running.
    Tweens::current().killOwnedBy(*this);
    FacebookEnable = false;
    enableInApps = false;
    // Must follow loadSettings, because EnableMap reads DebugSettings. With a test level requested
    // this call can run all the way through PrepareGame before it returns.
    gameStatus(GameState::Map);
    try {
        winRewardAmount = WinRewardRecord::load(Resources::current()).winRewardAmount;
    } catch (const ContentError& e) {
        Log::errorf("win reward not loaded, none is given: {}", e.what());
        // Zero fails the `>= 1` test in the Win entry, so no gem reward is shown.
        winRewardAmount = 0;
    }
}

// ---- Properties ----

void LevelManager::gameStatus(GameState value) {
    // Tested before the state is stored, so a refusal runs no entry action and raises no event.
    if (value == GameState::PrepareGame && !levelAvailable(openLevelNumber())) {
        Log::errorf("Level {} cannot be played: there is no stored description of it; staying on the map",
                    openLevelNumber());
        return;
    }
    // Stored before the entry action, which depends on it: LoadLevel builds boards only when the
    // state is no longer Map.
    GameStatus = value;
    enterState(value);
}

void LevelManager::enterState(GameState state) {
    switch (state) {
        case GameState::Map:
            // Only whether OpenLevelTest is above 0 counts here; the level played is the one in
            // OpenLevel. After a restart the marker suppresses this path.
            if (pref::OpenLevelTest.get() > 0 && !orv::RestartLevel::exists()) {
                // Tells the two failures apart. If the count was 4 and is still 4, the level was
                // refused and the map must be shown now; if it is 5, the failed load has shown it
                // already.
                const int shownBefore = mapShows_;
                gameStatus(GameState::PrepareGame);
                // Dropping the request lets the next Map entry show the map; with testByPlay set
                // it stays and the test level starts again.
                if (!testByPlay) pref::OpenLevelTest.set(0);
                Prefs::save();
                // A test level that cannot be played leaves the game on the map, which is shown
                // (once: a level that failed to load has shown it already).
                if (GameStatus == GameState::Map && mapShows_ == shownBefore) showMap();
            } else {
                showMap();
            }
            break;
        case GameState::PrepareGame:
            if (hooks.startPossibleMoveSearch) hooks.startPossibleMoveSearch();
            // Counted before the load, so a preparation that fails is counted too.
            ++CrosssceneData::passLevelCounter;
            if (!PrepareGame()) {
                // The level could not be read after all: back to the map rather than an empty
                // board. Not through the Map entry: a test-level request there would ask for the
                // same level again, for ever.
                GameStatus = GameState::Map;
                showMap();
                return;
            }
            GenerateLevel();
            // Set only once the boards are built, and before the event, so listeners of
            // OnLevelLoaded find the level complete.
            levelLoaded = true;
            OnLevelLoaded.raise();
            break;
        case GameState::RegenLevel: break;
        case GameState::Tutorial: OnWaitForTutorial.raise(); break;
        case GameState::Pause: break;
        case GameState::Playing:
            if (hooks.startPossibleMoveSearch) hooks.startPossibleMoveSearch();
            break;
        case GameState::PreFailed:
            // Not cancelled by a later state change: the word and the offer come in any case.
            Tweens::current().delayedCall(*this, failedWordDelay, [this] {
                if (FailedWord) FailedWord->setActive(true);
            });
            Tweens::current().delayedCall(*this, preFailedPopupDelay, [this] {
                // Looked up when the delay ends, not when it starts, because the menus may have
                // gone in the meantime.
                if (!MenuReference::THIS || !MenuReference::THIS->PreFailed) return;
                if (hooks.setFailed) hooks.setFailed();
                MenuReference::show(MenuReference::THIS->PreFailed);
            });
            break;
        case GameState::GameOver:
            if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->MenuFailed);
            OnLose.raise();
            break;
        case GameState::ChangeSubLevel:
            // On the last board nothing happens: with three boards, sub-levels 1 and 2 move on and
            // 3 stays.
            if (currentSubLevel != GetLastSubLevel()) ChangeSubLevel();
            break;
        case GameState::PreWinAnimations:
            if (hooks.winSequence) startRoutine(hooks.winSequence());
            break;
        case GameState::Win:
            OnMenuComplete.raise();
            if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->MenuComplete);
            if (hooks.playCompleteSound) hooks.playCompleteSound();
            if (winRewardAmount >= 1 && hooks.showGemsReward) hooks.showGemsReward(winRewardAmount);
            OnWin.raise();
            break;
        case GameState::WaitForPopup:
            // This state can be entered again, and without the stop two idle hints would run side
            // by side.
            stopRoutine(idleHintRoutine_);
            idleHintRoutine_ = {};
            if (hooks.idleHint) idleHintRoutine_ = startRoutine(hooks.idleHint());
            // Takes the background images out of touch handling so they don't catch touches meant
            // for the board; `true` includes inactive children.
            if (GameObject* back = World::current().findActive("CanvasBack"))
                for (UIImage* image : back->getComponentsInChildren<UIImage>(true)) image->raycastTarget = false;
            startFieldMove();
            break;
        case GameState::WaitAfterClose:
        case GameState::BlockedGame: break;
        case GameState::BombFailed:
            Tweens::current().delayedCall(*this, bombFailedPopupDelay, [this] {
                if (!MenuReference::THIS || !MenuReference::THIS->PreFailed) return;
                if (hooks.setBombFailed) hooks.setBombFailed();
                MenuReference::show(MenuReference::THIS->PreFailed);
            });
            break;
    }
}

void LevelManager::showMap() {
    ++mapShows_;
    // The map half is switched on before the event, so listeners of OnMapState find it active.
    EnableMap(true);
    OnMapState.raise();
}

void LevelManager::CurrentSubLevel(int value) {
    currentSubLevel = value;
    // Sub-levels count from 1 and the description's index from 0, so sub-level 2 is stored as
    // index 1.
    setSublevelIndex(value - 1);
}

BoostIcon* LevelManager::ActivatedBoost() const { return activatedBoost ? activatedBoost.get() : emptyBoostIcon.get(); }

void LevelManager::ActivatedBoost(BoostIcon* value) { Boosts::SetActivated(*this, value); }

Routine LevelManager::ResetBlock(int moveIDAtStart) {
    co_await wait(dragBlockTimeout);
    // With a block set during move 7, the timer lifts it only if moveID is still 7; at 8 a newer
    // move owns the block. The field is written directly because the DragBlocked setter would arm
    // another timer and let go of the piece in use.
    if (moveIDAtStart == moveID && dragBlocked) dragBlocked = false;
}

orv::CombineManager& LevelManager::CombineManager() {
    if (!combineManager) combineManager = std::make_shared<orv::CombineManager>();
    return *combineManager;
}

// ---- Operations ----

void LevelManager::MenuPlayEvent() { OnMenuPlay.raise(); }

std::string LevelManager::SubScribeChocoSpread() {
    std::string key = std::to_string(IfanythrivingBlock.size() + 1);
    IfanythrivingBlock[key] = {};
    return key;
}

void LevelManager::UnSubscribeChocoSpread(const std::string& key) { IfanythrivingBlock.erase(key); }

void LevelManager::GenerateRandom() {
    int count = static_cast<int>(IfanythrivingBlock.size());
    Res = Random::range(1, count + 1);
}

void LevelManager::ReferenceOfferWall() {
    if (hooks.requestOfferWall) hooks.requestOfferWall();
}

// Prefers the camera on the controller's own object. The result can be null, so callers test it.
Camera* LevelManager::gameCamera() const {
    if (auto* own = gameObject().getComponent<Camera>()) return own;
    return Camera::main();
}

Transform& LevelManager::mainCameraTransform() const {
    Camera* main = Camera::main();
    // Falls back to the controller's own transform, so there is always something to return a
    // reference to.
    return main ? main->transform() : transform();
}

Vec2 LevelManager::fieldOffset() const {
    return orientationGameCameraHandle ? orientationGameCameraHandle->GetFieldOffset(field()) : Vec2{};
}

}  // namespace orv
