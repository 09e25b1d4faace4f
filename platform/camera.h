// An orthographic camera: its object's position is the centre of the view and `orthographicSize`
// is half the view's height in world units. Converts between screen pixels (origin at the bottom
// left, as the engine's input reports) and world points.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class Camera : public Component {
public:
    float orthographicSize = 5;
    int depth = 0;
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

    [[nodiscard]] Vec3 screenToWorldPoint(Vec2 screen) const;
    [[nodiscard]] Vec2 worldToScreenPoint(Vec3 world) const;
    [[nodiscard]] float aspect() const;
    [[nodiscard]] float halfWidth() const { return orthographicSize * aspect(); }

    [[nodiscard]] static Camera* main();
};

}  // namespace orv
