#include "match/swap_input.h"

#include <algorithm>
#include <cmath>

#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "match/ai.h"
#include "match/board_regeneration.h"
#include "match/combine.h"
#include "match/destroying_pipeline.h"
#include "match/falling_down.h"
#include "match/match_context.h"
#include "match/matches_around.h"
#include "match/target_checks.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/world.h"
#include "play/boost_icon.h"
#include "play/play_state.h"

namespace orv {

thread_local SwapInput* SwapInput::THIS = nullptr;

namespace {

// ExchangeUndone asks more of these kinds: without a match, both pieces must have
// CombinableWithBonus set.
bool acting(ItemsTypes t) {
    return t == ItemsTypes::MULTICOLOR || t == ItemsTypes::MARMALADE || t == ItemsTypes::PACKAGE ||
           t == ItemsTypes::VERTICAL_STRIPED || t == ItemsTypes::HORIZONTAL_STRIPED;
}

// Smaller z is nearer to the viewer, hence the subtraction.
Vec3 squarePosition(const Square& sq, float towardsViewer) {
    Vec3 p = sq.worldPosition();
    return {p.x, p.y, p.z - towardsViewer};
}

// The steps of an exchange. Switching below runs them in order and does every wait itself, so
// the exchange keeps its place among the frame's routines.

BoostType armedBoost(const PlayState& lm) { return lm.ActivatedBoost() ? lm.ActivatedBoost()->type : BoostType::None; }

// Whether a dragged piece has a neighbour to exchange with; a drag that lost its neighbour and
// its direction is let go.
bool readyToExchange(Item& self) {
    if (self.switchDirection == Vec2{} || !self.neighborSquare) {
        if (self.switchDirection == Vec2{} && !self.neighborSquare) SwapInput::ResetDrag(self);
        return false;
    }
    if (!self.square || !self.switchItem) {
        SwapInput::ResetDrag(self);
        return false;
    }
    return true;
}

// Puts `a` on `aTo` and `b` on `bTo` on the board (not on screen).
void place(Item& a, Square& aTo, Item& b, Square& bTo) {
    aTo.Item(&a);
    bTo.Item(&b);
    a.square = &aTo;
    b.square = &bTo;
}

std::vector<Combine> matchesAroundPair(Item& a, Item& b) {
    std::vector<Combine> combines = GetMatchesAround(a);
    for (Combine& m : GetMatchesAround(b)) combines.push_back(std::move(m));
    return combines;
}

// The exchange is undone: both pieces go back to their squares on the board, and the slide back
// is returned to be awaited.
Routine putBack(const Handle<Item>& piece, const Handle<Item>& other, const Handle<Square>& own,
                const Handle<Square>& neighbour, Vec3 otherHome) {
    place(*piece, *own, *other, *neighbour);
    playGameSound(Sound::wrongMatch);
    const Vec3 from = piece->transform().position();
    const Vec3 back = squarePosition(*own, 0.2f);
    const Vec3 otherAt = other->transform().position();
    return SwapInput::Slide(piece, from, back, other, otherAt, otherHome, true);
}

// The move stands: it is counted (a free move is not, and uses its boost up).
void countMove(PlayState& lm, Item& self, Item& other, bool freeMove) {
    if (!freeMove && lm.levelData && lm.levelData->limitType == LIMIT::MOVES) lm.levelData->limit -= 1;
    lm.moveID += 1;
    if (freeMove) lm.ActivatedBoost(nullptr);
    lm.lastDraggedItem = &self;
    lm.lastSwitchedItem = &other;
    if (SwapInput::THIS) ++SwapInput::THIS->swapsAccepted;
}

// With a colour bomb the partner did not slide with the exchange; whichever of the two the
// bomb's effect leaves on the board slides onto its square now, or it would stay drawn on the
// other one for good.
void slideColourBombPairHome(PlayState& lm, const Handle<Item>& piece, const Handle<Item>& other) {
    for (const Handle<Item>& h : {piece, other})
        if (Item* it = h.get(); it && !it->destroying && it->square && it->gameObject().activeInHierarchy()) {
            const Vec3 from = it->transform().position();
            const Vec3 to = squarePosition(*it->square, 0.2f);
            if (Vec3::distance(from, to) > 0.01f)
                lm.host().startRoutine(SwapInput::Slide(h, from, to, {}, {}, {}, false));
        }
}

// A match that makes a special piece hands it to the piece of its colour that moved.
void handOutNewKinds(const PlayState& lm, const std::vector<Combine>& combines) {
    for (const Combine& m : combines) {
        if (m.nextType == ItemsTypes::NONE) continue;
        Item* dragged = lm.lastDraggedItem.get();
        Item* switched = lm.lastSwitchedItem.get();
        if (dragged && dragged->color() == m.color) dragged->NextType(m.nextType);
        else if (switched && switched->color() == m.color) switched->NextType(m.nextType);
    }
}

// Starts the cascade and destroys the matched pieces, each once; the flag is set when the batch
// is done.
std::shared_ptr<bool> destroyMatched(const std::vector<Combine>& combines) {
    std::vector<Item*> pieces;
    for (const Combine& m : combines)
        for (const Handle<Item>& h : m.items)
            if (h && std::find(pieces.begin(), pieces.end(), h.get()) == pieces.end()) pieces.push_back(h.get());
    FallingDown::FindMatches();
    auto finished = std::make_shared<bool>(false);
    DestroyingPipeline::Instance().DestroyItems(pieces, {}, [finished] { *finished = true; });
    return finished;
}

// The targets at the bottom are checked, and during play a piece still holding a kind it was
// given becomes that kind now.
void afterMatchesCleared(const Handle<Item>& piece) {
    if (FieldBoard* field = match::PlayedField()) TargetChecks::CheckBottom(*field);
    if (PlayState::THIS && PlayState::THIS->gameStatus() == GameState::Playing) {
        if (Square* at = piece ? piece->square.get() : nullptr; at && at->field) {
            for (Item* it : at->field->GetItems(false, nullptr, true))
                if (it->nextType != ItemsTypes::NONE) it->ChangeType({}, false, false);
        }
    }
}

}  // namespace

SwapInput::SwapInput() { THIS = this; }

SwapInput::~SwapInput() {
    // A newer instance may have taken THIS over already; only the instance still registered clears
    // it.
    if (THIS == this) THIS = nullptr;
}

// The longer axis wins. A delta of (0.3, -0.1) has length 0.32, above kMinDrag, and 0.3 > 0.1, so
// the result is (1, 0), the left neighbour.
Vec2 SwapInput::ChooseDirection(Vec2 delta) {
    if (delta.magnitude() <= kMinDrag) return {};
    const float ax = std::fabs(delta.x), ay = std::fabs(delta.y);
    if (ax > ay) return {delta.x > 0 ? 1.0f : -1.0f, 0};
    if (ax < ay) return {0, delta.y > 0 ? 1.0f : -1.0f};
    return {};
}

void SwapInput::update() {
    PlayState* lm = PlayState::THIS;
    if (!lm) return;
    Input& in = Input::current();
    const DebugSettingsRecord& debug = lm->DebugSettings;
    if (debug.enableHotkeys) hotKeys(*lm, in);
    const GameState state = lm->gameStatus();
    Time::setTimeScale(state == GameState::Playing ? debug.TimeScaleItems : debug.TimeScaleUI);

    if (state == GameState::PreWinAnimations && in.getMouseButtonDown(0)) lm->skipWin = true;
    if (state != GameState::Playing && state != GameState::Tutorial) {
        select(nullptr);
        return;
    }
    if (selected_ && !selected_->gameObject().activeInHierarchy()) select(nullptr);
    if (state == GameState::Playing && in.isPointerOverUI()) return;
    if (in.getMouseButtonDown(0)) press();
    drag();
    if (in.getMouseButtonUp(0)) release();
}

// Keeps at most one ring: the old one is destroyed before a new piece is marked. The ring is a
// child of the piece and so moves along with it. Null clears the selection.
void SwapInput::select(Item* piece) {
    if (selected_.get() == piece) return;
    if (selectionMark_) destroy(selectionMark_.get());
    selectionMark_.reset();
    selected_ = piece;
    if (!piece) return;
    GameObject& mark = GameObject::create("Selected", &piece->gameObject());
    mark.transform().setLocalPosition({0, 0, 0.05f});
    auto& ring = mark.addComponent<SpriteRenderer>();
    ring.sprite = "fx/ring";
    ring.size = {1.15f, 1.15f};
    ring.sortingOrder = 1;  // behind its piece
    ring.color = {1, 1, 0.75f, 1};
    selectionMark_ = &mark;
}

// Gives a direction only for directly adjacent squares of the same board. Rows count downwards:
// from column 3, row 2 to column 3, row 3 the result is (0, 1). Diagonal or distant pairs give
// zero, which press() takes as no move.
Vec2 SwapInput::neighbourDirection(const Item& from, const Item& to) {
    Square* a = from.square.get();
    Square* b = to.square.get();
    if (!a || !b || a->field != b->field) return {};
    // Read like a finger's start minus current: x = 1 picks the left neighbour, y = 1 the one below.
    if (b->col == a->col - 1 && b->row == a->row) return {1, 0};
    if (b->col == a->col + 1 && b->row == a->row) return {-1, 0};
    if (b->row == a->row + 1 && b->col == a->col) return {0, 1};
    if (b->row == a->row - 1 && b->col == a->col) return {0, -1};
    return {};
}

void SwapInput::hotKeys(PlayState& lm, const Input& in) {
    const DebugSettingsRecord& debug = lm.DebugSettings;
    if (in.getKeyDown(debug.Regen) && BoardRegeneration::THIS) BoardRegeneration::THIS->NoMatches();
    if (in.getKeyDown(debug.Win)) {
        lm.stars = std::max(lm.stars, 1);
        lm.gameStatus(GameState::PreWinAnimations);
    }
    if (in.getKeyDown(debug.Lose) && lm.levelData) lm.levelData->limit = 1;
    if (in.getKeyDown(debug.Restart)) lm.RestartLevel();
    if (in.getKeyDown(debug.SubSwitch)) lm.gameStatus(GameState::ChangeSubLevel);
    if (backWasDown_ && !in.getKey(debug.Back) && lm.gameStatus() == GameState::Playing)
        if (GameObject* canvas = World::current().findActive("CanvasGlobal"))
            if (GameObject* pause = canvas->find("MenuPause")) pause->setActive(true);
    backWasDown_ = in.getKey(debug.Back);
}

void SwapInput::press() {
    PlayState* lm = PlayState::THIS;
    Camera* camera = Camera::main();
    if (!camera) return;
    const Vec3 world = camera->screenToWorldPoint(Input::current().mousePosition());
    Collider2D* hit = Physics2D::current().overlapPoint(world.xy(), {"Item"});
    Item* piece = hit ? hit->gameObject().getComponent<Item>() : nullptr;
    if (!piece) return;
    lm->lastTouchedItem = piece;
    if (!Touch(*piece)) return;

    const BoostType boost = lm->ActivatedBoost() ? lm->ActivatedBoost()->type : BoostType::None;
    const bool usable = piece->currentType != ItemsTypes::MULTICOLOR && piece->currentType != ItemsTypes::INGREDIENT;
    if (boostOnPiece && usable && (boost == BoostType::ExplodeArea || boost == BoostType::Bomb)) {
        boostOnPiece(*piece, boost == BoostType::ExplodeArea);
        return;
    }
    draggedSincePress_ = false;
    // The second tap of a tap-tap: the selected piece moves to the tapped neighbour, by the same
    // rules as a drag that way.
    if (Item* first = selected_.get(); first && first != piece) {
        const Vec2 towards = neighbourDirection(*first, *piece);
        if (towards != Vec2{}) {
            select(nullptr);
            first->switchDirection = {};
            draggedSincePress_ = true;  // this touch has made its move
            SwitchDirection(*first, towards * (kMinDrag * 10));
            return;
        }
    }
    Square* sq = piece->square.get();
    if (sq && sq->GetSubSquare().CanGoOut()) {
        piece->dragThis = true;
        piece->mousePos = world.xy();
        piece->deltaPos = {};
        // A piece that made its move earlier keeps its direction until its finger lifted; a new
        // touch starts with none.
        piece->switchDirection = {};
    }
}

bool SwapInput::Touch(Item& piece) {
    PlayState* lm = PlayState::THIS;
    if (!lm || (lm->tutorialTime && !piece.tutorialUsableItem) || lm->DragBlocked()) return false;
    PlayState::OnStartPlay.raise();
    lm->tutorialTime = false;
    return true;
}

void SwapInput::release() {
    PlayState* lm = PlayState::THIS;
    Item* piece = lm->lastTouchedItem.get();
    if (!piece) return;
    const bool tapped = piece->dragThis && !draggedSincePress_ && piece->switchDirection == Vec2{};
    piece->dragThis = false;
    piece->switchDirection = {};
    // A tap on the selected piece lets it go; a tap on another piece selects that one.
    if (tapped) select(selected_.get() == piece ? nullptr : piece);
}

void SwapInput::drag() {
    PlayState* lm = PlayState::THIS;
    Item* piece = lm->lastTouchedItem.get();
    if (!piece || !piece->dragThis || lm->findMatchesStarted) return;
    if (Item::usedItem && Item::usedItem != piece) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Item::usedItem = piece;
    const Vec2 now = camera->screenToWorldPoint(Input::current().mousePosition()).xy();
    piece->deltaPos = piece->mousePos - now;
    if (piece->switchDirection == Vec2{}) SwitchDirection(*piece, piece->deltaPos);
    if (piece->switchDirection != Vec2{}) {
        draggedSincePress_ = true;
        select(nullptr);
    }
}

void SwapInput::SwitchDirection(Item& piece, Vec2 delta) {
    PlayState* lm = PlayState::THIS;
    piece.deltaPos = delta;
    const Vec2 dir = ChooseDirection(delta);
    // Too short, or exactly diagonal: nothing is chosen yet and the drag goes on.
    if (dir == Vec2{} || !lm) {
        Item::usedItem = nullptr;
        return;
    }
    lm->DragBlocked(true);
    // The hint has done its work once a move begins.
    if (AI::THIS) AI::THIS->StopTip();
    piece.switchItem.reset();
    piece.switchDirection = dir;
    Square* sq = piece.square.get();
    Square* n = nullptr;
    if (sq) {
        if (dir.x > 0) n = sq->GetNeighborLeft();
        if (dir.x < 0) n = sq->GetNeighborRight();
        if (dir.y > 0) n = sq->GetNeighborBottom();
        if (dir.y < 0) n = sq->GetNeighborTop();
    }
    // A tutorial step takes its hand's move only, either way round.
    if (Square* from = lm->tutorialFrom.get(); from && n) {
        Square* to = lm->tutorialTo.get();
        if (!((sq == from && n == to) || (sq == to && n == from))) n = nullptr;
    }
    piece.neighborSquare = n;
    if (n) piece.switchItem = n->Item();
    Item* other = piece.switchItem.get();
    if (other && other->square && other->square->GetSubSquare().CanGoOut())
        lm->host().startRoutine(Switching(Handle<Item>(&piece)));
    else ResetDrag(piece);
}

void SwapInput::ResetDrag(Item& piece) {
    piece.dragThis = false;
    Item::usedItem = nullptr;
    piece.neighborSquare.reset();
    piece.switchItem.reset();
    piece.switchDirection = {};
    if (PlayState::THIS) PlayState::THIS->DragBlocked(false);
}

bool SwapInput::ContainsBoth(const Item& a, const Item& b, ItemsTypes type1, ItemsTypes type2) {
    return (a.currentType == type1 && b.currentType == type2) || (a.currentType == type2 && b.currentType == type1);
}

// A colour bomb needs just one Combinable piece in the pair. Otherwise both must be Combinable
// special pieces, and neither an ingredient.
bool SwapInput::IsSwitchBonus(const Item& a, const Item& b) {
    const bool multicolor = a.currentType == ItemsTypes::MULTICOLOR || b.currentType == ItemsTypes::MULTICOLOR;
    if (multicolor && (a.Combinable || b.Combinable)) return true;
    return a.currentType != ItemsTypes::NONE && b.currentType != ItemsTypes::NONE &&
           a.currentType != ItemsTypes::INGREDIENT && b.currentType != ItemsTypes::INGREDIENT && a.Combinable &&
           b.Combinable;
}

bool SwapInput::ExchangeUndone(const Item& a, const Item& b, bool matched, bool freeMove) {
    const bool multicolor = a.currentType == ItemsTypes::MULTICOLOR || b.currentType == ItemsTypes::MULTICOLOR;
    if (!matched && !IsSwitchBonus(a, b) && !freeMove && !multicolor) return true;
    if (ContainsBoth(a, b, ItemsTypes::MULTICOLOR, ItemsTypes::INGREDIENT)) return true;
    if (ContainsBoth(a, b, ItemsTypes::MULTICOLOR, ItemsTypes::SPIRAL)) return true;
    if (a.currentType == ItemsTypes::TimeBomb && b.currentType == ItemsTypes::TimeBomb && !matched) return true;
    if (!matched && (acting(a.currentType) || acting(b.currentType)) &&
        (!a.CombinableWithBonus || !b.CombinableWithBonus))
        return true;
    return false;
}

Routine SwapInput::Slide(Handle<Item> a, Vec3 aFrom, Vec3 aTo, Handle<Item> b, Vec3 bFrom, Vec3 bTo, bool moveB) {
    const double t0 = Time::timeExact();
    float covered = 0;
    // The move comes before the test, so the last step is drawn with t clamped to 1 and lands
    // exactly on the goal. After 0.1 s covered is 0.5, half the way; from 0.2 s on it is at least
    // 1.
    do {
        co_await nextFixedUpdate();
        covered = static_cast<float>(Time::timeExact() - t0) * kSpeed;
        const float t = mathf::clamp01(covered);
        if (a) a->transform().setPosition(Vec3::lerp(aFrom, aTo, t));
        if (moveB && b) b->transform().setPosition(Vec3::lerp(bFrom, bTo, t));
    } while (covered < 1);
}

Routine SwapInput::Switching(Handle<Item> piece) {
    Item* self = piece.get();
    if (!self || !readyToExchange(*self)) co_return;
    const Handle<Square> own = self->square;
    const Handle<Square> neighbour = self->neighborSquare;
    const Handle<Item> other = self->switchItem;

    playGameSound(Sound::swish);
    place(*self, *neighbour, *other, *own);
    const std::vector<Combine> combines = matchesAroundPair(*self, *other);

    // Slide: the dragged piece to the neighbour's square, the other one back to the dragged piece's.
    // With a colour bomb the partner stays where it is.
    const bool anyMulticolor =
        self->currentType == ItemsTypes::MULTICOLOR || other->currentType == ItemsTypes::MULTICOLOR;
    const Vec3 start = self->transform().position();
    const Vec3 otherFrom = squarePosition(*neighbour, 0.2f);
    {
        // Made before it is awaited: its arguments own handles.
        Routine slide = Slide(piece, start, squarePosition(*neighbour, 0.3f), other, otherFrom, start, !anyMulticolor);
        co_await std::move(slide);
    }
    self = piece.get();
    PlayState* lm = PlayState::THIS;
    if (!self || !other || !lm) co_return;

    const bool freeMove = armedBoost(*lm) == BoostType::FreeMove;
    if (ExchangeUndone(*self, *other, !combines.empty(), freeMove)) {
        Routine slideBack = putBack(piece, other, own, neighbour, otherFrom);
        co_await std::move(slideBack);
        if (piece) ResetDrag(*piece);
        if (THIS) ++THIS->swapsUndone;
        co_return;
    }

    countMove(*lm, *self, *other, freeMove);
    co_await whileTrue([] { return PlayState::THIS && PlayState::THIS->StopFall(); });

    lm = PlayState::THIS;
    self = piece.get();
    if (!lm || !self) co_return;
    // Each kind reacts to the pair (special pieces act on it).
    self->Check(self, other.get());
    if (anyMulticolor) slideColourBombPairHome(*lm, piece, other);
    handOutNewKinds(*lm, combines);

    const bool specialPair = other && self->currentType != ItemsTypes::NONE && other->currentType != ItemsTypes::NONE &&
                             self->CombinableWithBonus && other->CombinableWithBonus;
    if (!specialPair) {
        const std::shared_ptr<bool> finished = destroyMatched(combines);
        // Named first: GCC 12 destroys the temporaries of a co_await expression twice, and this
        // condition holds a shared flag.
        WaitAwaiter batchDone = until([finished] { return *finished; });
        co_await batchDone;
    }

    afterMatchesCleared(piece);

    // A pair of specials whose kinds do nothing with each other (a striped piece and a time bomb)
    // destroys nothing and so starts no settle loop: the counted move would never end and the
    // touch block would stay for good. Such a move settles like any other.
    if (specialPair) {
        bool settling = false;
        for (int frame = 0; frame < 30 && !settling; ++frame) {
            settling = PlayState::THIS && PlayState::THIS->findMatchesStarted;
            if (!settling) co_await nextFrame();
        }
        if (!settling) FallingDown::FindMatches();
    }
}

}  // namespace orv
