/*
 * Spreads chocolate at turn end through two components that listen only while enabled. Both stop
 * if chocolate was destroyed this turn, act only on the current board, and use actedMove to try
 * once per move number. ThrivingBlock grows from its own square under a cool-down shared by the
 * board; ChocoSpreadBlock acts when its key matches the drawn number and grows from the chocolate
 * it made before.
 */
#include "board/thriving_block.h"

#include <utility>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/square.h"
#include "platform/time.h"

namespace orv {

namespace {
constexpr double kCoolDown = 1.0;

Square* mainSquareOf(const Component& c) {
    Square* layer = c.getComponent<Square>();
    if (!layer) return nullptr;
    Square* main = layer->mainSquare.get();
    return main ? main : layer;
}

bool holdsPlainNeighbour(const Square& s) {
    for (Square* n : s.GetAllNeghborsCross())
        if (const Item* i = n->Item(); i && i->currentType == ItemsTypes::NONE && !i->destroying) return true;
    return false;
}
}  // namespace

bool ThrivingBlock::MayEat(const Item& item) { return item.currentType == ItemsTypes::NONE; }

void ThrivingBlock::onEnable() {
    if (!unsubscribe_) unsubscribe_ = LevelAccess::subscribeTurnEnd([this] { OnTurnEnd(); });
}

// The callback captures this, so it must go when the component is disabled; the exchange empties
// the member first, so a second call does nothing.
void ThrivingBlock::onDisable() {
    if (auto off = std::exchange(unsubscribe_, {})) off();
}

void ThrivingBlock::OnTurnEnd() {
    if (LevelAccess::thrivingBlockDestroyed() || LevelAccess::thrivingBlockMachine()) return;
    Square* square = mainSquareOf(*this);
    if (!square || !square->field || square->field != LevelAccess::currentField()) return;
    int move = LevelAccess::moveID();
    if (actedMove == move) return;
    // Marked before the cool-down test, so a block held back by it does not try again in the same
    // move.
    actedMove = move;
    // Only the board being played grows, so its cool-down holds every block that could.
    FieldBoard& board = *square->field;
    if (Time::timeExact() < board.chocolateCoolDownUntil) return;
    if (board.SpreadChocolateFrom(*square, &ThrivingBlock::MayEat))
        board.chocolateCoolDownUntil = Time::timeExact() + kCoolDown;
}

bool ChocoSpreadBlock::MayEat(const Item& item) {
    return item.currentType != ItemsTypes::INGREDIENT && item.currentType != ItemsTypes::SPIRAL &&
           item.currentType != ItemsTypes::TimeBomb;
}

void ChocoSpreadBlock::onEnable() {
    key = LevelAccess::SubScribeChocoSpread();
    if (!unsubscribe_) unsubscribe_ = LevelAccess::subscribeTurnEnd([this] { OnTurnEnd(); });
}

void ChocoSpreadBlock::onDisable() {
    if (auto off = std::exchange(unsubscribe_, {})) off();
    LevelAccess::UnSubscribeChocoSpread(key);
}

Square* ChocoSpreadBlock::chooseOrigin() {
    Square* own = mainSquareOf(*this);
    std::vector<Handle<Square>>* made = LevelAccess::chocolateOf(key);
    bool anyAlive = false;
    // Walks from the newest chocolate to the oldest and skips squares that are gone.
    if (made)
        for (auto it = made->rbegin(); it != made->rend(); ++it) {
            Square* s = it->get();
            if (!s) continue;
            anyAlive = true;
            if (holdsPlainNeighbour(*s)) {
                origin = s;
                return s;
            }
        }
    // With living chocolate but no plain neighbour, the previous origin is kept: MayEat accepts
    // more than plain pieces, so growth from there may still succeed.
    if (!anyAlive || !origin) origin = own;
    return origin.get();
}

void ChocoSpreadBlock::OnTurnEnd() {
    if (LevelAccess::thrivingBlockDestroyed()) return;
    // The dispenser with key "1" draws for all of them, before the board test below, so it draws
    // even when its own square is on another board.
    if (key == "1") LevelAccess::GenerateRandom();
    if (key != std::to_string(LevelAccess::Res())) return;
    Square* own = mainSquareOf(*this);
    if (!own || !own->field || own->field != LevelAccess::currentField()) return;
    int move = LevelAccess::moveID();
    if (actedMove == move) return;
    actedMove = move;
    Square* from = chooseOrigin();
    if (!from) return;
    if (Square* grown = own->field->SpreadChocolateFrom(*from, &ChocoSpreadBlock::MayEat))
        if (auto* made = LevelAccess::chocolateOf(key)) made->emplace_back(grown);
}

}  // namespace orv
