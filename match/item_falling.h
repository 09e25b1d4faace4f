// How pieces fall: every frame a resting piece looks for the furthest free square ahead of it
// along its square's falling sequence and moves there; a piece that cannot go straight on slides
// diagonally into a square nothing can refill from above; a landed piece looks for a match
// around it at once. Item::CheckSquareBelow comes here through the board's cycle (MatchCycle); the cascade
// (FallingDown) drives the per-frame check and waits for the falls to end.
#pragma once

#include <array>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace orv {

class FieldBoard;
class Item;
class Square;

class ItemFalling {
public:
    // Speed of a fall in units per second, by seconds since it began (the scene may replace it).
    static float FallingSpeed(float secondsSinceStart);
    static constexpr float kLookAhead = 0.8f;
    static constexpr float kTravellingDistance = 0.3f;
    static constexpr float kLandingWait = 0.2f;

    static void CheckSquareBelow(Item& item);
    static void CheckFallOut(Square& square);
    [[nodiscard]] static Square* GetNextSquareRecursively(Square& origin);
    static void ReplaceCurrentSquareToFalling(Item& item, Square& target);
    static void StartFallingTo(Item& item, std::vector<Vec3> waypoints);
    static void CheckNearEmptySquares(Item& item);
    // A square that takes a piece and holds none.
    [[nodiscard]] static bool IsOpen(const Square* square);
    // The two squares diagonally ahead of a square along its falling direction (none off the board).
    [[nodiscard]] static std::array<Square*, 2> DiagonalsAhead(const Square& square);
    // A barrier that is not free lies before the square in its falling sequence, before any entry.
    [[nodiscard]] static bool GetBarrierBefore(const Square& square);
    // A piece given a square further along this square's falling sequence has yet to pass it.
    [[nodiscard]] static bool FallPassesThrough(const Square& square);
    // Whether a piece moving from `at` in direction `dir` waits behind the piece in front of it:
    // only when that piece is still moving, is within the look-ahead and its own square lies
    // further on than this piece's square. A piece is thus never held by one it must pass to
    // reach its square, and does not overtake one that has further to go.
    [[nodiscard]] static bool HeldBehind(const Item& self, Vec3 at, Vec3 dir);
    [[nodiscard]] static std::vector<Vec3> GenerateWaypoints(const Square* from, const Square& target);
    // Whether a piece of the board has landed and its landing match, still to come, will destroy
    // something: a match around it, or the ingredient it is at the end of its way.
    [[nodiscard]] static bool LandingStillActs(const FieldBoard& field);

private:
    static Routine FallingCor(Item* item, std::vector<Vec3> waypoints);
    static void LandingMatch(Item& item);
};

}  // namespace orv
