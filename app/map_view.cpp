#include "app/map_view.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"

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
    lastWorldY_ = camera->screenToWorldPoint(input.mousePosition()).y;
}

void MapLevelView::lateUpdate() {
    auto* level = getComponent<MapLevel>();
    if (!level) return;
    // A locked level shows none of what is stored for it: its stars and best score come with it.
    const int starsShown = level->IsLocked ? 0 : level->StarsCount;
    for (int i = 0; i < 3; ++i)
        if (SpriteRenderer* s = stars[i].get()) s->color = i < starsShown ? Color{1, 0.85f, 0.2f, 1} : Color{0.3f, 0.3f, 0.35f, 0.8f};
    if (SpriteRenderer* f = face.get()) f->sprite = level->IsLocked ? "map/locked" : "map/level";
    if (TextMesh* best = bestScore.get()) {
        // Read again only when the stars change: a new best comes with a win, which stores both.
        if (level->StarsCount != bestReadFor_ || level->IsLocked != lockedWhenRead_) {
            bestReadFor_ = level->StarsCount;
            lockedWhenRead_ = level->IsLocked;
            const int score = Prefs::getInt("Score" + std::to_string(level->Number));
            best->text = !level->IsLocked && score > 0 ? "Best " + std::to_string(score) : std::string();
        }
    }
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
