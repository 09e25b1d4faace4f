// What special pieces do: each kind's effect when it is destroyed (a striped line, a package's
// 3 x 3 explosion, a colour bomb's colour clear, a marmalade's flights) and the combinations of two
// pieces swapped together. The board's pieces call in through their board's cycle (MatchCycle's
// KindDestroy and Check). Every piece an effect destroys goes through DestroyItem,
// so protection, wires and score apply as for matched pieces. Timed effects run on the level
// controller and reach pieces through handles.
#pragma once

#include <functional>
#include <vector>

#include "board/items_types.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "play/settings_records.h"

namespace orv {

class FieldBoard;
class Item;
class Square;

class SpecialEffects {
public:
    // The rule switches when no level controller is present (tests of single boards).
    static thread_local AdditionalSettingsRecord rulesWithoutController;

    // A piece's own effect when it goes off (`item1` is the piece; `item2` is its partner in a
    // combination, or none).
    static void Destroy(Item& self, Item* item1, Item* item2);
    // The combination of `item1` (the dragged piece) with `item2`.
    static void Check(Item& self, Item* item1, Item* item2);

    // Colour clear of colour `color` by a colour bomb.
    static void DestroyColor(Item& bomb, int color);

    // ---- The board lines and blocks the effects hit (the level's board) ----
    // Pieces of a striped blast through `square`: start, rightwards (downwards), start, leftwards
    // (upwards); a walk stops before an undestroyable block when the rule switch says so.
    [[nodiscard]] static std::vector<Item*> GetRow(FieldBoard& board, const Square& square);
    [[nodiscard]] static std::vector<Item*> GetColumn(FieldBoard& board, const Square& square);
    // The squares of a row or column that are part of the board.
    [[nodiscard]] static std::vector<Square*> GetRowSquare(FieldBoard& board, int row);
    [[nodiscard]] static std::vector<Square*> GetColumnSquare(FieldBoard& board, int col);
    // The nine squares about `square`, clamped into the board at its edges.
    [[nodiscard]] static std::vector<Square*> GetSquaresAroundSquare(FieldBoard& board, const Square& square);
    // The pieces on those nine squares, then the centre's own piece.
    [[nodiscard]] static std::vector<Item*> GetItemsAround9(FieldBoard& board, const Square& square);

private:
    static Routine StripedBlast(Handle<Item> self);
    static Routine PackageExplosion(Handle<Item> self);
    static Routine IterateItems(std::vector<Handle<Item>> items, Handle<Item> bomb,
                                std::function<void(Item&)> iterateItem, std::function<void()> onFinished);
    static Routine StripePackage(Handle<Item> striped, Handle<Item> package);
    static Routine DestroyDoubleMulticolor(Handle<Item> bomb, Handle<Item> partner);
    static Routine SetTypeByColor(Handle<Item> bomb, Handle<Item> partner);
    static void CheckStripes(Item& item1, Item& item2);
    static void CheckMulticolor(Item& bomb, Item* item2);
    static void MarmaladeDestroy(Item& self, Item* item2);
};

}  // namespace orv
