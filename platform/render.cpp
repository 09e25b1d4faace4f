/*
 * Works out where a UI element laid out for the portrait screen is drawn. On a landscape screen
 * the element's own rectangle comes first, then the full-screen case, then the nearest placement
 * or a centred fit, with edges rounded last.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace orv {
namespace {

// Edges on whole pixels, as the portrait layout has them: a picture drawn in slices shows no seam.
ScreenRect snapped(ScreenRect r) {
    // Rounds the edges, not the centre and size, so neighbours sharing an edge round it alike:
    // centre 100.3 and size 50.5 give edges 75 and 126, hence centre 100.5 and size 51.
    const float left = std::round(r.center.x - r.size.x / 2), right = std::round(r.center.x + r.size.x / 2);
    const float bottom = std::round(r.center.y - r.size.y / 2), top = std::round(r.center.y + r.size.y / 2);
    return {{(left + right) / 2, (bottom + top) / 2}, {right - left, top - bottom}, r.scale};
}

}  // namespace

ScreenRect UIRect::onScreen() const {
    const World* world = World::currentOrNull();
    if (!world || !world->landscape()) return {center, size, 1};
    const auto width = static_cast<float>(world->screenWidth()), height = static_cast<float>(world->screenHeight());
    const LandscapePlacement* placement = nullptr;
    bool own = false;
    for (const GameObject* obj = &gameObject(); obj && !placement; obj = obj->parent()) {
        placement = obj->getComponent<LandscapePlacement>();
        own = placement && obj == &gameObject();
    }
    // An ownRect found on a parent is passed over; only its from, to and scale reach the children.
    if (placement && own && placement->ownRect) return {placement->ownRect->center, placement->ownRect->size, 1};
    if (size.x >= kPortraitWidth && size.y >= kPortraitHeight) return {{width / 2, height / 2}, {width, height}, 1};
    LandscapePlacement fitted;
    if (!placement) {
        fitted.to = {width / 2, height / 2};
        // The smaller ratio keeps the whole layout visible: on 1280 x 720 it is 720 / 1280 =
        // 0.5625.
        fitted.scale = std::min(width / kPortraitWidth, height / kPortraitHeight);
        placement = &fitted;
    }
    const float scale = placement->scale;
    return snapped({placement->to + (center - placement->from) * scale, size * scale, scale});
}

}  // namespace orv
