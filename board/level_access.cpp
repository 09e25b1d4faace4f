/*
 * Answers the board's questions about the level and passes its notices on. Calls go to the
 * installed stand first, then to the controller, and fall back to a default when there is neither.
 * Stands form a stack through their previous pointers, with the newest one answering. Turn-end
 * handlers are kept by the stand or event they were subscribed to, and the returned function
 * removes them from there.
 */
#include "board/level_access.h"

#include <algorithm>

#include "board/field_board.h"
#include "board/level_data.h"
#include "board/square.h"
#include "platform/random.h"
#include "play/play_state.h"

namespace orv {

namespace {
thread_local LevelAccess::Stand* tStand = nullptr;

PlayState* controller() { return PlayState::THIS; }

bool stateIs(GameState s) {
    PlayState* lm = controller();
    return lm && lm->gameStatus() == s;
}
}  // namespace

// Remembers the stand below, so nested stands must end in reverse order: with A and then B
// installed, ending B brings A back.
LevelAccess::Stand::Stand() : previous_(tStand) { tStand = this; }
LevelAccess::Stand::~Stand() { tStand = previous_; }

LevelAccess::Stand* LevelAccess::stand() { return tStand; }

bool LevelAccess::preparing() {
    if (tStand) return tStand->preparing;
    // With no controller the answer is true, unlike the other state queries, so a board built
    // alone counts as being prepared.
    return controller() ? stateIs(GameState::PrepareGame) : true;
}

bool LevelAccess::playingOrTutorial() {
    if (tStand) return tStand->playing;
    return stateIs(GameState::Playing) || stateIs(GameState::Tutorial);
}

bool LevelAccess::regenerating() {
    if (tStand) return tStand->regenerating;
    return stateIs(GameState::RegenLevel);
}

bool LevelAccess::dragBlocked() {
    if (tStand) return tStand->dragBlocked;
    return controller() && controller()->DragBlocked();
}

int LevelAccess::moveID() {
    if (tStand) return tStand->moveID;
    return controller() ? controller()->moveID : 0;
}

bool LevelAccess::thrivingBlockDestroyed() {
    if (tStand) return tStand->thrivingBlockDestroyed;
    return controller() && controller()->thrivingBlockDestroyed;
}

void LevelAccess::thrivingBlockDestroyed(bool value) {
    if (tStand) tStand->thrivingBlockDestroyed = value;
    else if (PlayState* lm = controller()) lm->thrivingBlockDestroyed = value;
}

void LevelAccess::checkWinLose() {
    if (tStand) ++tStand->checkWinLoseCalls;
    else if (PlayState* lm = controller()) lm->CheckWinLose();
}

void LevelAccess::boardCleaned(FieldBoard&) {
    if (tStand) ++tStand->cleanupsDone;
    else if (PlayState* lm = controller()) lm->gameStatus(GameState::WaitForPopup);
}

std::vector<FieldBoard*> LevelAccess::boards() {
    if (tStand) return tStand->boards;
    // Null entries are left out, so a position in the result need not match the controller's list.
    std::vector<FieldBoard*> out;
    if (PlayState* lm = controller())
        for (const auto& b : lm->fieldBoards)
            if (b) out.push_back(b.get());
    return out;
}

FieldBoard* LevelAccess::currentField() {
    if (tStand) return tStand->current;
    return controller() ? controller()->field() : nullptr;
}

LevelData* LevelAccess::levelData() {
    // A stand without level data of its own skips the controller's and goes straight to
    // LevelData::THIS.
    if (tStand && tStand->levelData) return tStand->levelData;
    if (!tStand)
        if (PlayState* lm = controller(); lm && lm->levelData) return lm->levelData.get();
    return LevelData::THIS;
}

std::function<void()> LevelAccess::subscribeTurnEnd(std::function<void()> handler) {
    if (tStand) {
        // The handler stays with the stand installed now, even if another is on top when the
        // subscription ends.
        Stand* stand = tStand;
        int id = stand->nextTurnEndId++;
        stand->turnEnd.emplace_back(id, std::move(handler));
        return [stand, id] {
            // The stand may be gone by then, so its pointer is only compared until it is found in
            // the stack. With A below B, a handler of A is still found by stepping from B to A.
            for (Stand* s = tStand; s; s = s->previous())
                if (s == stand) std::erase_if(stand->turnEnd, [id](const auto& e) { return e.first == id; });
        };
    }
    // The event is static, so subscribing does not need a controller to exist yet.
    GameStateEvents::Id id = PlayState::OnTurnEnd.subscribe(std::move(handler));
    return [id] { PlayState::OnTurnEnd.unsubscribe(id); };
}

std::string LevelAccess::SubScribeChocoSpread() {
    if (tStand) {
        std::string key = std::to_string(tStand->IfanythrivingBlock.size() + 1);
        tStand->IfanythrivingBlock[key] = {};
        tStand->thrivingBlockMachine = true;
        return key;
    }
    PlayState* lm = controller();
    if (!lm) return {};
    lm->thrivingBlockMachine = true;
    return lm->SubScribeChocoSpread();
}

void LevelAccess::UnSubscribeChocoSpread(const std::string& key) {
    // Growth goes back to the chocolate blocks once no spawner is left.
    if (tStand) {
        tStand->IfanythrivingBlock.erase(key);
        if (tStand->IfanythrivingBlock.empty()) tStand->thrivingBlockMachine = false;
    } else if (PlayState* lm = controller()) {
        lm->UnSubscribeChocoSpread(key);
        if (lm->IfanythrivingBlock.empty()) lm->thrivingBlockMachine = false;
    }
}

bool LevelAccess::thrivingBlockMachine() {
    if (tStand) return tStand->thrivingBlockMachine;
    return controller() && controller()->thrivingBlockMachine;
}

void LevelAccess::GenerateRandom() {
    if (tStand) tStand->Res = Random::range(1, static_cast<int>(tStand->IfanythrivingBlock.size()) + 1);
    else if (PlayState* lm = controller()) lm->GenerateRandom();
}

int LevelAccess::Res() {
    if (tStand) return tStand->Res;
    return controller() ? controller()->Res : 0;
}

std::vector<Handle<Square>>* LevelAccess::chocolateOf(const std::string& key) {
    std::map<std::string, std::vector<Handle<Square>>>* registry = nullptr;
    if (tStand) registry = &tStand->IfanythrivingBlock;
    else if (PlayState* lm = controller()) registry = &lm->IfanythrivingBlock;
    if (!registry) return nullptr;
    auto it = registry->find(key);
    // The pointer leads into the registry itself, so changes made through it are kept; it must not
    // be used once the key is erased.
    return it == registry->end() ? nullptr : &it->second;
}

}  // namespace orv
