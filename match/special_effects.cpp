/*
 * Carries out what special pieces do when they go off alone or are swapped together. Destroy picks
 * the effect by the piece's kind, while Check orders a pair by kind and picks the combined effect.
 * Longer effects are coroutines run by the board; they keep pieces as handles and test them again
 * after each wait, because pieces can vanish in between. Clears by colour share IterateItems,
 * which walks a list at a fixed pace and then calls a finishing callback. A piece's destroying
 * flag keeps it out of the lists that colour clears and sweeps gather.
 */
#include "match/special_effects.h"

#include <algorithm>
#include <memory>

#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "board/item_pool.h"
#include "board/square.h"
#include "match/destroying_pipeline.h"
#include "match/falling_down.h"
#include "match/item_destruction.h"
#include "match/marmalade_flight.h"
#include "match/target_checks.h"
#include "platform/random.h"
#include "platform/render.h"
#include "play/play_state.h"

namespace orv {

// Stands in for the controller's settings while no PlayState exists. Each thread has its own copy,
// so a value set on one thread is not seen on another.
thread_local AdditionalSettingsRecord SpecialEffects::rulesWithoutController;

namespace {

void destroyBehaviour(Item& it) {
    if (!it.gameObject().activeInHierarchy()) return;
    ItemDestruction::DestroyBehaviour(it);
}

void smoothDestroy(Item& it) {
    if (!it.gameObject().activeInHierarchy()) return;
    ItemDestruction::SmoothDestroy(it);
}

void stopDestroy(Item& it) { ItemDestruction::StopDestroy(it); }

void checkSquares(const std::vector<Square*>& squares) { TargetChecks::CheckSquares(squares); }
void checkItems(const std::vector<Item*>& items) { TargetChecks::CheckItems(items); }
void findMatches() { FallingDown::FindMatches(); }

bool isStriped(ItemsTypes t) { return t == ItemsTypes::VERTICAL_STRIPED || t == ItemsTypes::HORIZONTAL_STRIPED; }

bool onJelly(const Item* it) { return it && it->square && it->square->GetTopType() == SquareTypes::JellyBlock; }

bool anyJelly(const std::vector<Square*>& squares) {
    return std::any_of(squares.begin(), squares.end(),
                       [](const Square* s) { return s && s->GetTopType() == SquareTypes::JellyBlock; });
}

// The square becomes jelly (a jelly layer under its piece), unless it is jelly already.
void makeJelly(Square& sq) {
    if (sq.IsNone() || sq.GetTopType() == SquareTypes::JellyBlock) return;
    sq.AddLayer(SquareTypes::JellyBlock);
}

// Prefers the board of the piece's own square and falls back to the controller's current field, so
// a piece already off its square still finds a board. The result is null when neither exists.
FieldBoard* boardOf(const Item& it) {
    if (it.square && it.square->field) return it.square->field;
    return PlayState::THIS ? PlayState::THIS->field() : nullptr;
}

PlayState* controller() { return PlayState::THIS; }

// Returns a copy, so a routine that stores it keeps the same rules across its waits even if the
// controller changes.
AdditionalSettingsRecord rules() {
    return PlayState::THIS ? PlayState::THIS->AdditionalSettings : SpecialEffects::rulesWithoutController;
}

// A line effect from one piece to another (the colour bomb's lightning); only drawn.
void lightning(const Item&, const Item&) {}

void stripedShow(const Item& piece, bool horizontal) {
    PlayState* lm = controller();
    if (!lm || !lm->stripesEffect) return;
    // On the piece's board, so that the beam stays inside the board's frame.
    GameObject& fx = lm->stripesEffect(piece.field ? &piece.field->gameObject() : nullptr);
    fx.transform().setPosition(piece.transform().position());
    if (!horizontal) fx.transform().setLocalRotation(90);
    destroy(&fx, 1.0f);
}

template <class T>
T* kind(Item& it) {
    return it.gameObject().getComponent<T>();
}

// Keeps first-seen order and drops nulls. Where a row and a column cross, the shared square is
// therefore listed, and later hit, once.
void pushUnique(std::vector<Square*>& out, Square* s) {
    if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

}  // namespace

// ---- Board lines and blocks ----

std::vector<Item*> SpecialEffects::GetRow(FieldBoard& board, const Square& square) {
    // Both walks begin on the square itself, so its piece is listed twice: from column 2 of 5 the
    // order is 2, 3, 4, 2, 1, 0. With the stop rule on, an undestroyable block ends just the walk
    // that meets it, and pieces beyond it are left out.
    const bool stop = rules().StripedStopByUndestroyable;
    std::vector<Item*> out;
    auto walk = [&](int step) {
        for (int col = square.col; col >= 0 && col < board.maxCols(); col += step) {
            Square* s = board.GetSquare(col, square.row, true);
            if (stop && s->GetTopType() == SquareTypes::UndestrBlock) break;
            if (Item* it = s->Item()) out.push_back(it);
        }
    };
    walk(1);
    walk(-1);
    return out;
}

std::vector<Item*> SpecialEffects::GetColumn(FieldBoard& board, const Square& square) {
    // Same two walks as GetRow, down the column first and then up, with the starting piece again
    // listed twice.
    const bool stop = rules().StripedStopByUndestroyable;
    std::vector<Item*> out;
    auto walk = [&](int step) {
        for (int row = square.row; row >= 0 && row < board.maxRows(); row += step) {
            Square* s = board.GetSquare(square.col, row, true);
            if (stop && s->GetTopType() == SquareTypes::UndestrBlock) break;
            if (Item* it = s->Item()) out.push_back(it);
        }
    };
    walk(1);
    walk(-1);
    return out;
}

std::vector<Square*> SpecialEffects::GetRowSquare(FieldBoard& board, int row) {
    // Covers the full row whatever the stop rule says, unlike GetRow, and leaves out cells that
    // are no square.
    std::vector<Square*> out;
    for (int col = 0; col < board.maxCols(); ++col)
        if (Square* s = board.GetSquare(col, row, true); !s->IsNone()) out.push_back(s);
    return out;
}

std::vector<Square*> SpecialEffects::GetColumnSquare(FieldBoard& board, int col) {
    std::vector<Square*> out;
    for (int row = 0; row < board.maxRows(); ++row)
        if (Square* s = board.GetSquare(col, row, true); !s->IsNone()) out.push_back(s);
    return out;
}

std::vector<Square*> SpecialEffects::GetSquaresAroundSquare(FieldBoard& board, const Square& square) {
    // Runs row by row over the 3 x 3 block without clipping at the edges. Callers use the entries
    // without a null test, so they rely on GetSquare with `true` answering a square there too.
    std::vector<Square*> out;
    for (int row = square.row - 1; row <= square.row + 1; ++row)
        for (int col = square.col - 1; col <= square.col + 1; ++col) out.push_back(board.GetSquare(col, row, true));
    return out;
}

std::vector<Item*> SpecialEffects::GetItemsAround9(FieldBoard& board, const Square& square) {
    std::vector<Item*> out;
    for (Square* s : GetSquaresAroundSquare(board, square))
        if (Item* it = s->Item()) out.push_back(it);
    // The block already contained the centre, so its piece is listed a second time: a full block
    // gives ten entries, not nine. Callers must cope with the repeat.
    if (Item* centre = square.Item()) out.push_back(centre);
    return out;
}

// ---- A piece's own effect ----

void SpecialEffects::Destroy(Item& self, Item* item1, Item* item2) {
    (void)item1;
    PlayState* lm = controller();
    FieldBoard* host = boardOf(self);
    Square* sq = self.square.get();
    // A non-null item2 means the piece goes off as half of a combination. Only the colour bomb and
    // the marmalade look at it; the other kinds act as they would alone.
    switch (self.currentType) {
        case ItemsTypes::NONE:
            if (sq) sq->DestroyBlock();
            destroyBehaviour(self);
            return;
        case ItemsTypes::INGREDIENT:
        case ItemsTypes::SPIRAL: destroyBehaviour(self); return;
        case ItemsTypes::TimeBomb:
            if (sq) sq->DestroyBlock();
            playGameSound(Sound::explosion);
            destroyBehaviour(self);
            return;
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
            // The board runs the blast and the routine gets just a handle, so it can notice when
            // the piece is gone.
            if (host) host->startRoutine(StripedBlast(Handle<Item>(&self)));
            return;
        case ItemsTypes::PACKAGE:
            if (host) host->startRoutine(PackageExplosion(Handle<Item>(&self)));
            return;
        case ItemsTypes::MULTICOLOR: {
            // In a combination the partner's effect does the clearing, so the bomb merely
            // disappears here.
            if (item2) {
                smoothDestroy(self);
                return;
            }
            if (sq && sq->GetTopType() == SquareTypes::WireBlock) sq->DestroyBlock();  // the bomb still goes off
            // During the pre-win animations the first plain piece found is offered to the bomb as
            // a partner, before the colour clear below. The `break` leaves the loop, not the
            // switch.
            if (lm && lm->gameStatus() == GameState::PreWinAnimations)
                if (FieldBoard* board = boardOf(self))
                    for (Square* s : board->GetSquares())
                        if (Item* p = s->Item(); p && p->currentType == ItemsTypes::NONE) {
                            Check(self, &self, p);
                            break;
                        }
            // Without a piece that set it off, any of the level's colours.
            int color = 0;
            // The piece that set the bomb off decides the colour. Otherwise it is drawn, and the
            // max with 1 keeps the range from being empty when the colour limit is 0.
            if (Item* by = self.explodedItem.get()) color = by->color();
            else if (FieldBoard* board = boardOf(self)) color = Random::range(0, std::max(1, board->colorLimit()));
            DestroyColor(self, color);
            return;
        }
        case ItemsTypes::MARMALADE: MarmaladeDestroy(self, item2); return;
    }
}

Routine SpecialEffects::StripedBlast(Handle<Item> self) {
    Item* it = self.get();
    if (!it || !it->square) co_return;
    // A handle of its own, because the piece may leave the square or vanish while the square is
    // still needed below.
    Handle<Square> sq = it->square;
    sq->DestroyBlock();
    // The wire is tested after the hit on the block, so a wire which that hit removed does not
    // hold the blast back. PackageExplosion tests first and stays put.
    if (sq->GetTopType() == SquareTypes::WireBlock) {
        stopDestroy(*it);
        co_return;
    }
    FieldBoard* board = sq->field;
    if (!board) co_return;
    // Read once and kept: the piece is in its own hit list, and the direction must stay the same
    // for the square pass after the hits.
    const ItemsTypes main = it->currentType;
    if (auto* striped = kind<ItemStriped>(*it)) striped->itemMain = it;
    playGameSound(Sound::strippedExplosion);
    stripedShow(*it, main == ItemsTypes::HORIZONTAL_STRIPED);
    const std::vector<Item*> hit =
        main == ItemsTypes::HORIZONTAL_STRIPED ? GetRow(*board, *sq) : GetColumn(*board, *sq);
    // Destroying one piece can take others with it, so the raw pointers become handles before the
    // first hit. `self` is tested in the loop too, since it is passed on as the source.
    std::vector<Handle<Item>> handles(hit.begin(), hit.end());
    for (const Handle<Item>& h : handles)
        if (h && self) h->DestroyItem(true, true, self.get(), false);
    sq->DestroyBlock();
    const std::vector<Square*> line =
        main == ItemsTypes::HORIZONTAL_STRIPED ? GetRowSquare(*board, sq->row) : GetColumnSquare(*board, sq->col);
    // The target check comes before the loop below strips the blocks of the line's empty squares.
    if (anyJelly(line)) checkSquares(line);
    // Squares still holding a piece are passed over; just the empty ones have their block hit
    // here.
    for (Square* s : line)
        if (!s->Item()) s->DestroyBlock();
    co_await wait(0.2);
    if (self) destroyBehaviour(*self);
}

Routine SpecialEffects::PackageExplosion(Handle<Item> self) {
    Item* it = self.get();
    if (!it || !it->square) co_return;
    Handle<Square> sq = it->square;
    // A wired package spends the hit on its wire and survives, with no explosion and no pause in
    // falling.
    if (sq->GetTopType() == SquareTypes::WireBlock) {
        sq->DestroyBlock();
        stopDestroy(*it);
        co_return;
    }
    it->SetDestroying(true);
    // Puts the package on its square again, so the place stays taken while the fuse runs.
    sq->Item(it);
    // Falling waits while the explosion runs.
    PlayState* lm = controller();
    Handle<Component> blocker(it);
    if (lm) lm->_stopFall.push_back(blocker);
    co_await wait(0.35);
    // Comes before the tests for a vanished piece or square. If it followed them, an early exit
    // would leave the blocker in the list and falling would stay stopped. The controller is
    // fetched again because it may have changed during the wait.
    if ((lm = controller())) std::erase(lm->_stopFall, blocker);
    if (!self || !sq || !sq->field) co_return;
    FieldBoard& board = *sq->field;
    std::vector<Handle<Item>> around;
    // Takes pieces that can be combined, plus those whose top item says it can explode; other
    // pieces in the block are not hit directly.
    for (Item* p : GetItemsAround9(board, *sq))
        if (p->IsCombinable() || (p->GetTopItemInterface() && p->GetTopItemInterface()->IsExplodable()))
            around.emplace_back(p);
    for (const Handle<Item>& h : around)
        if (h && self) h->DestroyItem(true, true, self.get(), false);
    const std::vector<Square*> block = GetSquaresAroundSquare(board, *sq);
    for (Square* s : block) s->DestroyBlock();
    sq->DestroyBlock();
    if (anyJelly(block)) checkSquares(block);
    if (!self) co_return;
    // The special the package's own match made (a colour bomb, when it was moved into a line of
    // five) takes the square now, while the package still holds it: from here on pieces from
    // above fall through the emptied block, and one would come in before the package's end.
    if (self->NextType() != ItemsTypes::NONE && sq->Item() == self.get()) {
        if (ItemDestruction::PendingKindMade()) self->ChangeType({}, true, false);
        else self->NextType(ItemsTypes::NONE);
    }
    self->SetDestroying(false);
    // Frees the square only if the package is still on it; a piece that has already moved in
    // stays.
    if (sq->Item() == self.get()) sq->Item(nullptr);
    co_await wait(0.2);
    if (!self) co_return;
    // The package is hidden 0.55 s after the start (0.35 + 0.2), but its object lives 0.5 s longer
    // and is destroyed at about 1.05 s.
    for (SpriteRenderer* r : self->GetSpriteRenderers()) r->visible = false;
    co_await wait(0.5);
    if (self) destroyBehaviour(*self);
}

// ---- Colour clear ----

void SpecialEffects::DestroyColor(Item& bomb, int color) {
    playGameSound(Sound::colorBombExpl);
    FieldBoard* board = boardOf(bomb);
    if (!board) return;
    // The list is fixed before anything is destroyed. The bomb and pieces already being destroyed
    // are left out, so neither is hit again by this clear.
    std::vector<Handle<Item>> pieces;
    for (Item* p : board->GetItemsByColor(color))
        if (p != &bomb && !p->destroying) pieces.emplace_back(p);
    // Both callbacks hold the bomb by handle. If it vanishes midway the remaining pieces are
    // spared, yet the search for matches still runs at the end.
    Handle<Item> b(&bomb);
    board->startRoutine(IterateItems(
        std::move(pieces), b,
        [b](Item& p) {
            if (!b) return;
            lightning(*b, p);
            p.DestroyItem(true, true, b.get(), true);
        },
        [b] {
            findMatches();
            if (b) smoothDestroy(*b);
        }));
}

// The list and callbacks are taken by value, so they live in the coroutine frame after the caller
// has returned. The finishing callback runs even when the list is empty or its pieces have all
// gone, and SetTypeByColor waits for it.
Routine SpecialEffects::IterateItems(std::vector<Handle<Item>> items, Handle<Item> bomb,
                                     std::function<void(Item&)> iterateItem, std::function<void()> onFinished) {
    const bool jellySpread = bomb && kind<ItemMulticolor>(*bomb) && kind<ItemMulticolor>(*bomb)->jellySpread;
    // Waits after each second piece, or after the first when there is just one. Five live pieces
    // pause after the 2nd and 4th and once at the end, 0.6 s in all; a single piece takes 0.4 s.
    const std::size_t pace = std::min<std::size_t>(items.size(), 2);
    std::size_t count = 0;
    for (const Handle<Item>& h : items) {
        // Pieces that vanished or went inactive since the list was made are skipped and do not
        // count towards the pace.
        if (!h || !h->gameObject().activeInHierarchy()) continue;
        ++count;
        // Jelly goes down before the callback, which may destroy the piece and with it the way to
        // its square.
        if (jellySpread && h->square) makeJelly(*h->square);
        iterateItem(*h);
        if (pace && count % pace == 0) co_await wait(0.2);
    }
    co_await wait(0.2);
    onFinished();
}

// ---- Combinations ----

void SpecialEffects::Check(Item& self, Item* item1, Item* item2) {
    // Pairs are sorted by swapping the roles: the colour bomb leads, then marmalade, striped,
    // package and plain. A package swapped with a striped piece thus returns as striped with
    // package. One swap is enough, because the leading kind never hands the pair back.
    Item* a = item1 ? item1 : &self;
    Item* b = item2;
    // Without a partner only the colour bomb reacts: it is marked as destroying and its jelly flag
    // is set, but nothing is cleared.
    if (!b) {
        if (a->currentType == ItemsTypes::MULTICOLOR) CheckMulticolor(*a, nullptr);
        return;
    }
    const ItemsTypes ta = a->currentType, tb = b->currentType;
    switch (ta) {
        case ItemsTypes::NONE:
            if (tb != ItemsTypes::NONE) Check(*b, b, a);
            return;
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
            if (isStriped(tb)) CheckStripes(*a, *b);
            if (tb == ItemsTypes::PACKAGE && a->gameObject().activeInHierarchy())
                if (FieldBoard* host = boardOf(*a)) host->startRoutine(StripePackage(Handle<Item>(a), Handle<Item>(b)));
            if (tb == ItemsTypes::MULTICOLOR || tb == ItemsTypes::MARMALADE) Check(*b, b, a);
            return;
        case ItemsTypes::PACKAGE:
            if (tb == ItemsTypes::MULTICOLOR || isStriped(tb) || tb == ItemsTypes::MARMALADE) {
                Check(*b, b, a);
            } else if (tb == ItemsTypes::PACKAGE) {
                // Two packages do not merge; each starts its own explosion around its own square.
                Destroy(*a, a, b);
                Destroy(*b, b, a);
            }
            return;
        case ItemsTypes::MULTICOLOR: CheckMulticolor(*a, b); return;
        case ItemsTypes::MARMALADE:
            if (tb == ItemsTypes::NONE) return;
            if (tb == ItemsTypes::MULTICOLOR) {
                Check(*b, b, a);
                return;
            }
            // Passing the partner lets MarmaladeDestroy hand its kind to the flight and remove it
            // from the board.
            Destroy(*a, a, b);
            findMatches();
            return;
        case ItemsTypes::TimeBomb:
        case ItemsTypes::SPIRAL:
        case ItemsTypes::INGREDIENT: return;
    }
}

void SpecialEffects::CheckStripes(Item& item1, Item& item2) {
    FieldBoard* board = boardOf(item1);
    Square* sq = item1.square.get();
    if (!board || !sq) return;
    // Both are marked before the cross is swept, because they can lie on squares it passes over.
    item1.SetDestroying(true);
    item2.SetDestroying(true);
    destroyBehaviour(item2);
    playGameSound(Sound::strippedExplosion);
    stripedShow(item1, true);
    stripedShow(item1, false);
    // The cross is centred on item1. On a full 9 x 9 board it has 17 squares, 9 + 9 less the
    // shared one.
    std::vector<Square*> squares;
    for (Square* s : GetRowSquare(*board, sq->row)) pushUnique(squares, s);
    for (Square* s : GetColumnSquare(*board, sq->col)) pushUnique(squares, s);
    if (anyJelly(squares)) checkSquares(squares);
    for (Square* s : squares) {
        if (Item* p = s->Item()) p->DestroyItem(true, true, &item1, false);
        else s->DestroyBlock();
    }
    checkItems({&item1, &item2});
    sq->DestroyBlock();
    // item1 goes last, since it is the source for the hits above and is still needed by the target
    // check.
    destroyBehaviour(item1);
}

Routine SpecialEffects::StripePackage(Handle<Item> striped, Handle<Item> package) {
    if (!striped || !package || !striped->square || !package->square) co_return;
    FieldBoard* board = boardOf(*striped);
    if (!board) co_return;
    Handle<Square> stripedSquare = striped->square, packageSquare = package->square;
    // Both pieces go with the blast, not by their own effects.
    striped->SetDestroying(true);
    package->SetDestroying(true);
    // Each centre gives a full row and column. A package well inside a full 9 x 9 board gives
    // three rows and three columns, 27 + 27 - 9 = 45 squares. The striped piece's square is added
    // as well, which matters when it lies outside the block; repeats are dropped by pushUnique.
    std::vector<Square*> centres;
    for (int row = packageSquare->row - 1; row <= packageSquare->row + 1; ++row)
        for (int col = packageSquare->col - 1; col <= packageSquare->col + 1; ++col)
            if (Square* s = board->GetSquare(col, row)) centres.push_back(s);
    centres.push_back(stripedSquare.get());
    std::vector<Square*> blasted;
    bool horizontal = true;
    for (Square* c : centres) {
        for (Square* s : GetRowSquare(*board, c->row)) pushUnique(blasted, s);
        for (Square* s : GetColumnSquare(*board, c->col)) pushUnique(blasted, s);
        if (c->Item()) stripedShow(*c->Item(), horizontal);
        // The beam direction alternates from centre to centre, and flips on empty centres too,
        // where no beam is drawn.
        horizontal = !horizontal;
    }
    if (anyJelly(blasted)) checkSquares(blasted);
    std::vector<Handle<Item>> pieces;
    for (Square* s : blasted)
        if (Item* p = s->Item()) pieces.emplace_back(p);
    for (const Handle<Item>& p : pieces) {
        // An earlier hit can already have removed this piece or the striped one, which is the
        // source of the blast.
        if (!p || !striped) continue;
        p->destroyNext = true;
        p->DestroyItem(true, true, striped.get(), false);
    }
    co_await wait(0.1);
    for (Square* s : blasted)
        if (!s->Item()) s->DestroyBlock();
    playGameSound(Sound::explosion2);
    if (stripedSquare) stripedSquare->DestroyBlock();
    if (packageSquare) packageSquare->DestroyBlock();
    // Either piece may have gone during the wait, so the handles are tested again before the final
    // check and removal.
    std::vector<Item*> both;
    if (striped) both.push_back(striped.get());
    if (package) both.push_back(package.get());
    checkItems(both);
    for (Item* p : both) destroyBehaviour(*p);
    findMatches();
}

void SpecialEffects::CheckMulticolor(Item& bomb, Item* item2) {
    // Recorded before anything is cleared, because IterateItems and DestroyDoubleMulticolor read
    // it later, when the jelly may be gone. One of the two pieces standing on jelly is enough.
    if (auto* mc = kind<ItemMulticolor>(bomb)) mc->jellySpread = onJelly(&bomb) || onJelly(item2);
    // A partner that cannot be combined ends the attempt before the bomb is marked, so the bomb
    // stays usable. Another colour bomb is let through whatever its flag says.
    if (item2 && !item2->Combinable && item2->currentType != ItemsTypes::MULTICOLOR) return;
    bomb.SetDestroying(true);
    FieldBoard* host = boardOf(bomb);
    if (!item2 || !host) return;
    switch (item2->currentType) {
        case ItemsTypes::NONE:
            DestroyColor(bomb, item2->color());
            item2->DestroyItem(false, true, nullptr, false);
            return;
        case ItemsTypes::MULTICOLOR:
            // The partner leaves with the sweep, not by a colour clear of its own.
            item2->SetDestroying(true);
            smoothDestroy(*item2);
            host->startRoutine(DestroyDoubleMulticolor(Handle<Item>(&bomb), Handle<Item>(item2)));
            return;
        case ItemsTypes::MARMALADE:
        case ItemsTypes::PACKAGE:
        case ItemsTypes::VERTICAL_STRIPED:
        case ItemsTypes::HORIZONTAL_STRIPED:
            host->startRoutine(SetTypeByColor(Handle<Item>(&bomb), Handle<Item>(item2)));
            return;
        default: return;
    }
}

Routine SpecialEffects::DestroyDoubleMulticolor(Handle<Item> bomb, Handle<Item> partner) {
    FieldBoard* board = bomb ? boardOf(*bomb) : nullptr;
    if (!board) co_return;
    // The board can go away during the waits between columns, so the loop tests this handle before
    // each use.
    Handle<FieldBoard> boardHandle(board);
    const AdditionalSettingsRecord rule = rules();
    const bool jellySpread = kind<ItemMulticolor>(*bomb) && kind<ItemMulticolor>(*bomb)->jellySpread;
    for (int col = 0; boardHandle && col < boardHandle->maxCols(); ++col) {
        // Gathered when the column's turn comes, so pieces that fell in during earlier columns are
        // included.
        std::vector<Handle<Item>> pieces;
        for (int row = 0; row < boardHandle->maxRows(); ++row)
            if (Item* p = boardHandle->GetSquare(col, row, true)->Item(); p && !p->destroying) pieces.emplace_back(p);
        std::vector<Item*> lit;
        for (const Handle<Item>& h : pieces) {
            if (!h) continue;
            h->globalExplEffect = true;
            // Must be set before the hit: MarmaladeDestroy then removes the piece on the spot
            // instead of launching a flight.
            if (auto* m = kind<ItemMarmalade>(*h)) m->noMarmaladeLaunch = true;
            if (bomb) lightning(*bomb, *h);
            if (jellySpread && h->square) makeJelly(*h->square);
            // Under this rule pieces are hit without a source and then go through the pipeline as
            // one batch, which the loop waits for. Otherwise each hit names the bomb.
            if (rule.MulticolorSpreadJellyOnlyUnder) h->DestroyItem(false, true, nullptr, false);
            else if (bomb) h->DestroyItem(true, true, bomb.get(), true);  // as by a colour bomb's own clear
            if (h) lit.push_back(h.get());
        }
        if (rule.DoubleMulticolorDestroySolid)
            for (Square* s : GetColumnSquare(*boardHandle, col))
                if (s->GetTopType() == SquareTypes::SolidBlock) s->DestroyBlock();
        checkItems(lit);
        if (rule.MulticolorSpreadJellyOnlyUnder) {
            // The flag is shared by the pipeline's callback and the wait condition, so it stays
            // valid for whichever of them lives longer.
            auto finished = std::make_shared<bool>(false);
            DestroyingPipeline::Instance().DestroyItems(lit, {}, [finished] { *finished = true; });
            // Named first: GCC 12 destroys the temporaries of a co_await expression twice, and this
            // condition holds a shared flag.
            WaitAwaiter batchDone = until([finished] { return *finished; });
            co_await batchDone;
        }
        // Sets the pace of the sweep: nine columns take at least 0.9 s.
        co_await wait(0.1);
    }
    if (bomb) smoothDestroy(*bomb);
    if (partner) smoothDestroy(*partner);
}

Routine SpecialEffects::SetTypeByColor(Handle<Item> bomb, Handle<Item> partner) {
    if (!bomb || !partner) co_return;
    FieldBoard* board = boardOf(*bomb);
    if (!board) co_return;
    // Colour and kind are read now because the partner is destroyed before the walk begins.
    const int color = partner->color();
    const ItemsTypes k = partner->currentType;
    std::vector<Handle<Item>> pieces;
    // Only plain pieces of the partner's colour are converted; specials of that colour keep their
    // kind.
    for (Item* p : board->GetItemsByColor(color))
        if (p != bomb.get() && p != partner.get() && !p->destroying && p->currentType == ItemsTypes::NONE)
            pieces.emplace_back(p);
    // One claim is shared by the converted pieces and released once, when the walk is over.
    auto claim = std::make_shared<MarmaladeClaim>();
    partner->DestroyItem(false, true, nullptr, false);
    auto finished = std::make_shared<bool>(false);
    board->startRoutine(IterateItems(
        std::move(pieces), bomb,
        [k, claim, bomb](Item& p) {
            ItemsTypes t = k;
            // Each piece draws its own stripe direction, whatever the partner's was. The bounds
            // are ItemsTypes values, so reordering that enum changes what can be drawn.
            if (isStriped(k)) t = static_cast<ItemsTypes>(Random::range(4, 6));
            p.NextType(t);
            MarmaladeClaims::claim(&p, claim);
            p.ChangeType({}, false, true);
            if (bomb) lightning(*bomb, p);
        },
        [finished, claim] {
            *finished = true;
            MarmaladeClaims::release(claim);
        }));
    // Named, not a temporary: GCC 12 destroys a capturing lambda made inside a co_await
    // expression twice.
    auto walkDone = until([finished] { return *finished; });
    co_await walkDone;
    if (!bomb) co_return;
    // After a marmalade partner the bomb simply leaves, following a search for matches. For the
    // other kinds a clear of the same colour hits the converted pieces, and its finishing callback
    // removes the bomb.
    if (k == ItemsTypes::MARMALADE) {
        findMatches();
        smoothDestroy(*bomb);
    } else {
        DestroyColor(*bomb, color);
    }
}

// ---- Marmalade ----

void SpecialEffects::MarmaladeDestroy(Item& self, Item* item2) {
    Square* sq = self.square.get();
    // The hit is spent on the wire: the marmalade is not marked, launches nothing and stays on the
    // board.
    if (sq && sq->GetTopType() == SquareTypes::WireBlock) {
        sq->DestroyBlock();
        return;
    }
    self.SetDestroying(true);
    const ItemsTypes t = item2 ? item2->currentType : ItemsTypes::NONE;
    auto* m = kind<ItemMarmalade>(self);
    const bool noLaunch = m && m->noMarmaladeLaunch;
    // destroyStarted lets a marmalade that is hit twice launch once. The partner's kind goes with
    // the flight, or NONE when there is no special partner.
    if (m && !noLaunch && !m->destroyStarted) {
        m->destroyStarted = true;
        MarmaladeFly::CreateMarmalade(self, t);
    }
    if (t != ItemsTypes::NONE && item2) {
        // A marmalade partner is destroyed with no partner of its own, so it launches a plain
        // flight and does not call back to this piece.
        if (t == ItemsTypes::MARMALADE) Destroy(*item2, item2, nullptr);
        else if (item2->Combinable) item2->DestroyItem(false, true, nullptr, false);
        else if (t == ItemsTypes::MULTICOLOR) destroyBehaviour(*item2);
    }
    // Removes the piece here only when it may not launch or has no marmalade component; after a
    // launch this method leaves it in place.
    if (noLaunch || !m) destroyBehaviour(self);
    // The square is read again rather than reusing `sq`, since the calls above may have taken the
    // piece off it.
    if (Square* s = self.square.get()) s->DestroyBlock();
}

}  // namespace orv
