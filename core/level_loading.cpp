// The level controller's way from the map to a playable board and back: loading the description,
// building and placing one board per sub-level, the camera move onto a board, the start of play,
// the restart and the switch back to the map.
#include <algorithm>
#include <cmath>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/loading_manager.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "core/orientation_game_camera_handle.h"
#include "core/restart_level.h"
#include "match/match_cycle.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

namespace {

// Half height of the board view in world units, and the zoom the camera move falls back to when
// there is no layout.
constexpr float boardCameraSize = 4;
constexpr float boardSpacing = 15;
constexpr float boardOffsetX = -0.9f;
constexpr float boardZ = -10;
constexpr float hidingOffset = 1000;
constexpr float cameraMoveSpeed = 10;  // units per second
constexpr float zoomRate = 5;
constexpr double pauseAfterMove = 0.5;

// A coordinate of the camera move: an ease in and out from `from` to `to` over `duration` seconds, the
// curve of two keys with flat tangents.
float eased(float from, float to, float duration, float t) {
    // A zero duration, from a move of no length, would divide by zero below. Otherwise the curve
    // is smooth at both ends: from 0 to 10 over 2 s, at 0.5 s u is 0.25 and the result 10 * 0.0625
    // * 2.5 = 1.5625, where a straight line would give 2.5.
    if (duration <= 0) return to;
    float u = std::clamp(t / duration, 0.0f, 1.0f);
    return from + (to - from) * u * u * (3 - 2 * u);
}

}  // namespace

// ---- Properties that read the description or the boards ----

bool LevelManager::enableMarmalade() const { return levelData && levelData->enableMarmalade; }

void LevelManager::setSublevelIndex(int index) {
    if (levelData) levelData->currentSublevelIndex = index;
}

void LevelManager::DragBlocked(bool value) {
    if (!value) Item::usedItem = nullptr;
    dragBlocked = value;
    startRoutine(ResetBlock(THIS ? THIS->moveID : moveID));
}

bool LevelManager::levelAvailable(int level) { return LoadingManager::Exists(level); }

// ---- Loading ----

bool LevelManager::LoadLevel() {
    currentLevel = openLevelNumber();
    return LoadLevel(currentLevel);
}

bool LevelManager::LoadLevel(int level) {
    // Stays false until the PrepareGame entry has also built the boards, so a failed load leaves
    // it false.
    levelLoaded = false;
    if (!levelAvailable(level)) {
        Log::errorf("Level {} has no stored description", level);
        return false;
    }
    // The loader logs why it refuses a description (file and field, or the cells at fault).
    std::shared_ptr<LevelData> loaded = LoadingManager::LoadForPlay(level, levelData);
    // On failure levelData still holds the earlier description; it is replaced only once the new
    // one is complete.
    if (!loaded) return false;
    levelData = std::move(loaded);
    // On the map the description alone is wanted. PrepareGame gets past this line because
    // gameStatus stores the new state before it runs the entry action.
    if (GameStatus == GameState::Map) return true;

    for (const auto& fieldData : levelData->fields) {
        FieldBoard& board =
            FieldBoardPrefab ? FieldBoardPrefab(nullptr) : GameObject::create("FieldBoard").addComponent<FieldBoard>();
        board.fieldData = fieldData;
        // The board gets a plain pointer, while the controller's shared pointer keeps the
        // description alive; replacing levelData therefore must not leave boards of the old one in
        // use.
        board.levelData = levelData.get();
        InstallMatchCycle(board);
        // One empty slot per cell, so 9 rows by 8 columns give 72 null entries. The squares
        // themselves come with CreateField in GenerateLevel.
        board.squaresArray.assign(static_cast<std::size_t>(fieldData.maxRows * fieldData.maxCols), nullptr);
        fieldBoards.emplace_back(&board);
    }
    return true;
}

// The order matters. EnableMap destroys the boards still listed, so it must run before LoadLevel
// adds new ones, and CurrentSubLevel must follow LoadLevel because it writes its index into the
// description just loaded. On false the caller has to bring the map back, as this method has
// already switched it off.
bool LevelManager::PrepareGame() {
    ActivatedBoost(nullptr);
    Score = 0;
    stars = 0;
    moveID = 0;
    fieldBoards = {};
    transform().setLocalPosition(transform().localPosition() - Vec3{0, hidingOffset, 0});
    EnableMap(false);
    if (!LoadLevel()) return false;
    CurrentSubLevel(1);
    if (hooks.initScoreBar) hooks.initScoreBar();
    showBoostButtonsForLimit();
    OnEnterGame.raise();
    return true;
}

void LevelManager::showBoostButtonsForLimit() {
    bool byMoves = levelData && levelData->limitType == LIMIT::MOVES;
    for (const auto& button : InGameBoosts) {
        if (!button) continue;
        if (button->type == BoostType::ExtraMoves) button->gameObject().setActive(byMoves);
        // Every limit other than MOVES counts as a time limit here, and so does a missing
        // description.
        if (button->type == BoostType::ExtraTime) button->gameObject().setActive(!byMoves);
    }
}

