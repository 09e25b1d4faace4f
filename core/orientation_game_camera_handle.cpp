#include "core/orientation_game_camera_handle.h"

#include <algorithm>

#include "board/field_board.h"
#include "core/level_manager.h"
#include "platform/camera.h"
#include "platform/world.h"

namespace orv {

const OrientationGameCameraHandle::Frame& OrientationGameCameraHandle::frame() const {
    return World::current().landscape() ? landscape : portrait;
}

OrientationGameCameraHandle::Screen OrientationGameCameraHandle::screenNow() const {
    const World& world = World::current();
    return {&frame(), static_cast<float>(world.screenWidth()), static_cast<float>(std::max(world.screenHeight(), 1))};
}

OrientationGameCameraHandle::Screen OrientationGameCameraHandle::screenUpright() const {
    const World& world = World::current();
    const int shortSide = std::min(world.screenWidth(), world.screenHeight());
    const int longSide = std::max(world.screenWidth(), world.screenHeight());
    return {&portrait, static_cast<float>(shortSide), static_cast<float>(std::max(longSide, 1))};
}

float OrientationGameCameraHandle::cameraSize(const FieldBoard& board, const Screen& screen) const {
    // The rectangle runs between the centres of the corner squares; half a square more on each side.
    FieldRect rect = board.GetFieldRect();
    float halfWidth = rect.width / 2 + board.squareWidth / 2 + margin;
    float halfHeight = rect.height / 2 + board.squareHeight / 2 + margin;
    const float bandWidth = std::max(screen.width - screen.kept->keptLeft - screen.kept->keptRight, 1.f);
    const float bandHeight = std::max(screen.height - screen.kept->keptTop - screen.kept->keptBottom, 1.f);
    // The band's width over the screen's height: what the camera's half width spans of the band.
    float aspect = bandWidth / screen.height;
    // The camera's half height spans half the screen; the board's half height spans half the band.
    return std::max(halfHeight * screen.height / bandHeight, halfWidth / aspect);
}

Vec2 OrientationGameCameraHandle::centreOffset(const FieldBoard& board, const Screen& screen) const {
    const float bandWidth = std::max(screen.width - screen.kept->keptLeft - screen.kept->keptRight, 1.f);
    const float bandHeight = std::max(screen.height - screen.kept->keptTop - screen.kept->keptBottom, 1.f);
    // Pixels from the screen's middle to the band's middle, in world units at the board's size.
    const float bandMiddleX = screen.kept->keptLeft + bandWidth / 2;
    const float bandMiddleY = screen.kept->keptBottom + bandHeight / 2;
    const float worldPerPixel = 2 * cameraSize(board, screen) / screen.height;
    return centerOffset -
           Vec2{(bandMiddleX - screen.width / 2) * worldPerPixel, (bandMiddleY - screen.height / 2) * worldPerPixel};
}

float OrientationGameCameraHandle::GetCameraParameters(const FieldBoard* board) const {
    return board ? cameraSize(*board, screenNow()) : defaultCameraSize;
}

Vec2 OrientationGameCameraHandle::GetCenterOffset(const FieldBoard* board) const {
    return board ? centreOffset(*board, screenNow()) : centerOffset;
}

Vec2 OrientationGameCameraHandle::GetFieldOffset(const FieldBoard* board) const {
    if (!board || !World::current().landscape()) return offsetFieldPosition;
    return offsetFieldPosition - (centreOffset(*board, screenNow()) - centreOffset(*board, screenUpright()));
}

void OrientationGameCameraHandle::start() { screenChangesSeen_ = World::current().screenChanges(); }

void OrientationGameCameraHandle::lateUpdate() {
    const World& world = World::current();
    if (world.screenChanges() != screenChangesSeen_) {
        screenChangesSeen_ = world.screenChanges();
        refitPending_ = true;
    }
    if (!refitPending_) return;
    // The board being played is framed again for the new screen; a camera move on its way ends
    // first (it frames the board as the screen was when it began).
    auto* controller = getComponent<LevelManager>();
    if (!controller) {
        refitPending_ = false;
        return;
    }
    const GameState state = LevelManager::GetGameStatus();
    if (state == GameState::Map || state == GameState::PrepareGame) {
        // The map is drawn at its size for the new screen.
        if (auto* camera = getComponent<Camera>(); camera && state == GameState::Map)
            camera->orthographicSize = LevelManager::MapCameraSize();
        refitPending_ = false;
        return;
    }
    FieldBoard* board = controller->field();
    if (controller->animStarted || !board) return;
    refitPending_ = false;
    const Vec2 target = GetCenterOffset(board) + board->GetPosition();
    transform().setLocalPosition({target.x, target.y, 0});
    if (auto* camera = getComponent<Camera>()) camera->orthographicSize = GetCameraParameters(board);
}

}  // namespace orv
