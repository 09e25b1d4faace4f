// A level's target list, and the list of target kinds it is read against.
#include <cstddef>
#include <cstdint>

#include "board/target_container.h"
#include "fuzz/fuzz_content.h"
#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    const auto& root = fuzz::scratchAssets({"Levels/TargetEditorScriptable"});
    static std::shared_ptr<const TargetEditorScriptable> kinds = [&] {
        Resources shipped(root);
        return TargetEditorScriptable::Load(shipped);
    }();
    fuzz::writeInput("Levels/Targets/TargetLevel1", data, size);
    Resources resources(root);
    try {
        (void)TargetLevel::Load(resources, 1, *kinds);
    } catch (const ContentError&) {}
    // The same text as the list of kinds.
    try {
        ContentReader top(resources.loadJson("Levels/Targets/TargetLevel1"), "Levels/TargetEditorScriptable.json");
        (void)TargetEditorScriptable::Parse(top);
    } catch (const ContentError&) {}
    return 0;
}
