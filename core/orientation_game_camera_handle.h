// The camera layout for the board: where the game camera looks relative to a board and how much
// it shows. The level controller asks it for the target of the camera move onto a board and for
// the offset it places the camera with when switching to the board.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;

class OrientationGameCameraHandle : public Component {
public:
    // Subtracted from the camera position when the controller places the camera by a board.
    Vec2 offsetFieldPosition{0, 0};
    // Added to a board's position to get the camera's target.
    Vec2 centerOffset{0, 0};
    // Space kept around the board, in world units, on the narrower side.
    float margin = 0.6f;
    // Camera size when no board is given.
    float defaultCameraSize = 4;
    // Screen pixels along the top and the bottom that the board stays out of (the counters, the
    // boost bar, a banner); the board is framed in the band between them.
    float keptTop = 0;
    float keptBottom = 0;

    // Added to `board`'s position to get the camera's target: centerOffset, and the shift that
    // puts the board in the middle of the band between keptTop and keptBottom.
    [[nodiscard]] Vec2 GetCenterOffset(const FieldBoard* board) const;
    // Orthographic size that fits `board` with `margin` around it in the screen's width and in the
    // band between keptTop and keptBottom.
    [[nodiscard]] float GetCameraParameters(const FieldBoard* board) const;

private:
    // The band's height in screen pixels (at least one).
    [[nodiscard]] float bandHeight() const;
};

}  // namespace orv
