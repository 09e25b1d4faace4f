// A level file: its reading, the designer-match check and the validator's checks of the level.
#include <cstddef>
#include <cstdint>

#include "board/level_format.h"
#include "board/level_validator.h"
#include "fuzz/fuzz_content.h"
#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    const auto& root = fuzz::scratchAssets(
        {"Levels/TargetEditorScriptable", "Blocks/BlockerTemplates", "Levels/Targets/TargetLevel1"});
    fuzz::writeInput("Levels/Level_1", data, size);
    Resources resources(root);
    LevelValidator::Report report;
    // Content errors are expected; anything else escaping is a fault.
    LevelValidator::CheckLevel(resources, 1, report);
    return 0;
}
