// One level target during play: how much is still to collect, what counts (pictures), and how
// the count is read back from the boards for targets that count what the boards contain. Built
// by LevelData::InitTargetObjects from the level's target list; the target display, the win/lose
// evaluation and destruction read and change it.
#pragma once

#include <string>
#include <vector>

#include "board/target_container.h"

namespace orv {

class FieldBoard;

class TargetCounter {
public:
    std::string targetPrefab;  // tag of the kind's first template; empty when it has none
    int count = 0;             // amount still to collect
    int Savecount = 0;
    int preCount = 0;  // the last count written
    std::string extraObject;
    std::vector<std::string> extraObjects;  // pictures that count (sprite ids)
    int color = -1;
    void* TargetGui = nullptr;  // display slot; set by the target display
    TargetContainer targetLevel;
    CollectingTypes collectingAction = CollectingTypes::Destroy;
    bool NotFinishUntilMoveOut = false;
    bool showScores = false;
    int countALlsquares = 0;  // squares to cover for a Spread target

    // count := max(count + i, 0). Reaching 0 while the player may move asks the level controller
    // for the win/lose evaluation at once.
    void changeCount(int i);
    [[nodiscard]] int GetCount(bool game = false);
    [[nodiscard]] int GetCountForSquares(bool subLevel);
    [[nodiscard]] int GetSquareTargetCount(bool subLevel) const;
    [[nodiscard]] int GetSquareSpreadCount(bool subLevel);
    [[nodiscard]] bool IsTotalTargetReached();
    [[nodiscard]] bool IsTargetReachedSublevel();
    [[nodiscard]] bool IsTargetStars() const { return targetLevel.name == "Stars"; }
};

}  // namespace orv
