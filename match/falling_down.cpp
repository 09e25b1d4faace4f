#include "match/falling_down.h"

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "match/block_destruction.h"
#include "match/combine_manager.h"
#include "match/destroying_pipeline.h"
#include "match/match_context.h"
#include "match/score_popups.h"
#include "match/target_checks.h"
#include "platform/random.h"
#include "platform/time.h"

namespace orv {

thread_local FallingDown* FallingDown::THIS = nullptr;

FallingDown::FallingDown() { THIS = this; }

FallingDown::~FallingDown() {
    if (THIS == this) THIS = nullptr;
}

FallingDown* FallingDown::Instance() {
    LevelManager* lm = LevelManager::THIS;
    if (!lm) return nullptr;
    if (auto* f = lm->gameObject().getComponent<FallingDown>()) return f;
    return &lm->gameObject().addComponent<FallingDown>();
}

std::function<void()>& FallingDown::CheckWinLoseHook() {
    thread_local std::function<void()> hook = [] {
        if (LevelManager::THIS) LevelManager::THIS->CheckWinLose();
    };
    return hook;
}

void FallingDown::FindMatches() {
    LevelManager* lm = LevelManager::THIS;
    if (!lm) return;
    if (!lm->findMatchesStarted) {
        if (FallingDown* f = Instance()) f->start_();
    } else {
        lm->checkMatchesAgain = true;
    }
}

void FallingDown::start_() {
    LevelManager* lm = LevelManager::THIS;
    if (!lm || !gameObject().activeInHierarchy()) return;
    lm->findMatchesStarted = true;
    ++loopsStarted;
    loop_ = startRoutine(Loop());
}

Routine FallingDown::FindMatchDelay() {
    co_await wait(0.2);
    FindMatches();
}

void FallingDown::update() {
    // Every resting piece of the board being played checks whether it can fall.
    if (match::State() == GameState::RegenLevel) return;
    FieldBoard* field = match::PlayedField();
    if (!field) return;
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
                it->destroying = false;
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
    LevelManager* lm = LevelManager::THIS;
    const long startFrame = Time::frameCount();
    lm->findMatchesStarted = true;
    lm->thrivingBlockDestroyed = false;
    lm->combo = 0;
    lm->destLoopIterations = 0;
    for (;;) {
        lm = LevelManager::THIS;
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

        lm = LevelManager::THIS;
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
        const bool settled =
            !anyPieces && !lm->checkMatchesAgain && !field->DestroyingItemsExist() && field->GetEmptySquares().empty();
        if (settled) break;

        if (lm->destLoopIterations > 1) {
            // Matches made by the falling: each makes its special piece on a random piece of it.
            for (const Combine& c : combines) {
                if (c.items.empty()) continue;
                bool protectedCombine = false;
                for (const auto& h : c.items) protectedCombine = protectedCombine || (h && h->dontDestroyForThisCombine);
                if (protectedCombine) continue;
                if (Item* chosen = c.items[static_cast<std::size_t>(Random::range(0, static_cast<int>(c.items.size())))].get())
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

    // The board is still: the move is over.
    lm = LevelManager::THIS;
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
        LevelManager* m = LevelManager::THIS;
        if (!m) return false;
        std::erase_if(m->animateItems, [](const Handle<Component>& h) { return !h; });
        return !m->animateItems.empty();
    });
    if (!LevelManager::THIS) co_return;
    LevelManager::OnTurnEnd.raise();
    if (auto& check = CheckWinLoseHook()) check();
}

}  // namespace orv
