#include "core/orientation_game_camera_handle.h"

#include <algorithm>

#include "board/field_board.h"
#include "platform/world.h"

namespace orv {

float OrientationGameCameraHandle::GetCameraParameters(const FieldBoard* board) const {
    if (!board) return defaultCameraSize;
    // The rectangle runs between the centres of the corner squares; half a square more on each side.
    FieldRect rect = board->GetFieldRect();
    float halfWidth = rect.width / 2 + board->squareWidth / 2 + margin;
    float halfHeight = rect.height / 2 + board->squareHeight / 2 + margin;
    const World& world = World::current();
    float aspect = static_cast<float>(world.screenWidth()) / static_cast<float>(std::max(world.screenHeight(), 1));
    return std::max(halfHeight, halfWidth / aspect);
}

}  // namespace orv
