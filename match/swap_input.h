// The player's touch, drag and swap. SwapInput reads the pointer every frame during play: a press
// on a piece holds it, dragging it by more than 0.1 units picks one of its four neighbours, and
// the two pieces exchange squares in a 0.2 s slide. A tap on a piece and then a tap on one of
// its four neighbours makes the same exchange. The exchange stands when it makes a match,
// pairs special pieces in a way that acts, or a free move is armed; otherwise the pieces slide
// back and the move is not counted. One SwapInput per level scene, beside the level controller.
#pragma once

#include <functional>
#include <vector>

#include "board/items_types.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class Input;
class Item;
class PlayState;

class SwapInput : public Component {
public:
    SwapInput();
    ~SwapInput() override;

    static thread_local SwapInput* THIS;

    // The armed ExplodeArea / Bomb boost used on a touched piece (the level flow sets it). Empty:
    // the touch drags.
    std::function<void(Item& piece, bool areaExplosion)> boostOnPiece;

    static constexpr float kMinDrag = 0.1f;
    static constexpr float kSpeed = 5.0f;  // the slide takes 1 / kSpeed seconds

    // Exchanges finished, for tests: those that stood and those that were undone.
    int swapsAccepted = 0;
    int swapsUndone = 0;

    // The piece a tap left selected, which a tap on one of its neighbours moves; null for none.
    [[nodiscard]] Item* Selected() const { return selected_.get(); }

    // The direction a finger movement chooses (start minus current): x = 1 means the finger moved
    // left. Zero when the movement is too short or exactly diagonal.
    [[nodiscard]] static Vec2 ChooseDirection(Vec2 delta);

    // A finger put on `piece`: refused while a tutorial restricts touches to other pieces or a
    // drag is blocked; otherwise play starts (OnStartPlay) and the restriction on touches ends.
    [[nodiscard]] static bool Touch(Item& piece);
    // Picks the neighbour for a drag of `delta` (start minus current) and starts the exchange.
    static void SwitchDirection(Item& piece, Vec2 delta);
    static void ResetDrag(Item& piece);
    [[nodiscard]] static bool IsSwitchBonus(const Item& a, const Item& b);
    [[nodiscard]] static bool ContainsBoth(const Item& a, const Item& b, ItemsTypes type1, ItemsTypes type2);
    // Whether an exchange of a (dragged) with b is undone.
    [[nodiscard]] static bool ExchangeUndone(const Item& a, const Item& b, bool matched, bool freeMove);

    // The exchange of a dragged piece with its chosen neighbour; run on the level controller.
    [[nodiscard]] static Routine Switching(Handle<Item> piece);
    // Moves `a` from aFrom to aTo and, when `moveB`, `b` from bFrom to bTo, at the slide's speed,
    // step by fixed step; a piece that is gone meanwhile is left alone.
    [[nodiscard]] static Routine Slide(Handle<Item> a, Vec3 aFrom, Vec3 aTo, Handle<Item> b, Vec3 bFrom, Vec3 bTo,
                                       bool moveB);

protected:
    void update() override;

private:
    // Developer keys of the debug settings (regenerate, win, lose, restart, next board, pause).
    void hotKeys(PlayState& lm, const Input& in);
    void press();
    void release();
    void drag();
    // A tap that did not drag leaves its piece selected; a tap on a neighbour then swaps the two.
    void select(Item* piece);
    [[nodiscard]] static Vec2 neighbourDirection(const Item& from, const Item& to);

    bool backWasDown_ = false;
    Handle<Item> selected_;
    Handle<GameObject> selectionMark_;
    bool draggedSincePress_ = false;
};

}  // namespace orv
