// The possible-move search of the level scene and its hint: whenever the board comes to rest it
// looks for one swap that makes a match, shows a hint on its pieces a little later and searches
// again; with no move left it asks for the board's regeneration. With the debug `AI` switch the
// hinted move plays itself. One per scene, reached through `AI::THIS`.
#pragma once

#include <vector>

#include "core/settings_records.h"
#include "match/move_grid.h"
#include "match/possible_move.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class FieldBoard;
class Item;
class Square;

enum class CombineType { LShape = 0, VShape = 1 };

class AI : public Component {
public:
    AI();
    ~AI() override;

    static thread_local AI* THIS;

    DebugSettingsRecord _debugSettings;
    bool gotTip = false;
    bool allowShowTip = false;
    int tipID = 0;
    int corCount = 0;
    std::vector<Handle<Item>> currentPreCombine;
    Vec3 vDirection{};
    CombineType currentCombineType = CombineType::LShape;
    Handle<Item> tipItem;
    bool changeTipAI = false;
    int maxRow = 0;
    int maxCol = 0;

    // What the hints did, for the scene and for tests: how many were shown, and the last one.
    int tipsShown = 0;
    std::vector<Handle<Item>> lastTip;
    PossibleMove lastMove;

    [[nodiscard]] Item* TipItem() const { return tipItem.get(); }

    // The search; each start is a sequence of its own (see the header comment).
    Routine CheckPossibleCombines();
    // Starts the hint sequence for the pieces.
    void showTip(const std::vector<Item*>& pieces);
    // An existing 2 x 2 block of one colour, as its four pieces; empty when there is none. Like a
    // found move, it starts the hint for those pieces.
    std::vector<Item*> GetMarmaladeCombines();

    // Starts one search on this component.
    void startSearch();

protected:
    void awake() override;

private:
    Routine showTipCor(std::vector<Handle<Item>> pieces);
    void playTip(Item& piece);
    [[nodiscard]] static Item* pieceAt(FieldBoard& board, GridCell cell);

    MoveGrid grid_;  // kept between searches
};

}  // namespace orv
