// How entry squares are refilled: an entry square that lost its piece makes a new one each frame
// until it holds one (or a blocker on it ends the wait): a plain piece of a drawn colour, or what
// its spawner produces (ingredients every second time, other special pieces by chance, never the
// same special twice in a row from a spawner with two kinds).
#pragma once

#include "board/square_blocks.h"
#include "platform/routine.h"

namespace orv {

class Item;
class Square;

class SquareRefill {
public:
    // Starts the refill loop of the square unless one runs already.
    static void CheckNullItem(Square& square);
    // One draw of the square's spawner: SpawnersType_2 below SpawnPersentage_2, SpawnersType below
    // the sum, else None; with two kinds set, a repeat of the previous result becomes None.
    static Spawners getSpawnersProbability(Square& square, bool singleSpawn = false);
    // The same with the draw given (0 … 1).
    static Spawners getSpawnersProbability(Square& square, float draw);
    // An ingredient instead of a plain piece, when the level still needs one; or none.
    static Item* GetIngredientItem(Square& square);
    // One refill attempt; says whether a piece was made.
    static bool Refill(Square& square);

private:
    static Routine RefillLoop(Square* square);
};

}  // namespace orv
