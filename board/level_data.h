// The description of one level: its sub-level boards, its limit of moves or seconds, its number
// of colours, its star thresholds and its targets. LoadingManager::LoadForPlay makes one from the
// level's files; during play each target is tracked by a TargetCounter, and the level controller
// asks the description whether the targets of the whole level or of the board being played are met.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/field_data.h"
#include "board/target_container.h"
#include "board/target_counter.h"
#include "board/tutorial_steps.h"

namespace orv {

class GameObject;
class Item;
class Resources;

enum class LIMIT : std::int32_t { MOVES = 0, TIME = 1 };

// The level's target set as the level editor keeps it.
struct Target {
    int amount = 0;
    int destAmount = 0;
    std::vector<TargetObject> subTargetContainers;
    std::string description;
};

// The stored fields of a level description, in the game's order; LevelData adds its operations.
struct LevelDataFields {
    bool SpawnerExits = false;
    std::string Name;
    int levelNum = 1;
    int hashCode = 0;
    std::vector<FieldData> fields;
    TargetContainer target;
    Target targetObject;
    int targetIndex = 0;
    LIMIT limitType = LIMIT::MOVES;
    std::array<int, 2> ingrCountTarget{0, 0};
    int limit = 25;
    int colorLimit = 5;
    int star1 = 100;
    int star2 = 300;
    int star3 = 500;
    bool enableMarmalade = false;
    int selectedTutorial = 0;
    // One line the start popup shows, saying what the level asks or teaches; empty for none.
    std::string tutorialText;
    // The swaps a hand shows on the level's first play, in order; empty for none.
    std::vector<TutorialStep> tutorialSteps;
    int currentSublevelIndex = 0;
    std::shared_ptr<const TargetEditorScriptable> targetEditorObject;
    std::vector<TargetContainer> targetEditorArray;
    std::vector<TargetObject> subTargetContainers;
    std::vector<TargetCounter> TargetCounters;
};

class LevelData : public LevelDataFields {
public:
    // A fresh description of level `number`: no boards, 25 moves, 5 colours, stars 100/300/500.
    // Every description made, fresh or copied, becomes LevelData::THIS.
    explicit LevelData(int number = 1);
    ~LevelData();
    LevelData(const LevelData& other);
    LevelData& operator=(const LevelData& other);

    static thread_local LevelData* THIS;

    [[nodiscard]] int maxRows() const { return fields.empty() ? 0 : GetFieldConst().maxRows; }
    void maxRows(int value) { GetField().maxRows = value; }
    [[nodiscard]] int maxCols() const { return fields.empty() ? 0 : GetFieldConst().maxCols; }
    void maxCols(int value) { GetField().maxCols = value; }

    // The board being played (fields[currentSublevelIndex]).
    [[nodiscard]] FieldData& GetField();
    [[nodiscard]] const FieldData& GetFieldConst() const;
    // Makes `index` the board being played and returns it.
    FieldData& GetField(int index);

    // Builds TargetCounters from the level's target list, one per entry in list order, and
    // drops the written-in targets whose count is 0.
    void InitTargetObjects(const TargetLevel& list, bool forPlay);
    // Removes the counters that count what the boards contain when the boards hold none of it.
    void RemoveAbsentBoardTargets();

    [[nodiscard]] bool IsTotalTargetReached();
    [[nodiscard]] bool IsTargetReachedSublevel();
    [[nodiscard]] bool WaitForMoveOut() const;
    [[nodiscard]] bool IsTargetByActionExist(CollectingTypes action) const;
    [[nodiscard]] std::vector<TargetCounter>& GetTargetCounters() { return TargetCounters; }
    // A blocker of a target kind was placed on a board: the first counter whose template names
    // the kind counts one more.
    void SetSquareTarget(GameObject& blocker, SquareTypes kind, const std::string& templateTag);
    // A piece got its colour: it is marked as a target for each counter whose template tag it carries.
    void SetItemTarget(Item& item);

private:
    void becomeCurrent();
};

}  // namespace orv
