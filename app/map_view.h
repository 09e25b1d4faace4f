// The map half of the game scene as the app draws and drives it: taps on level buttons, dragging
// the map up and down, and each button's number, stars and lock. The level choice itself is
// LevelsMap's (core/map_selection.h).
#pragma once

#include "core/map_selection.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

// A release over the level button that the press began on taps it, unless the pointer is over
// the UI or the press became a drag of the map.
class MapTaps : public Component {
protected:
    void update() override;

private:
    Handle<MapLevel> pressed_;
    Vec2 pressedAt_{};
};

// Moves the camera along the map's length: a drag carries the map with the finger and lets it
// glide on when released, slowing to a stop; the mouse wheel scrolls it a level's step a notch,
// eased. Each time the map is entered, the next level to play is brought into view. While the
// avatar walks to a level, the view follows it, until a finger or the wheel takes over. The level
// controller switches it on with the map.
class MapScroll : public Component {
public:
    // The bounds of the view's centre on a portrait screen. A shorter view (a landscape screen)
    // goes as far as the portrait view's edges do.
    float minY = 0;
    float maxY = 0;
    Handle<LevelsMap> map;       // whose next level to play is shown on entering
    float wheelStep = 1.6f;      // world units a wheel notch scrolls
    float glideDamping = 3.5f;   // the glide loses this share of its speed per second (exponential)
    float focusBelowCentre = 1;  // the next level stands this far below the view's centre
    float followReach = 2;       // a walking avatar is kept within this of where a level is shown
    float followRate = 6;        // the share of the distance to it that the view makes up per second

    // Where the camera stops to show `levelY`, within the scroll's bounds.
    [[nodiscard]] float viewFor(float levelY) const;
    // The speed of the glide, world units per second (0 when still).
    [[nodiscard]] float glideSpeed() const { return velocity_; }

protected:
    void onEnable() override;
    void update() override;

private:
    // How much shorter the view is than on a portrait screen, either way from its centre.
    [[nodiscard]] float slack() const;
    void moveTo(float y);
    // Where the view should be to keep the walking avatar in sight, from `y`.
    [[nodiscard]] float following(float y) const;
    bool dragging_ = false;
    bool following_ = false;  // the view goes with the avatar's walk
    int followedLevel_ = 0;   // the level that walk goes to
    float lastWorldY_ = 0;
    float velocity_ = 0;   // of the camera, while dragged (measured) or gliding
    float wheelLeft_ = 0;  // wheel scrolling still to do
};

// Shows a level button's stars, lock and best score from the button's state and the store.
class MapLevelView : public Component {
public:
    Handle<SpriteRenderer> stars[3];
    Handle<SpriteRenderer> face;
    Handle<TextMesh> bestScore;  // "Best 1540" under the button; empty while none or locked

protected:
    void lateUpdate() override;

private:
    int bestReadFor_ = -1;  // the stars count the best score was read for
    bool lockedWhenRead_ = false;
};

// Until the economy holder subscribes, an accepted level opens the start popup directly; when the
// map opens after a won level, the next level's start popup opens by itself.
class LevelSelectionLink : public Component {
protected:
    void onEnable() override;
    void onDisable() override;

private:
    int subscription_ = 0;
};

}  // namespace orv
