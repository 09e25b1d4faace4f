// The possible-move search of the level scene and its hint: whenever the board comes to rest it
// looks for one swap that makes a match, shows a hint on its pieces a little later and searches
// again; with no move left it asks for the board's regeneration. With the debug `AI` switch the
// hinted move plays itself. One per scene, reached through `AI::THIS`.
#pragma once

#include <vector>

#include "match/move_grid.h"
#include "match/possible_move.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "play/settings_records.h"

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
    float noMoveSince = -1;  // game time of the first search that found no move, while none is found

    // With the debug automatic play on, a board with no move is regenerated once it has had none
    // for this long (the automatic play would otherwise stand still for good); a player's board
    // is regenerated at once.
    static constexpr float kAutoPlayNoMoveSeconds = 10;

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
    // A move has begun: the hint showing ends at once (its pieces back at their size, its glow
    // gone), and a hint still waiting to show does not show.
    void StopTip();

protected:
    void awake() override;

private:
    Routine showTipCor(std::vector<Handle<Item>> pieces);
    void playTip(Item& piece);
    void swell(std::size_t hinted, int beat, int run);
    void clearTip();

    // The hint on show: its pieces with their size at rest and the running swell, and its glows.
    struct HintedPiece {
        Handle<Item> piece;
        Vec3 rest;
        TweenRef beat;
    };
    std::vector<HintedPiece> hinted_;
    std::vector<Handle<GameObject>> glows_;
    int hintRun_ = 0;  // goes up with every move begun, which ends the hints of the moment
    [[nodiscard]] static Item* pieceAt(FieldBoard& board, GridCell cell);

    MoveGrid grid_;  // kept between searches
};

}  // namespace orv
