// The kinds of squares and of the blocker layers stacked on them. A square whose kind is NONE is a
// hole that is not part of the board; EmptySquare is a plain playable cell; the others are
// blockers whose behaviour comes from their templates (blocker_templates.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

enum class SquareTypes : std::int32_t {
    NONE = 0,           // a hole: not part of the board
    EmptySquare = 1,    // a plain playable cell
    SugarSquare = 2,    // sugar layers over a cell
    WireBlock = 3,      // a wire cage holding the piece in place
    SolidBlock = 4,     // a solid block taking the place of a piece
    ThrivingBlock = 5,  // chocolate that spreads once per turn
    JellyBlock = 6,     // jelly under the piece
    SpiralBlock = 7,    // a spiral blocker
    UndestrBlock = 8,   // a block that nothing destroys
    BigBlock = 9,       // a block covering several squares
    Marshmello = 10,    // marshmallow layers
    ChocoSpread = 11,   // a chocolate dispenser that makes chocolate grow
};

inline constexpr int kSquareTypesCount = 12;

// "JellyBlock" for SquareTypes::JellyBlock; the names are also the keys of the content files.
[[nodiscard]] const char* squareTypeName(SquareTypes type);
[[nodiscard]] std::optional<SquareTypes> squareTypeFromName(std::string_view name);

}  // namespace orv
