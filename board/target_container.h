// The kinds of level targets and the per-level target lists. The kinds form one list,
// TargetEditorScriptable ("Levels/TargetEditorScriptable"), loaded once per resource set; each
// level lists its targets in "Levels/Targets/TargetLevel<n>", each entry naming a kind by its
// index in that list.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orv {

class Resources;

enum class CollectingTypes : std::int32_t { Destroy = 0, ReachBottom = 1, Spread = 2, Clear = 3 };
enum class SetCount : std::int32_t {
    Manually = 0,   // the count is written in the level
    FromLevel = 1,  // the count is what the boards contain
};

[[nodiscard]] const char* collectingTypeName(CollectingTypes t);
[[nodiscard]] bool collectingTypeFromName(const std::string& name, CollectingTypes& out);

// One target kind. The kind named "Stars" is the score target.
struct TargetContainer {
    std::string name;
    std::string localization;
    CollectingTypes collectAction = CollectingTypes::Destroy;
    SetCount setCount = SetCount::Manually;
    // The sub-level counts as done for this target whatever its count.
    bool CanSwithSublevel = false;
    // Pictures that identify what counts (sprite ids), used when a level entry names none.
    std::vector<std::string> defaultSprites;
    // Templates of what counts, by tag: a piece carrying one of these tags is marked as a target,
    // and a blocker of a square kind named here registers with the counter.
    std::vector<std::string> prefabs;
};

struct TargetEditorScriptable {
    std::vector<TargetContainer> targets;

    inline static constexpr const char* resourcePath = "Levels/TargetEditorScriptable";
    // Loaded once per resource folder and kept. Throws ContentError naming the file and field.
    [[nodiscard]] static std::shared_ptr<const TargetEditorScriptable> Load(Resources& resources);
    [[nodiscard]] static TargetEditorScriptable Parse(const class ContentReader& reader);
    [[nodiscard]] int indexOf(const std::string& name) const;
};

struct TargetSprite {
    std::string icon;
    bool uiSprite = false;
};

// One entry of a level's target list.
struct TargetObject {
    int type = 0;  // index of the target kind in TargetEditorScriptable::targets
    std::vector<TargetSprite> sprites;
    int count = 0;
    bool NotFinishUntilMoveOut = false;
    bool ShowTheScore = false;
};

struct TargetLevel {
    std::vector<TargetObject> targets;

    // "Levels/Targets/TargetLevel" + level number.
    [[nodiscard]] static std::string resourcePathFor(int level);
    // Reads the file; "type" may be the kind's index or its name. Throws ContentError.
    [[nodiscard]] static TargetLevel Load(Resources& resources, int level, const TargetEditorScriptable& kinds);
    [[nodiscard]] static TargetLevel Parse(const ContentReader& reader, const TargetEditorScriptable& kinds);
};

}  // namespace orv
