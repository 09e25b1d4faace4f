#include "core/orientation_game_camera_handle.h"

#include <algorithm>

#include "board/field_board.h"
#include "platform/world.h"

namespace orv {

float OrientationGameCameraHandle::bandHeight() const {
    const auto screen = static_cast<float>(World::current().screenHeight());
    return std::max(screen - keptTop - keptBottom, 1.f);
}

float OrientationGameCameraHandle::GetCameraParameters(const FieldBoard* board) const {
    if (!board) return defaultCameraSize;
    // The rectangle runs between the centres of the corner squares; half a square more on each side.
    FieldRect rect = board->GetFieldRect();
    float halfWidth = rect.width / 2 + board->squareWidth / 2 + margin;
    float halfHeight = rect.height / 2 + board->squareHeight / 2 + margin;
    const World& world = World::current();
    const auto screenHeight = static_cast<float>(std::max(world.screenHeight(), 1));
    float aspect = static_cast<float>(world.screenWidth()) / screenHeight;
    // The camera's half height spans half the screen; the board's half height spans half the band.
    return std::max(halfHeight * screenHeight / bandHeight(), halfWidth / aspect);
}

Vec2 OrientationGameCameraHandle::GetCenterOffset(const FieldBoard* board) const {
    if (!board) return centerOffset;
    const auto screenHeight = static_cast<float>(std::max(World::current().screenHeight(), 1));
    // Pixels from the screen's middle up to the band's middle, in world units at the board's size.
    const float bandMiddle = keptBottom + bandHeight() / 2;
    const float worldPerPixel = 2 * GetCameraParameters(board) / screenHeight;
    return centerOffset - Vec2{0, (bandMiddle - screenHeight / 2) * worldPerPixel};
}

}  // namespace orv
