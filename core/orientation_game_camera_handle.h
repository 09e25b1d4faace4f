// The camera layout for the board: where the game camera looks relative to a board and how much
// it shows, on a portrait screen (the counters above the board, the boost bar under it) and on a
// landscape one (the counters beside the board, the boost bar down the other side). The level
// controller asks it for the target of the camera move onto a board and for the offset it places
// the camera with when switching to the board; when the screen turns during a level, it frames
// the board being played again.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;

class OrientationGameCameraHandle : public Component {
public:
    // Screen pixels along each edge that the board stays out of (the counters, the boost bar, a
    // banner); the board is framed in the rest of the screen.
    struct Frame {
        float keptTop = 0;
        float keptBottom = 0;
        float keptLeft = 0;
        float keptRight = 0;
    };

    // Subtracted from the camera position when the controller places the camera by a board.
    Vec2 offsetFieldPosition{0, 0};
    // Added to a board's position to get the camera's target.
    Vec2 centerOffset{0, 0};
    // Space kept around the board, in world units, on the narrower side.
    float margin = 0.6f;
    // Camera size when no board is given.
    float defaultCameraSize = 4;
    Frame portrait;   // on a screen higher than wide
    Frame landscape;  // on a screen wider than high

    // The frame of the screen as it is now.
    [[nodiscard]] const Frame& frame() const;
    // Added to `board`'s position to get the camera's target: centerOffset, and the shift that
    // puts the board in the middle of the part of the screen the frame leaves it.
    [[nodiscard]] Vec2 GetCenterOffset(const FieldBoard* board) const;
    // Orthographic size that fits `board` with `margin` around it in the part of the screen the
    // frame leaves it.
    [[nodiscard]] float GetCameraParameters(const FieldBoard* board) const;
    // `offsetFieldPosition` for placing the camera by `board` (the board being played). On a
    // landscape screen the camera is placed as much to the side as the board's framing moves it,
    // so that the camera's way onto the board, and the time it takes, are the portrait screen's:
    // the game plays the same on either screen.
    [[nodiscard]] Vec2 GetFieldOffset(const FieldBoard* board) const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    // A screen's size and the frame kept on it.
    struct Screen {
        const Frame* kept;
        float width, height;
    };
    [[nodiscard]] Screen screenNow() const;
    [[nodiscard]] Screen screenUpright() const;  // the same screen standing, with the portrait frame
    [[nodiscard]] float cameraSize(const FieldBoard& board, const Screen& screen) const;
    [[nodiscard]] Vec2 centreOffset(const FieldBoard& board, const Screen& screen) const;
    int screenChangesSeen_ = 0;
    bool refitPending_ = false;
};

}  // namespace orv
