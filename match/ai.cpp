#include "match/ai.h"

#include <cmath>

#include "board/board_cells.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "match/board_regeneration.h"
#include "match/move_grid_reader.h"
#include "match/ordered_move_search.h"
#include "match/possible_moves.h"
#include "match/swap_input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

thread_local AI* AI::THIS = nullptr;

namespace {

// The hint's two swells: how much the piece grows, and the seconds of each half of a swell.
constexpr float hintSwell = 1.22f;
constexpr float hintBeat = 0.18f;

bool playingOrTutorial(const PlayState* lm) {
    return lm && (lm->gameStatus() == GameState::Playing || lm->gameStatus() == GameState::Tutorial);
}

// The hint variation: each colour is skipped when a draw from {0, 1} gives 1.
class RandomSkip : public ColourSkip {
public:
    bool skip() override { return Random::range(0, 2) == 1; }
};

bool anyFalling(const FieldBoard& board) {
    for (Item* it : board.GetItems(false, nullptr, true))
        if (it->falling) return true;
    return false;
}

}  // namespace

AI::AI() { THIS = this; }

AI::~AI() {
    if (THIS == this) THIS = nullptr;
}

void AI::awake() {
    try {
        _debugSettings = DebugSettingsRecord::load(Resources::current());
    } catch (const ContentError& e) {
        Log::error(e.what());
    }
}

void AI::startSearch() { startRoutine(CheckPossibleCombines()); }

Item* AI::pieceAt(FieldBoard& board, GridCell cell) {
    if (!cell.valid()) return nullptr;
    Square* sq = board.GetSquare(cell.col, cell.row);
    return sq ? sq->Item() : nullptr;
}

Routine AI::CheckPossibleCombines() {
    co_await wait(1.0);
    allowShowTip = true;
    gotTip = false;
    co_await until([] { return PlayState::THIS != nullptr; });
    co_await until([] { return PlayState::THIS == nullptr || playingOrTutorial(PlayState::THIS); });
    PlayState* lm = PlayState::THIS;
    if (!lm || lm->DragBlocked()) co_return;

    currentPreCombine.clear();
    FieldBoard* board = lm->field();
    if (board) {
        maxRow = board->maxRows();
        maxCol = board->maxCols();
        const bool tutorial = lm->gameStatus() == GameState::Tutorial;
        const BoardCells& cells = board->cells();
        RandomSkip skip;
        PossibleMove move = PossibleMoves::find(cells, tutorial, board->colorLimit(), changeTipAI ? &skip : nullptr);
        // Skipping colours only varies the hint: a board is not out of moves because the colour
        // that has one was skipped.
        if (!move && changeTipAI) move = PossibleMoves::find(cells, tutorial, board->colorLimit());
        vDirection = Vec3{};
        if (move) {
            noMoveSince = -1;
            lastMove = move;
            if (move.kind == MoveKind::Cross) currentCombineType = CombineType::VShape;
            std::vector<Item*> pieces;
            for (int i = 0; i < move.pieceCount; ++i)
                pieces.push_back(pieceAt(*board, move.pieces[static_cast<std::size_t>(i)]));
            tipItem = pieceAt(*board, move.tip);
            vDirection = Vec3(static_cast<float>(move.dirX), static_cast<float>(move.dirY), 0);
            for (Item* p : pieces) currentPreCombine.emplace_back(p);
            showTip(pieces);
            co_return;
        }
        // No colour has a move: a colour bomb next to any piece can still be swapped.
        if (!gotTip) {
            MoveGridReader::read(cells, tutorial, grid_);
            const PossibleMove bomb = OrderedMoveSearch::multicolorFallback(grid_);
            if (bomb) {
                noMoveSince = -1;
                lastMove = bomb;
                std::vector<Item*> pieces{pieceAt(*board, bomb.pieces[0]), pieceAt(*board, bomb.pieces[1])};
                // Like any hint it names the piece to move: the bomb, towards the neighbour.
                tipItem = pieceAt(*board, bomb.tip);
                vDirection = Vec3(static_cast<float>(bomb.dirX), static_cast<float>(bomb.dirY), 0);
                for (Item* p : pieces) currentPreCombine.emplace_back(p);
                showTip(pieces);
            }
        }
        if (!lm->DragBlocked() && !anyFalling(*board) && !gotTip && BoardRegeneration::THIS) {
            // The automatic play gives a board a while before it is regenerated, as a player
            // looking for a move would; without it a board out of moves stopped the play for good.
            const bool due =
                !_debugSettings.AI || (noMoveSince >= 0 && Time::time() - noMoveSince >= kAutoPlayNoMoveSeconds);
            if (noMoveSince < 0) noMoveSince = Time::time();
            if (due) {
                noMoveSince = -1;
                BoardRegeneration::THIS->NoMatches();
            }
        }
    }
    co_await endOfFrame();
    if (PlayState::THIS && PlayState::THIS->DragBlocked()) co_await wait(2.0);
    startSearch();
}

void AI::showTip(const std::vector<Item*>& pieces) {
    std::vector<Handle<Item>> handles(pieces.begin(), pieces.end());
    startRoutine(showTipCor(std::move(handles)));
}

