/*
 * Turns pointer input into map taps and scrolling, and shows level state on the buttons. One press
 * feeds both paths: the tap code remembers which level lies under it and decides at the release,
 * while the scroll code starts dragging the camera at once, so a small drag can still end as a
 * tap. Screen points become world points through a camera, which has to exist for either to act.
 */
#include "app/map_view.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics2d.h"

namespace orv {
namespace {

// A press that moves farther than this (screen pixels) is a drag of the map, not a tap.
constexpr float kTapSlop = 24;

MapLevel* levelAt(Vec2 screen) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vec2 world = camera->screenToWorldPoint(screen).xy();
    for (Collider2D* c : Physics2D::current().overlapPointAll(world))
        if (auto* level = c->getComponent<MapLevel>()) return level;
    return nullptr;
}

}  // namespace

void MapTaps::update() {
    Input& input = Input::current();
    if (input.getMouseButtonDown(0)) {
        pressed_ = input.isPointerOverUI() ? nullptr : levelAt(input.mousePosition());
        pressedAt_ = input.mousePosition();
    }
    if (input.getMouseButtonUp(0)) {
        MapLevel* pressed = pressed_.get();
        // Cleared before the checks, so a press serves one release whatever the outcome.
        pressed_.reset();
        bool moved = Vec2::distance(input.mousePosition(), pressedAt_) > kTapSlop;
        if (pressed && !moved && !input.isPointerOverUI() && levelAt(input.mousePosition()) == pressed) pressed->OnTap();
    }
}

void MapScroll::update() {
    Input& input = Input::current();
    Camera* camera = getComponent<Camera>();
    if (!camera) return;
    if (input.getMouseButtonDown(0) && !input.isPointerOverUI()) {
        dragging_ = true;
        lastWorldY_ = camera->screenToWorldPoint(input.mousePosition()).y;
    }
    if (!input.getMouseButton(0)) dragging_ = false;
    if (!dragging_) return;
    float worldY = camera->screenToWorldPoint(input.mousePosition()).y;
    Vec3 p = transform().position();
    // The map follows the finger: the point under it stays under it.
    p.y = std::clamp(p.y - (worldY - lastWorldY_), minY, maxY);
    transform().setPosition(p);
    // Read again after the move, because the same screen point now maps to another world height.
    // If the finger goes from world 4 to 5, the camera drops by 1 (away from the limits) and the
    // finger reads 4 again; keeping 5 here would turn that shift into a backward drag on the next
    // frame.
    lastWorldY_ = camera->screenToWorldPoint(input.mousePosition()).y;
}

void MapLevelView::lateUpdate() {
    auto* level = getComponent<MapLevel>();
    if (!level) return;
    for (int i = 0; i < 3; ++i)
        if (SpriteRenderer* s = stars[i].get()) s->color = i < level->StarsCount ? Color{1, 0.85f, 0.2f, 1} : Color{0.3f, 0.3f, 0.35f, 0.8f};
    if (SpriteRenderer* f = face.get()) f->sprite = level->IsLocked ? "map/locked" : "map/level";
}

void LevelSelectionLink::onEnable() {
    subscription_ = LevelsMap::LevelSelected.subscribe(StartPopupOpener::OnLevelClicked);
    StartPopupOpener::OpenNextLevelIfAsked();
}

void LevelSelectionLink::onDisable() {
    if (subscription_) LevelsMap::LevelSelected.unsubscribe(subscription_);
    subscription_ = 0;
}

}  // namespace orv
