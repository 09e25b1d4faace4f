// How destruction lets the level's targets count what was destroyed: pieces and blocker layers
// showing a target's picture fly to the target display and count down on arrival, jelly spreads
// over matches that touch it, the score target follows the score. Also the flights themselves
// (AnimateItems), which the cascade waits for before it ends a move.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;
class Item;
class Square;
class TargetCounter;

// One picture flying to a point; lives on a fresh object and is listed in the controller's
// animateItems while under way.
class AnimateItems : public Component {
public:
    Handle<GameObject> linkObject;
    std::uintptr_t linkObjectHash = 0;  // the square or piece the flight belongs to
    bool target = false;                // the flight goes to a target display
    static constexpr float kDuration = 0.5f;

    // Shows `sprite` (or the picture of `obj`) at obj's position and flies it to `pos`; at the
    // end the flight object goes, leaves animateItems and `callBack` runs.
    void InitAnimation(GameObject& obj, Vec2 pos, Vec3 scale, std::function<void()> callBack, std::string sprite = {});

    // Starts a flight on a new object, listed in the controller's animateItems.
    static AnimateItems& Start(GameObject& obj, Vec2 pos, Vec3 scale, std::uintptr_t hash, bool toTarget,
                               std::function<void()> callBack, std::string sprite = {});
    // Whether a flight linked to `hash` is running.
    [[nodiscard]] static bool Running(std::uintptr_t hash);
    // Flights under way (those listed in animateItems, or all without a controller).
    [[nodiscard]] static std::vector<AnimateItems*> All();

private:
    std::function<void()> callBack_;
};

class TargetChecks {
public:
    // Every target counter of the level looks at the destroyed pieces.
    static void CheckItems(const std::vector<Item*>& items);
    // Every counter looks at the squares or layers (after a destruction).
    static void CheckSquares(const std::vector<Square*>& squares, bool afterDestroy = true);
    static void CheckSquare(const std::vector<Square*>& squares) { CheckSquares(squares, true); }
    // On a level that collects ingredients, every ingredient resting on the last square of its way
    // is collected (a swap can bring one there without a fall).
    static void CheckBottom(FieldBoard& field);

    // Where a collected picture of the counter flies: its slot (the controller's
    // LevelHooks::targetPosition, set by the scene that shows the targets), or a point above the
    // board when the scene shows no targets.
    [[nodiscard]] static Vec2 FlightEnd(const TargetCounter& counter);

    // The identity flights use for a square (its grid cell, for a layer).
    [[nodiscard]] static std::uintptr_t HashOf(const Square& square);
};

}  // namespace orv
