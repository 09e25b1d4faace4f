#include "gui/target_texts.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <vector>

#include <fmt/format.h>

#include "board/blocker_templates.h"
#include "board/level_data.h"
#include "board/target_counter.h"

namespace orv {

namespace {

bool counts(const TargetCounter& counter, const std::string& picture) {
    return std::find(counter.extraObjects.begin(), counter.extraObjects.end(), picture) != counter.extraObjects.end();
}

// The blocker layers a cell is built with, bottom first, as the board lays them.
std::vector<SquareTypes> layersOf(const SquareBlocks& cell) {
    std::vector<SquareTypes> out;
    auto real = [](SquareTypes t) { return t != SquareTypes::NONE && t != SquareTypes::EmptySquare; };
    if (!cell.blocks.empty()) {
        for (const SquareBlockLayer& layer : cell.blocks)
            if (real(layer.squareType)) out.push_back(layer.squareType);
    } else if (real(cell.block)) {
        const int n = cell.block == SquareTypes::BigBlock ? 1 : std::max(cell.blockLayer, 1);
        out.insert(out.end(), static_cast<std::size_t>(n), cell.block);
    }
    if (real(cell.obstacle)) out.insert(out.end(), static_cast<std::size_t>(std::max(cell.obstacleLayer, 1)), cell.obstacle);
    return out;
}

// The layers of one board that show one of the counter's pictures; side-by-side big-block cells
// make one block, and count once.
int layersCounted(const FieldData& board, const TargetCounter& counter, const BlockerTemplates& templates) {
    const int n = board.maxRows * board.maxCols;
    std::vector<bool> bigSeen(static_cast<std::size_t>(n), false);
    auto isBig = [&](int c, int r) {
        const SquareBlocks* b = board.GetBlock(c, r);
        if (!b || b->isHole()) return false;
        const std::vector<SquareTypes> layers = layersOf(*b);
        return std::find(layers.begin(), layers.end(), SquareTypes::BigBlock) != layers.end();
    };
    int total = 0;
    for (int i = 0; i < n && i < static_cast<int>(board.levelSquares.size()); ++i) {
        const SquareBlocks& cell = board.levelSquares[static_cast<std::size_t>(i)];
        if (cell.isHole()) continue;
        std::map<SquareTypes, int> sameKind;
        for (SquareTypes kind : layersOf(cell)) {
            const int index = sameKind[kind]++;
            if (kind == SquareTypes::BigBlock) {
                if (bigSeen[static_cast<std::size_t>(i)]) continue;
                // Mark the whole block as seen.
                std::vector<int> stack{i};
                bigSeen[static_cast<std::size_t>(i)] = true;
                while (!stack.empty()) {
                    const int j = stack.back();
                    stack.pop_back();
                    const int c = j % board.maxCols, r = j / board.maxCols;
                    for (auto [dc, dr] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                        const int k = (r + dr) * board.maxCols + (c + dc);
                        if (!board.inside(c + dc, r + dr) || bigSeen[static_cast<std::size_t>(k)] || !isBig(c + dc, r + dr))
                            continue;
                        bigSeen[static_cast<std::size_t>(k)] = true;
                        stack.push_back(k);
                    }
                }
            }
            if (counts(counter, templates.get(kind).spriteFor(index))) ++total;
        }
    }
    return total;
}

// The squares of one board that jelly is still to cover: those a piece can stand on and that an
// undestroyable block does not top, less the jelly already laid.
int squaresToCover(const FieldData& board, const TargetCounter& counter, const BlockerTemplates& templates) {
    int available = 0, covered = 0;
    for (const SquareBlocks& cell : board.levelSquares) {
        if (cell.isHole()) continue;
        const std::vector<SquareTypes> layers = layersOf(cell);
        if (!layers.empty() && templates.get(layers.back()).undestroyable) continue;
        ++available;
        std::map<SquareTypes, int> sameKind;
        for (SquareTypes kind : layers) covered += counts(counter, templates.get(kind).spriteFor(sameKind[kind]++));
    }
    return available - covered;
}

std::string plural(int n, const std::string& one, const std::string& many) { return n == 1 ? one : many; }

// What one of the target's things is called, singular and plural: "red piece", "sugar block".
std::pair<std::string, std::string> noun(const TargetCounter& counter) {
    const std::string& kind = counter.targetLevel.name;
    if (kind == "Items") {
        static const std::regex coloured("item/([0-9]+)");
        static const std::array<const char*, 6> colours{"red", "yellow", "green", "blue", "purple", "orange"};
        std::smatch m;
        if (std::regex_match(counter.extraObject, m, coloured))
            if (const std::size_t c = std::stoul(m[1]); c < colours.size())
                return {fmt::format("{} piece", colours[c]), fmt::format("{} pieces", colours[c])};
        return {"piece", "pieces"};
    }
    static const std::map<std::string, std::pair<std::string, std::string>> names{
        {"Ingredients", {"ingredient", "ingredients"}},
        {"Sugar", {"sugar block", "sugar blocks"}},
        {"Solid", {"solid block", "solid blocks"}},
        {"Chocolate", {"chocolate", "chocolate"}},
        {"Wire", {"wire", "wires"}},
        {"Marshmallow", {"marshmallow", "marshmallows"}},
        {"Spiral", {"spiral", "spirals"}},
        {"BigBlock", {"big block", "big blocks"}},
        {"Dispenser", {"chocolate dispenser", "chocolate dispensers"}},
        {"Jelly", {"square", "squares"}},
    };
    if (auto it = names.find(kind); it != names.end()) return it->second;
    const std::string& shown = counter.targetLevel.localization.empty() ? kind : counter.targetLevel.localization;
    return {shown, shown};
}

}  // namespace

int TargetTexts::left(TargetCounter& counter) {
    if (counter.collectingAction == CollectingTypes::Spread && !counter.IsTargetStars())
        return counter.GetCount(false);
    return std::max(counter.count, 0);
}

int TargetTexts::atStart(const LevelData& level, const TargetCounter& counter) {
    if (counter.IsTargetStars() || counter.targetLevel.setCount != SetCount::FromLevel) return std::max(counter.count, 0);
    const BlockerTemplates& templates = BlockerTemplates::current();
    int total = 0;
    for (const FieldData& board : level.fields)
        total += counter.collectingAction == CollectingTypes::Spread ? squaresToCover(board, counter, templates)
                                                                      : layersCounted(board, counter, templates);
    return std::max(total, 0);
}

std::string TargetTexts::goal(const TargetCounter& counter, int amount) {
    if (counter.IsTargetStars())
        return counter.showScores ? fmt::format("Score {} points", amount)
                                  : fmt::format("Win {} {}", amount, plural(amount, "star", "stars"));
    const auto [one, many] = noun(counter);
    const std::string what = plural(amount, one, many);
    switch (counter.collectingAction) {
        case CollectingTypes::Spread: return fmt::format("Cover {} {} with jelly", amount, what);
        case CollectingTypes::ReachBottom: return fmt::format("Bring down {} {}", amount, what);
        default: break;
    }
    return fmt::format("{} {} {}", counter.targetLevel.name == "Items" ? "Collect" : "Break", amount, what);
}

std::string TargetTexts::shortfall(const TargetCounter& counter, int amount) {
    if (counter.IsTargetStars())
        return counter.showScores ? fmt::format("{} more {} needed", amount, plural(amount, "point", "points"))
                                  : fmt::format("{} more {} needed", amount, plural(amount, "star", "stars"));
    const auto [one, many] = noun(counter);
    const std::string what = plural(amount, one, many);
    switch (counter.collectingAction) {
        case CollectingTypes::Spread: return fmt::format("{} {} left to cover with jelly", amount, what);
        case CollectingTypes::ReachBottom: return fmt::format("{} {} left to bring down", amount, what);
        default: break;
    }
    return fmt::format("{} {} left", amount, what);
}

}  // namespace orv
