/*
 * Holds a level's boards and the counters of its targets, and keeps track of the current level.
 * InitTargetObjects first turns the level's target list into counters; SetSquareTarget then counts
 * the squares that match them, and SetItemTarget marks matching pieces. RemoveAbsentBoardTargets
 * belongs after that counting, and the reached checks read the counters that remain.
 */
#include "board/level_data.h"

#include <algorithm>

#include "board/field_board.h"
#include "board/item.h"
#include "board/target_component.h"
#include "platform/log.h"

namespace orv {

thread_local LevelData* LevelData::THIS = nullptr;

namespace {
thread_local int tNextHash = 1;
}

LevelData::LevelData(int number) {
    Name = "Level " + std::to_string(number);
    levelNum = number;
    hashCode = tNextHash++;
    becomeCurrent();
}

// A copy becomes the current level, while the assignment below leaves THIS alone.
LevelData::LevelData(const LevelData& other) : LevelDataFields(other) { becomeCurrent(); }

LevelData& LevelData::operator=(const LevelData& other) {
    LevelDataFields::operator=(other);
    return *this;
}

LevelData::~LevelData() {
    // Another level may have become current since. When the current one ends, an older one does
    // not come back.
    if (THIS == this) THIS = nullptr;
}

void LevelData::becomeCurrent() { THIS = this; }

FieldData& LevelData::GetField() {
    thread_local FieldData none;
    // Wiped at each such call, so changes made through an earlier result do not linger; that
    // earlier reference sees the wipe too.
    if (fields.empty()) return none = FieldData{};
    // The corrected index is stored: with 3 boards, 5 becomes 2 and -1 becomes 0.
    currentSublevelIndex = std::clamp(currentSublevelIndex, 0, static_cast<int>(fields.size()) - 1);
    return fields[static_cast<std::size_t>(currentSublevelIndex)];
}

const FieldData& LevelData::GetFieldConst() const {
    int i = std::clamp(currentSublevelIndex, 0, static_cast<int>(fields.size()) - 1);
    return fields[static_cast<std::size_t>(i)];
}

FieldData& LevelData::GetField(int index) {
    currentSublevelIndex = index;
    return GetField();
}

void LevelData::InitTargetObjects(const TargetLevel& list, bool) {
    TargetCounters.clear();
    const TargetEditorScriptable* kinds = targetEditorObject.get();
    for (const TargetObject& entry : list.targets) {
        // An entry whose type has no kind gets no counter; without the list of kinds, none does.
        if (!kinds || entry.type < 0 || entry.type >= static_cast<int>(kinds->targets.size())) continue;
        const TargetContainer& kind = kinds->targets[static_cast<std::size_t>(entry.type)];
        TargetCounter counter;
        counter.targetPrefab = kind.prefabs.empty() ? std::string() : kind.prefabs.front();
        counter.count = entry.count;
        counter.preCount = entry.count;
        counter.Savecount = entry.count;
        for (const TargetSprite& s : entry.sprites) counter.extraObjects.push_back(s.icon);
        if (counter.extraObjects.empty()) counter.extraObjects = kind.defaultSprites;
        if (!counter.extraObjects.empty()) counter.extraObject = counter.extraObjects.front();
        counter.color = -1;
        counter.targetLevel = kind;
        counter.collectingAction = kind.collectAction;
        counter.NotFinishUntilMoveOut = entry.NotFinishUntilMoveOut;
        counter.showScores = entry.ShowTheScore;
        TargetCounters.push_back(std::move(counter));
    }
    // A hand-set target of 0 asks for nothing. Targets counted from the level stay even at 0,
    // since their squares are counted later.
    std::erase_if(TargetCounters,
                  [](const TargetCounter& c) { return c.targetLevel.setCount == SetCount::Manually && c.count == 0; });
    subTargetContainers = list.targets;
    targetObject.subTargetContainers = list.targets;
    if (!subTargetContainers.empty()) {
        // Counts the list's entries, not the counters: 3 entries, one of them hand-set to 0, give
        // an amount of 3 beside 2 counters.
        targetObject.amount = static_cast<int>(subTargetContainers.size());
        targetObject.destAmount = targetObject.amount;
        targetObject.description = Name;
    } else {
        Log::error("set " + target.name + " more than 0");
    }
}

void LevelData::RemoveAbsentBoardTargets() {
    std::erase_if(TargetCounters, [](TargetCounter& c) {
        return c.targetLevel.setCount == SetCount::FromLevel && c.GetCount(false) == 0;
    });
}

bool LevelData::IsTotalTargetReached() {
    // With no counters left, this is true.
    return std::all_of(TargetCounters.begin(), TargetCounters.end(),
                       [](TargetCounter& c) { return c.IsTotalTargetReached(); });
}

bool LevelData::IsTargetReachedSublevel() {
    return std::all_of(TargetCounters.begin(), TargetCounters.end(),
                       [](TargetCounter& c) { return c.IsTargetReachedSublevel(); });
}

bool LevelData::WaitForMoveOut() const {
    return std::any_of(TargetCounters.begin(), TargetCounters.end(),
                       [](const TargetCounter& c) { return c.NotFinishUntilMoveOut; });
}

bool LevelData::IsTargetByActionExist(CollectingTypes action) const {
    return std::any_of(TargetCounters.begin(), TargetCounters.end(),
                       [action](const TargetCounter& c) { return c.collectingAction == action; });
}

void LevelData::SetSquareTarget(GameObject&, SquareTypes, const std::string& templateTag) {
    for (TargetCounter& c : TargetCounters) {
        const auto& p = c.targetLevel.prefabs;
        if (std::find(p.begin(), p.end(), templateTag) != p.end()) {
            // The first counter that names the tag takes the square; a later one naming it as well
            // is not raised.
            c.changeCount(1);
            return;
        }
    }
}

void LevelData::SetItemTarget(Item& item) {
    for (const TargetCounter& c : TargetCounters) {
        const auto& p = c.targetLevel.prefabs;
        if (std::find(p.begin(), p.end(), item.gameObject().tag) == p.end()) continue;
        if (!item.getComponent<TargetComponent>()) item.gameObject().addComponent<TargetComponent>();
        // Also run for a piece that already has a marker, so the marker follows it to its present
        // board.
        if (auto* marker = item.getComponent<TargetComponent>()) marker->field = item.field;
    }
}

}  // namespace orv
