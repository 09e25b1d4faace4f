#include "board/level_access.h"

#include "board/level_data.h"

namespace orv {

namespace {
thread_local LevelAccess::Stand* tStand = nullptr;
}

LevelAccess::Stand::Stand() : previous_(tStand) { tStand = this; }
LevelAccess::Stand::~Stand() { tStand = previous_; }

LevelAccess::Stand* LevelAccess::stand() { return tStand; }

bool LevelAccess::preparing() { return tStand ? tStand->preparing : true; }
bool LevelAccess::playingOrTutorial() { return tStand ? tStand->playing : false; }
bool LevelAccess::regenerating() { return tStand ? tStand->regenerating : false; }
bool LevelAccess::dragBlocked() { return tStand ? tStand->dragBlocked : false; }
int LevelAccess::moveID() { return tStand ? tStand->moveID : 0; }
bool LevelAccess::thrivingBlockDestroyed() { return tStand ? tStand->thrivingBlockDestroyed : false; }
void LevelAccess::thrivingBlockDestroyed(bool value) {
    if (tStand) tStand->thrivingBlockDestroyed = value;
}
void LevelAccess::checkWinLose() {
    if (tStand) ++tStand->checkWinLoseCalls;
}
void LevelAccess::boardCleaned(FieldBoard&) {
    if (tStand) ++tStand->cleanupsDone;
}
std::vector<FieldBoard*> LevelAccess::boards() { return tStand ? tStand->boards : std::vector<FieldBoard*>{}; }
FieldBoard* LevelAccess::currentField() { return tStand ? tStand->current : nullptr; }
LevelData* LevelAccess::levelData() {
    if (tStand && tStand->levelData) return tStand->levelData;
    return LevelData::THIS;
}

std::function<void()> LevelAccess::subscribeTurnEnd(std::function<void()> handler) {
    if (!tStand) return {};
    Stand* stand = tStand;
    int id = stand->nextTurnEndId++;
    stand->turnEnd.emplace_back(id, std::move(handler));
    return [stand, id] {
        if (tStand == stand) std::erase_if(stand->turnEnd, [id](const auto& e) { return e.first == id; });
    };
}

}  // namespace orv
