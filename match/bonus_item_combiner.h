// Decides what special piece a match makes, by comparing the match's shape with the shape patterns
// of the special pieces (content: "Patterns/BonusCombines"). The patterns are read once, rotated,
// cropped to their bounding boxes and kept in search order; a match's shape is laid into a 6 × 6
// grid anchored at its top-left piece and tested against them. CombineManager owns one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/items_types.h"
#include "platform/math.h"

namespace orv {

class Resources;

class BonusItemCombiner {
public:
    // Size of the grid a match's shape is laid into; pieces beyond it are not represented.
    static constexpr int maxCols = 6;
    static constexpr int maxRows = 6;
    inline static constexpr const char* resourcePath = "Patterns/BonusCombines";

    // One cell of an authored pattern.
    struct ItemTemplate {
        Vec2 position{};  // column, row within the pattern
        bool item = false;
    };
    struct ItemTemplates {
        std::vector<ItemTemplate> items;
    };
    // One authored pattern group: the special piece it makes, its place in the search order and
    // its patterns.
    struct ItemCombineBehaviour {
        ItemsTypes itemType = ItemsTypes::NONE;
        int priority = 0;
        std::vector<ItemTemplates> matrix;
    };

    // One rotation of one pattern, cropped to its bounding box, cells in grid order.
    struct Matrix {
        std::vector<Vec2> cells;
        Vec2 nodeItem{};  // reference cell: the first cell in grid order
        int width = 0;
        int height = 0;
        bool twoDimensional = false;
        int distinctX = 0;
        int distinctY = 0;
        std::uint64_t mask = 0;  // cells as bits y * maxCols + x
    };
    struct TypeMatrix {
        ItemsTypes itemType = ItemsTypes::NONE;
        std::vector<Matrix> matrices;
    };

    BonusItemCombiner() = default;
    explicit BonusItemCombiner(const std::vector<ItemCombineBehaviour>& behaviours) { FillPatterns(behaviours); }

    // Reads the authored pattern groups. Throws ContentError naming the file and the field when the
    // content is malformed.
    [[nodiscard]] static std::vector<ItemCombineBehaviour> LoadBehaviours(Resources& resources);
    // The current world's content; with none available (no file), no patterns: every match is plain.
    [[nodiscard]] static BonusItemCombiner FromContent(Resources& resources);

    void FillPatterns(const std::vector<ItemCombineBehaviour>& behaviours);

    // The special piece for the shape of a match given by board indices (row * boardCols + col);
    // `foundCells` receives the indices of the pieces the matched pattern covers. NONE when no
    // pattern matches (then `foundCells` is left empty).
    ItemsTypes GetBonusCombine(const int* cells, int count, int boardCols, std::vector<int>& foundCells) const;

    [[nodiscard]] const std::vector<TypeMatrix>& bonusCombinesPatterns() const { return bonusCombinesPatterns_; }
    [[nodiscard]] int bonusCombineListCount() const { return bonusCombineListCount_; }
    // Logging of the chosen kind (the debug switch BonusCombinesShowLog).
    bool showLog = false;

private:
    static std::vector<Matrix> RotatePatternMatrices(const ItemTemplates& pattern, ItemsTypes type);

    std::vector<TypeMatrix> bonusCombinesPatterns_;
    int bonusCombineListCount_ = 0;
};

}  // namespace orv
