// Every settings record the game reads, each given the same text.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_content.h"
#include "platform/resources.h"
#include "tools/settings_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    for (const SettingsRecordCheck& check : settingsRecordChecks()) {
        fuzz::writeInput(check.resourcePath, data, size);
        Resources resources(fuzz::scratchAssets());
        try {
            check.load(resources);
        } catch (const ContentError&) {}
    }
    return 0;
}
