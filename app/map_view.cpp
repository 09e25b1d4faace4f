#include "app/map_view.h"

#include <algorithm>
#include <cmath>

#include "core/level_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "play/preference_keys.h"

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
        if (pressed && !moved && !input.isPointerOverUI() && levelAt(input.mousePosition()) == pressed)
            pressed->OnTap();
    }
}

float MapScroll::slack() const { return LevelManager::kMapCameraSize - LevelManager::MapCameraSize(); }

float MapScroll::viewFor(float levelY) const {
    return std::clamp(levelY + focusBelowCentre, minY - slack(), maxY + slack());
}

void MapScroll::moveTo(float y) {
    Vec3 p = transform().position();
    p.y = std::clamp(y, minY - slack(), maxY + slack());
    transform().setPosition(p);
}

float MapScroll::following(float y) const {
    const LevelsMap* levels = map.get();
    const GameObject* avatar = levels ? levels->avatar.get() : nullptr;
    if (!avatar) return y;
    const float shown = avatar->transform().position().y + focusBelowCentre;
    // A shorter view (a landscape screen) keeps the avatar closer to where a level is shown.
    const float reach =
        slack() > 0 ? followReach * LevelManager::MapCameraSize() / LevelManager::kMapCameraSize : followReach;
    return std::clamp(y, shown - reach, shown + reach);
}

void MapScroll::onEnable() {
    dragging_ = false;
    following_ = false;
    followedLevel_ = 0;
    velocity_ = 0;
    wheelLeft_ = 0;
    LevelsMap* levels = map.get();
    if (!levels || levels->pathStops.empty()) return;
    const int next = LevelsMap::NextLevelToPlay(static_cast<int>(levels->pathStops.size()));
    const Vec3 at = levels->transform().position() + levels->pathStops[static_cast<std::size_t>(next - 1)];
    moveTo(viewFor(at.y));
}

void MapScroll::update() {
    Input& input = Input::current();
    Camera* camera = getComponent<Camera>();
    if (!camera) return;
    const float dt = Time::unscaledDeltaTime();
    // A walk to another level than the last one followed starts the view following it.
    const LevelsMap* levels = map.get();
    if (levels && levels->Walking()) {
        if (levels->avatarLevel != followedLevel_) following_ = true;
        followedLevel_ = levels->avatarLevel;
    } else {
        following_ = false;
        followedLevel_ = 0;
    }
    if (input.getMouseButtonDown(0) && !input.isPointerOverUI()) {
        // A finger on the map catches it mid-glide, and takes it from a walk it follows.
        dragging_ = true;
        following_ = false;
        velocity_ = 0;
        wheelLeft_ = 0;
        lastWorldY_ = camera->screenToWorldPoint(input.mousePosition()).y;
    }
    if (dragging_ && !input.getMouseButton(0)) dragging_ = false;  // let go: the glide goes on at velocity_
    if (dragging_) {
        const float before = transform().position().y;
        const float worldY = camera->screenToWorldPoint(input.mousePosition()).y;
        // The map follows the finger: the point under it stays under it.
        moveTo(before - (worldY - lastWorldY_));
        lastWorldY_ = camera->screenToWorldPoint(input.mousePosition()).y;
        if (dt > 0) {
            // The release speed is the last few frames' speed, not one frame's jitter.
            const float measured = (transform().position().y - before) / dt;
            velocity_ += (measured - velocity_) * std::min(1.f, dt * 20);
        }
        return;
    }
    if (const float notches = input.mouseScrollDelta(); notches != 0) {
        wheelLeft_ += notches * wheelStep;
        velocity_ = 0;
        following_ = false;
    }
    float y = transform().position().y;
    if (wheelLeft_ != 0) {
        // Each notch's distance is covered quickly at first, then eased in.
        float step = wheelLeft_ * std::min(1.f, dt * 14);
        if (std::abs(wheelLeft_ - step) < 0.005f) step = wheelLeft_;
        wheelLeft_ -= step;
        y += step;
    }
    if (velocity_ != 0) {
        y += velocity_ * dt;
        velocity_ *= std::exp(-glideDamping * dt);
        if (std::abs(velocity_) < 0.05f) velocity_ = 0;
    }
    if (following_) y += (following(y) - y) * std::min(1.f, dt * followRate);
    moveTo(y);
    // At an end of the map the glide and the wheel stop.
    if (transform().position().y != y) velocity_ = wheelLeft_ = 0;
}

void MapLevelView::lateUpdate() {
    auto* level = getComponent<MapLevel>();
    if (!level) return;
    // A locked level shows none of what is stored for it: its stars and best score come with it.
    const int starsShown = level->IsLocked ? 0 : level->StarsCount;
    for (int i = 0; i < 3; ++i)
        if (SpriteRenderer* s = stars[i].get())
            s->color = i < starsShown ? Color{1, 0.85f, 0.2f, 1} : Color{0.3f, 0.3f, 0.35f, 0.8f};
    if (SpriteRenderer* f = face.get()) f->sprite = level->IsLocked ? "map/locked" : "map/level";
    if (TextMesh* best = bestScore.get()) {
        // Read again only when the stars change: a new best comes with a win, which stores both.
        if (level->StarsCount != bestReadFor_ || level->IsLocked != lockedWhenRead_) {
            bestReadFor_ = level->StarsCount;
            lockedWhenRead_ = level->IsLocked;
            const int score = pref::LevelScore(level->Number).get();
            best->text = !level->IsLocked && score > 0 ? trf("Best {}", score) : std::string();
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