// Needs the boards that LoadLevel created. They stand in a row 15 units apart, at x = -0.9, 14.1,
// 29.1 and so on, and `p` ends as the pivot of the last one. The camera then waits 10 units to the
// right of that pivot, from where startFieldMove later brings it to the board in play.
void LevelManager::GenerateLevel() {
    Vec3 p{10.0f * static_cast<float>(static_cast<int>(fieldBoards.size()) - 1), 0, boardZ};
    for (std::size_t i = 0; i < fieldBoards.size(); ++i) {
        FieldBoard* board = fieldBoards[i].get();
        if (!board) continue;
        if (FieldsParent) board->gameObject().setParent(FieldsParent.get());
        board->transform().setPosition({boardSpacing * static_cast<float>(i) + boardOffsetX, 0, boardZ});
        board->CreateField();
        Vec2 pivot = board->GetPosition();
        p = {pivot.x, pivot.y, 0};
    }
    if (levelData) levelData->RemoveAbsentBoardTargets();
    Vec2 offset = fieldOffset();
    transform().setPosition({p.x + 10 - offset.x, p.y - offset.y, p.z - 10});
    // Comes last, when every board has its field, since the pre-game boosts change pieces that
    // must already exist.
    if (hooks.setPreBoosts) hooks.setPreBoosts();
}

// ---- Map and board halves ----

float LevelManager::MapCameraSize() {
    const World& world = World::current();
    if (!world.landscape()) return kMapCameraSize;
    // Scaling by height over width keeps the visible width of the map: at 1920 by 1080 the half
    // height is 5.3 * 1080 / 1920, about 2.98, which makes the half width 5.3 again.
    return kMapCameraSize * static_cast<float>(world.screenHeight()) / static_cast<float>(world.screenWidth());
}

void LevelManager::EnableMap(bool enable) {
    if (Camera* camera = gameCamera()) camera->orthographicSize = MapCameraSize();
    if (enable) {
        if (mapCamera) {
            Transform& t = mapCamera->transform();
            t.setPosition({0, t.position().y, t.position().z});
        }
        // The marker check stops a loop: the scene reloaded by RestartLevel enters the map again,
        // and without the marker it would ask for another restart each time.
        if (!orv::RestartLevel::exists() && DebugSettings.AI && DebugSettings.testLevel > 0) {
            pref::OpenLevel.set(DebugSettings.testLevel);
            RestartLevel();
        }
    } else {
        if (Camera* camera = gameCamera()) camera->orthographicSize = boardCameraSize;
        if (hooks.storeExitDate) hooks.storeExitDate();
        // Our canvases need no refresh of their touch raycasting after the switch.
    }
    if (mapCamera) mapCamera->setEnabled(enable);
    if (LevelsMap) {
        // Switching off first makes a map that was already active go through a fresh activation.
        LevelsMap->setActive(false);
        LevelsMap->setActive(enable);
    }
    if (Level) Level->setActive(!enable);
    if (!enable) {
        Vec2 offset = fieldOffset();
        mainCameraTransform().setPosition({-offset.x, -offset.y, -10});
    }
    // Happens in both directions, so boards meant to be kept must be created after this call.
    for (const auto& board : fieldBoards)
        if (board) destroy(&board->gameObject());
}

// ---- Camera move and start of play ----

void LevelManager::startFieldMove() {
    // Without a layout the move goes to the board's bare position at the default board zoom.
    FieldBoard* board = field();
    if (!board) return;
    const OrientationGameCameraHandle* layout = orientationGameCameraHandle.get();
    Vec2 target = (layout ? layout->GetCenterOffset(board) : Vec2{}) + board->GetPosition();
    float size = layout ? layout->GetCameraParameters(board) : boardCameraSize;
    startRoutine(AnimateField({target.x, target.y, 0}, size));
}

// The length of the move follows from the distance at 10 units per second, so 25 units take 2.5 s.
// Position is computed from elapsed time and not added up per step, so uneven steps don't change
// the arrival time.
Routine LevelManager::AnimateField(Vec3 destPos, float cameraParametersSize) {
    if (animStarted) co_return;
    animStarted = true;
    Camera* camera = gameCamera();
    Vec3 s = transform().position();
    float distance = Vec2::distance(s.xy(), destPos.xy());
    float duration = distance / cameraMoveSpeed;
    double startTime = Time::timeExact();
    float covered = 0;
    while (covered < distance) {
        co_await nextFixedUpdate();
        auto elapsed = static_cast<float>(Time::timeExact() - startTime);
        covered = elapsed * cameraMoveSpeed;
        transform().setLocalPosition(
            {eased(s.x, destPos.x, duration, elapsed), eased(s.y, destPos.y, duration, elapsed), 0});
        if (camera) {
            float& size = camera->orthographicSize;
            // Closes a share of the remaining zoom gap at each step, a tenth of it for a step of
            // 0.02 s. It only approaches the wanted size, which is why the exact size is set after
            // the loop; the clamp prevents overshoot on a long step.
            size += (cameraParametersSize - size) * mathf::clamp01(Time::deltaTime() * zoomRate);
        }
    }
    if (camera) camera->orthographicSize = cameraParametersSize;
    transform().setLocalPosition(destPos);
    co_await wait(pauseAfterMove);
    // Cleared before GameStart, so that a move requested from there is not refused as a second
    // one.
    animStarted = false;
    GameStart();
}

// The first board waits for the pre-play popup, while later boards go straight on to Playing,
// after listeners have heard of the change.
void LevelManager::GameStart() {
    if (currentSubLevel == 1) {
        // The pre-play popup's animation sets Tutorial when it ends.
        if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->PrePlay);
        return;
    }
    OnSublevelChanged.raise();
    gameStatus(GameState::Playing);
}

void LevelManager::ChangeSubLevel() {
    // Advances the number first, because startFieldMove aims at the board that field() returns.
    CurrentSubLevel(currentSubLevel + 1);
    startFieldMove();
}

void LevelManager::RestartLevel() {
    // The marker has to exist before the load, since the new scene looks for it when it enters the
    // map. The `orv::` is needed because the bare name means this method here.
    orv::RestartLevel::create();
    World& world = World::current();
    world.loadScene(world.scene().name());
}

}  // namespace orv