Routine AI::showTipCor(std::vector<Handle<Item>> pieces) {
    gotTip = true;
    changeTipAI = false;
    corCount += 1;
    if (corCount >= 2) {
        corCount -= 1;
        co_return;
    }
    PlayState* lm = PlayState::THIS;
    if (lm && lm->DragBlocked() && !allowShowTip) {
        corCount -= 1;
        co_return;
    }
    tipID = lm ? lm->moveID : 0;
    const int run = hintRun_;
    co_await wait(1.0);

    // A move begun meanwhile: the board the hint was found on is gone; look again (a search
    // waits while the move runs).
    if (run != hintRun_) {
        corCount -= 1;
        startSearch();
        co_return;
    }
    lm = PlayState::THIS;
    if (lm && lm->DragBlocked() && !allowShowTip && lm->moveID != tipID) {
        corCount -= 1;
        co_return;
    }
    for (const Handle<Item>& p : pieces)
        if (!p) {
            corCount -= 1;
            co_return;
        }
    clearTip();
    // While a tutorial step holds, its hand is the hint.
    if (!(lm && lm->tutorialFrom)) {
        for (const Handle<Item>& p : pieces) playTip(*p);
        ++tipsShown;
    }
    lastTip = pieces;
    co_await nextFrame();

    corCount -= 1;
    startSearch();
    lm = PlayState::THIS;
    Item* tip = tipItem.get();
    if (lm && lm->gameStatus() == GameState::Playing && _debugSettings.AI && !pieces.empty() && tip &&
        !tip->destroying && tip->gameObject().activeInHierarchy() && !lm->findMatchesStarted && !lm->DragBlocked())
        SwapInput::SwitchDirection(*tip, Vec2(-vDirection.x, -vDirection.y));
    co_await wait(1.0);
    changeTipAI = allowShowTip;
}

void AI::playTip(Item& piece) {
    // The hint: the piece swells twice while a bright glow behind it flares and fades, so that a
    // player looking anywhere on the board sees which pieces make the move.
    Transform& t = piece.transform();
    Tweens& tweens = Tweens::current();
    hinted_.push_back({Handle<Item>(&piece), t.localScale(), {}});
    swell(hinted_.size() - 1, 0, hintRun_);
    // The glow belongs to the board, not to the piece, so that a piece going back to the pool
    // takes nothing of the hint with it.
    FieldBoard* board = piece.square ? piece.square->field : nullptr;
    GameObject& hint = GameObject::create("Hint", board ? &board->gameObject() : nullptr);
    const Vec3 at = t.position();
    hint.transform().setPosition({at.x, at.y, at.z + 0.05f});
    auto& glow = hint.addComponent<SpriteRenderer>();
    glow.sprite = "fx/glow";
    glow.sortingOrder = 1;  // under the pieces, over the squares
    glow.size = {2.2f, 2.2f};
    glow.color = {1, 0.95f, 0.55f, 0};
    // A bright ring over the piece as well: the glow alone is lost on a light square.
    GameObject& ringObject = GameObject::create("Ring", &hint);
    auto& ring = ringObject.addComponent<SpriteRenderer>();
    ring.sprite = "fx/ring";
    ring.sortingOrder = 4;
    ring.size = {1.1f, 1.1f};
    ring.color = {1, 0.95f, 0.6f, 0};
    glows_.emplace_back(&hint);
    Handle<SpriteRenderer> glowLook(&glow), ringLook(&ring);
    tweens.value(glow, 0, 1, hintBeat * 4, [glowLook, ringLook](float v) {
        const float a = std::sin(v * 3.14159265f);
        if (glowLook) glowLook->color.a = a;
        if (ringLook) ringLook->color.a = a;
    });
    destroy(&hint, hintBeat * 4 + 0.05f);
}

// Beats 0 and 2 swell the piece, 1 and 3 bring it back to its size at rest.
void AI::swell(std::size_t hinted, int beat, int run) {
    if (run != hintRun_ || hinted >= hinted_.size() || beat > 3) return;
    HintedPiece& h = hinted_[hinted];
    Item* piece = h.piece.get();
    if (!piece) return;
    const Vec3 to = beat % 2 == 0 ? h.rest * hintSwell : h.rest;
    TweenRef ref = Tweens::current().scale(*this, piece->transform(), to, hintBeat);
    if (beat == 0) ref.setEase(Ease::OutQuad);
    ref.onComplete([this, hinted, beat, run] { swell(hinted, beat + 1, run); });
    h.beat = ref;
}

void AI::clearTip() {
    for (HintedPiece& h : hinted_) {
        h.beat.kill();
        if (Item* piece = h.piece.get()) piece->transform().setLocalScale(h.rest);
    }
    hinted_.clear();
    for (const Handle<GameObject>& glow : glows_)
        if (glow) destroy(glow.get());
    glows_.clear();
}

void AI::StopTip() {
    ++hintRun_;
    clearTip();
}

std::vector<Item*> AI::GetMarmaladeCombines() {
    PlayState* lm = PlayState::THIS;
    FieldBoard* board = lm ? lm->field() : nullptr;
    if (!board) return {};
    currentPreCombine.clear();
    const MoveGrid grid = MoveGridReader::read(*board, lm->gameStatus() == GameState::Tutorial);
    const PossibleMove block = OrderedMoveSearch::marmaladeBlock(grid);
    if (!block) return {};
    std::vector<Item*> pieces;
    for (int i = 0; i < block.pieceCount; ++i)
        pieces.push_back(pieceAt(*board, block.pieces[static_cast<std::size_t>(i)]));
    tipItem = pieces.front();
    vDirection = Vec3(1, 1, 0);
    showTip(pieces);
    return pieces;
}

}  // namespace orv
