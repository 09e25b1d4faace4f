#include "match/falling_down.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "board/field_board.h"
#include "board/item.h"
#include "board/item_pool.h"
#include "board/level_data.h"
#include "board/square.h"
#include "match/ai.h"
#include "match/block_destruction.h"
#include "match/combine_manager.h"
#include "match/destroying_pipeline.h"
#include "match/item_destruction.h"
#include "match/item_falling.h"
#include "match/match_context.h"
#include "match/score_popups.h"
#include "match/target_checks.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "play/play_state.h"

namespace orv {

thread_local FallingDown* FallingDown::THIS = nullptr;
thread_local std::vector<std::string> FallingDown::stuckMoves;

FallingDown::FallingDown() { THIS = this; }

FallingDown::~FallingDown() {
    if (THIS == this) THIS = nullptr;
}

FallingDown* FallingDown::Instance() {
    PlayState* lm = PlayState::THIS;
    if (!lm) return nullptr;
    if (auto* f = lm->host().gameObject().getComponent<FallingDown>()) return f;
    return &lm->host().gameObject().addComponent<FallingDown>();
}

void FallingDown::FindMatches() {
    PlayState* lm = PlayState::THIS;
    if (!lm) return;
    if (!lm->findMatchesStarted) {
        if (FallingDown* f = Instance()) f->start_();
    } else {
        lm->checkMatchesAgain = true;
    }
}

void FallingDown::start_() {  // NOLINT(bugprone-virtual-near-miss): not Component::start
    PlayState* lm = PlayState::THIS;
    if (!lm || !gameObject().activeInHierarchy()) return;
    lm->findMatchesStarted = true;
    ++loopsStarted;
    loop_ = startRoutine(Loop());
    watch_ = startRoutine(WatchProgress(Time::frameCount()));
}

Routine FallingDown::FindMatchDelay() {
    co_await wait(0.2);
    FindMatches();
}

namespace {

// A resting piece moves only into a square that takes pieces and holds none, or when it has been
// given a square to fall to. A board with neither gives its resting pieces nothing to do, so the
// per-square checks are left out for it: they would all find nothing.
bool anyPieceCanFall(const FieldBoard& field) {
    for (const Square* sq : field.squaresArray) {
        if (!sq) continue;
        if (ItemFalling::IsOpen(sq)) return true;
        const Item* it = sq->Item();
        if (it && it->needFall && !it->falling && it->square.get() == sq) return true;
    }
    return false;
}

}  // namespace

void FallingDown::update() {
    // Every resting piece of the board being played checks whether it can fall.
    if (match::State() == GameState::RegenLevel) return;
    FieldBoard* field = match::PlayedField();
    if (!field || !anyPieceCanFall(*field)) return;
    for (Square* sq : field->squaresArray) {
        Item* it = sq ? sq->Item() : nullptr;
        if (it && !it->falling && it->square.get() == sq) it->CheckSquareBelow();
    }
}

Routine FallingDown::WaitWhileDestroying(FieldBoard* fieldPtr) {
    Handle<FieldBoard> field = fieldPtr;
    std::vector<Handle<Item>> items;
    if (field)
        for (Item* it : field->GetItems()) items.emplace_back(it);
    const double startedAt = Time::timeExact();
    for (;;) {
        co_await nextFrame();
        const bool late = Time::timeExact() - startedAt >= 1.0;
        bool busy = false;
        for (const auto& h : items) {
            Item* it = h.get();
            if (!it || !it->gameObject().activeInHierarchy() || !it->destroying) continue;
            if (late) {
                // A destruction that has not finished after a second is started again.
                it->SetDestroying(false);
                it->DestroyItem(false, true, nullptr, false);
            }
            busy = busy || it->destroying;
        }
        if (!busy) co_return;
    }
}

Routine FallingDown::WaitWhileFall(FieldBoard* fieldPtr) {
    Handle<FieldBoard> field = fieldPtr;
    std::vector<Handle<Item>> items;
    if (field)
        for (Item* it : field->GetItems()) items.emplace_back(it);
    for (;;) {
        co_await nextFrame();
        bool falling = false;
        for (const auto& h : items)
            if (Item* it = h.get(); it && it->gameObject().activeInHierarchy() && it->falling) falling = true;
        if (!falling) co_return;
    }
}

Routine FallingDown::WaitWhileCollect() {
    std::vector<Handle<AnimateItems>> flights;
    for (AnimateItems* a : AnimateItems::All())
        if (a->target) flights.emplace_back(a);
    for (;;) {
        co_await nextFrame();
        bool any = false;
        for (const auto& f : flights) any = any || static_cast<bool>(f);
        if (!any) co_return;
    }
}

Routine FallingDown::Loop() {
    PlayState* lm = PlayState::THIS;
    const long startFrame = Time::frameCount();
    lm->findMatchesStarted = true;
    lm->thrivingBlockDestroyed = false;
    lm->combo = 0;
    // No hint shows while the move runs.
    if (AI::THIS) AI::THIS->allowShowTip = false;
    lm->destLoopIterations = 0;
    for (;;) {
        lm = PlayState::THIS;
        if (!lm) co_return;
        lm->checkMatchesAgain = false;
        ++lm->destLoopIterations;
        FieldBoard* field = lm->field();
        if (!field) break;

        std::vector<Item*> marked;
        for (Item* it : field->GetItems(false, nullptr, true))
            if (it->destroyNext) marked.push_back(it);
        if (!marked.empty()) {
            // A named awaiter: GCC 12 destroys a capturing temporary inside co_await twice.
            WaitAwaiter batchDone = WaitWhileDestroyPipeline(marked);
            co_await batchDone;
        }
        co_await WaitWhileDestroying(field);
        co_await whileTrue([] { return match::StopFall(); });
        co_await WaitWhileFall(field);
        co_await WaitWhileCollect();

        lm = PlayState::THIS;
        if (!lm) co_return;
        if (lm->field() != field) {
            // The board was left while it settled: let the next board's moves run their own loop.
            lm->findMatchesStarted = false;
            lm->checkMatchesAgain = false;
            co_return;
        }
        const std::vector<Combine>& combines = CombineManager::Current().GetCombines(*field, ItemsTypes::NONE);
        bool anyPieces = false;
        for (const Combine& c : combines) anyPieces = anyPieces || !c.items.empty();
        // A landed piece that will still destroy something when it looks around belongs to this
        // move: ended before it, its match would go off under the next swap.
        const bool settled = !anyPieces && !lm->checkMatchesAgain && !field->DestroyingItemsExist() &&
                             field->GetEmptySquares().empty() && !ItemFalling::LandingStillActs(*field);
        if (settled) break;

        if (lm->destLoopIterations > 1) {
            // Matches made by the falling: each makes its special piece on a random piece of it.
            for (const Combine& c : combines) {
                if (c.items.empty()) continue;
                bool protectedCombine = false;
                for (const auto& h : c.items)
                    protectedCombine = protectedCombine || (h && h->dontDestroyForThisCombine);
                if (protectedCombine) continue;
                // A link of the move's chain, as much as one a landing piece makes: whichever
                // finds it first, it counts towards the combo word.
                ++lm->combo;
                if (Item* chosen =
                        c.items[static_cast<std::size_t>(Random::range(0, static_cast<int>(c.items.size())))].get())
                    chosen->NextType(c.nextType);
                for (const auto& h : c.items)
                    if (Item* it = h.get()) it->destroyNext = true;
            }
            // A special piece is spared only by the match that made it, and that match is gone by
            // now: from the next pass on it matches like any other piece, or a line it forms with
            // newly fallen pieces would keep the board unsettled for good.
            for (Item* it : field->GetItems()) it->dontDestroyForThisCombine = false;
        }
        if (AnimateItems::All().empty())
            if (LevelData* level = LevelAccess::levelData())
                for (TargetCounter& counter : level->TargetCounters) (void)counter.GetCount(false);
        BlockDestruction::CheckBigBlocksCleared(*field);
    }

    co_await EndMove(startFrame);
}

Routine FallingDown::EndMove(long startFrame) {
    PlayState* lm = PlayState::THIS;
    if (!lm) co_return;
    // What spared a piece during this move ends with it.
    if (FieldBoard* board = lm->field())
        for (Item* it : board->GetItems()) {
            it->dontDestroyForThisCombine = false;
            it->dontDestroyOnThisMove = false;
        }
    ScorePopups::ShowComboWord();
    lm->DragBlocked(false);
    lm->findMatchesStarted = false;
    lm->checkMatchesAgain = false;
    lastLoopFrames = Time::frameCount() - startFrame;
    if (lm->gameStatus() != GameState::Playing) co_return;
    if (lm->hooks.startPossibleMoveSearch) lm->hooks.startPossibleMoveSearch();
    if (lm->gameStatus() != GameState::Playing) co_return;
    co_await whileTrue([] {
        PlayState* m = PlayState::THIS;
        if (!m) return false;
        std::erase_if(m->animateItems, [](const Handle<Component>& h) { return !h; });
        return !m->animateItems.empty();
    });
    if (!PlayState::THIS) co_return;
    PlayState::OnTurnEnd.raise();
    if (checkWinLose) checkWinLose();
    else if (PlayState::THIS) PlayState::THIS->CheckWinLose();
}

namespace {

// Calls `visit` for each piece of the board, the ones no square holds included: the pieces under
// the board's parent of pieces, then those its squares hold elsewhere, each once. Read every frame
// of a move, so it builds no list.
template <class Visit>
void forEachPiece(const FieldBoard& field, Visit visit) {
    GameObject* parent = field.itemsParent.get();
    if (parent)
        for (const auto& child : parent->children())
            if (child && child->activeInHierarchy())
                if (Item* it = child->getComponent<Item>()) visit(it);
    // A square's piece was visited already when it is the piece of an active object under that
    // parent; what is left is rare, so a plain search finds a piece two squares name.
    thread_local std::vector<Item*> elsewhere;
    elsewhere.clear();
    for (Square* sq : field.squaresArray) {
        Item* it = sq ? sq->Item() : nullptr;
        if (!it) continue;
        const GameObject& o = it->gameObject();
        if (parent && o.parent() == parent && o.activeInHierarchy() && o.getComponent<Item>() == it) continue;
        if (std::find(elsewhere.begin(), elsewhere.end(), it) != elsewhere.end()) continue;
        elsewhere.push_back(it);
        visit(it);
    }
}

std::vector<Item*> piecesOf(const FieldBoard& field) {
    std::vector<Item*> out;
    forEachPiece(field, [&out](Item* it) { out.push_back(it); });
    return out;
}

// What changes while a move makes progress: where the pieces are drawn, how many there are and
// which are being destroyed, the score, and the flights.
std::size_t progressMark(const FieldBoard& field) {
    std::size_t h = 1469598103934665603ull;
    auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixFloat = [&mix](float f) { mix(static_cast<std::size_t>(mathf::roundHalfAway(f * 1000.0f))); };
    forEachPiece(field, [&](Item* it) {
        const Vec3 p = it->transform().position();
        mix(reinterpret_cast<std::uintptr_t>(it));
        mixFloat(p.x);
        mixFloat(p.y);
        mix(it->destroying ? 1 : 0);
        mix(reinterpret_cast<std::uintptr_t>(it->square.get()));
    });
    mix(static_cast<std::size_t>(PlayState::Score));
    for (AnimateItems* a : AnimateItems::All()) {
        const Vec3 p = a->transform().position();
        mixFloat(p.x);
        mixFloat(p.y);
    }
    return h;
}

bool restsOnItsSquare(const Item& it) {
    const Square* sq = it.square.get();
    if (!sq || sq->Item() != &it || it.falling || it.needFall || it.destroying) return false;
    const Vec3 p = it.transform().position(), q = sq->worldPosition();
    return std::fabs(p.x - q.x) < 0.01f && std::fabs(p.y - q.y) < 0.01f;
}

}  // namespace

Routine FallingDown::WatchProgress(long startFrame) {
    std::size_t mark = 0;
    double still = 0;
    for (int frame = 0;; ++frame) {
        co_await nextFrame();
        PlayState* lm = PlayState::THIS;
        if (!lm || !lm->findMatchesStarted || !loop_.running()) co_return;
        FieldBoard* field = lm->field();
        if (!field) co_return;
        if (frame % kProgressLookFrames != 0) {
            still += Time::deltaTime();
            continue;
        }
        const std::size_t now = progressMark(*field);
        if (now != mark) {
            mark = now;
            still = 0;
            continue;
        }
        still += Time::deltaTime();
        if (still < kNoProgressSeconds) continue;
        stopRoutine(loop_);
        releaseStuckMove();
        loop_ = startRoutine(EndMove(startFrame));
        co_return;
    }
}

void FallingDown::releaseStuckMove() {
    PlayState* lm = PlayState::THIS;
    FieldBoard* field = lm ? lm->field() : nullptr;
    if (!field) return;
    std::string stuck;
    const std::vector<Item*> pieces = piecesOf(*field);
    for (Item* it : pieces) {
        if (restsOnItsSquare(*it)) continue;
        const Square* sq = it->square.get();
        const Vec3 p = it->transform().position();
        stuck += fmt::format("{}{} {} at ({:.2f}, {:.2f}) {}{}{}{}", stuck.empty() ? "" : "; ", it->name(),
                             itemsTypeName(it->currentType), p.x, p.y,
                             sq ? fmt::format("square {},{}", sq->col, sq->row) : std::string("no square"),
                             sq && sq->Item() != it ? " (not held by it)" : "", it->falling ? " falling" : "",
                             it->destroying ? " destroying"
                             : it->needFall ? " given a square"
                                            : "");
    }
    if (lm->StopFall()) stuck += stuck.empty() ? "falling paused" : "; falling paused";
    stuckMoves.push_back(fmt::format("a move made no progress for {:.0f} s and was ended: {}", kNoProgressSeconds,
                                     stuck.empty() ? std::string("no piece was out of place") : stuck));
    Log::error(stuckMoves.back());
    // Every piece goes back on its own square; one that no square holds any more leaves the board
    // (its square is refilled as any empty one).
    for (Item* it : pieces) {
        if (restsOnItsSquare(*it)) continue;
        it->stopAllRoutines();
        it->falling = false;
        it->needFall = false;
        it->fallingID = 0;
        if (it->destroying) ItemDestruction::StopDestroy(*it);
        Square* sq = it->square.get();
        if (sq && !sq->Item()) sq->Item(it);
        if (!sq || sq->Item() != it) {
            ItemPool::Instance().Release(*it);
            continue;
        }
        const Vec3 q = sq->worldPosition();
        it->transform().setPosition({q.x, q.y, q.z - 0.2f});
    }
    // A square that names a piece standing elsewhere is empty.
    for (Square* sq : field->squaresArray)
        if (Item* it = sq ? sq->Item() : nullptr; it && it->square.get() != sq) sq->Item(nullptr);
}

}  // namespace orv
