// The look and the rules of each square kind, read from "Blocks/BlockerTemplates": whether a piece
// may enter or leave a square under such a layer, whether it can be destroyed, the picture a layer
// shows by its place in the stack (the first for the bottom layer of that kind, and so on; the
// last picture repeats), the score for destroying it, and whether it carries the target marker.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/square_types.h"

namespace orv {

class Resources;

struct BlockerTemplate {
    SquareTypes kind = SquareTypes::EmptySquare;
    bool canMoveIn = true;
    bool canMoveOut = true;
    bool undestroyable = false;
    bool cannotBeDestroy = false;
    bool aboveItem = false;            // drawn above the piece
    std::vector<std::string> sprites;  // picture per layer, bottom first
    int score = 0;
    bool targetMarker = false;  // layers of this kind count towards targets that name their pictures
    int sortingOrder = 0;

    // The picture of the layer at `index` (0 = lowest layer of this kind) in a stack.
    [[nodiscard]] const std::string& spriteFor(int index) const;
};

class BlockerTemplates {
public:
    inline static constexpr const char* resourcePath = "Blocks/BlockerTemplates";

    // Read once per resource folder. Throws ContentError naming the file and the field.
    [[nodiscard]] static std::shared_ptr<const BlockerTemplates> Load(Resources& resources);
    // The templates of the current world's resources.
    [[nodiscard]] static const BlockerTemplates& current();

    [[nodiscard]] const BlockerTemplate& get(SquareTypes kind) const { return byKind_[static_cast<std::size_t>(kind)]; }

private:
    std::array<BlockerTemplate, kSquareTypesCount> byKind_{};
};

}  // namespace orv
