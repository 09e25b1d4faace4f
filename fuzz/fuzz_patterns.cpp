// The special-piece shape patterns, and the match shapes judged against what they load.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_content.h"
#include "match/bonus_item_combiner.h"
#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    fuzz::writeInput(BonusItemCombiner::resourcePath, data, size);
    Resources resources(fuzz::scratchAssets());
    BonusItemCombiner combiner = BonusItemCombiner::FromContent(resources);
    // A line of five, an L and a square on a 9-column board.
    const std::vector<std::vector<int>> shapes = {{0, 1, 2, 3, 4}, {0, 9, 18, 19, 20}, {0, 1, 9, 10}};
    std::vector<int> found;
    for (const auto& cells : shapes)
        (void)combiner.GetBonusCombine(cells.data(), static_cast<int>(cells.size()), 9, found);
    return 0;
}
