/*
 * Converts between pixels of the current world's screen and points of an orthographic view centred
 * on the camera. Both directions go through a 0..1 fraction of the screen and drop depth.
 */
#include "platform/camera.h"

#include "platform/world.h"

namespace orv {

float Camera::aspect() const {
    const World& w = World::current();
    // A screen without height counts as square, which avoids dividing by zero.
    return w.screenHeight() > 0 ? static_cast<float>(w.screenWidth()) / static_cast<float>(w.screenHeight()) : 1;
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
    const World& w = World::current();
    Vec3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // With no screen size, the point falls on the view's centre.
    float nx = w.screenWidth() > 0 ? screen.x / static_cast<float>(w.screenWidth()) : 0.5f;
    float ny = w.screenHeight() > 0 ? screen.y / static_cast<float>(w.screenHeight()) : 0.5f;
    // With size 5, camera y 0 and height 600, pixel y 450 gives 0.75, then 0.5, then 2.5.
    return {c.x + (nx * 2 - 1) * halfW, c.y + (ny * 2 - 1) * halfH, 0};
}

Vec2 Camera::worldToScreenPoint(Vec3 p) const {
    const World& w = World::current();
    Vec3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float nx = ((p.x - c.x) / halfW + 1) / 2, ny = ((p.y - c.y) / halfH + 1) / 2;
    return {nx * static_cast<float>(w.screenWidth()), ny * static_cast<float>(w.screenHeight())};
}

Camera* Camera::main() { return World::current().mainCamera(); }

}  // namespace orv
