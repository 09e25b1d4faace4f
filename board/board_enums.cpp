/*
 * Converts square and item types to names and back through two tables indexed by enum value, so
 * the names must stay in the order of the enumerators.
 */
#include <array>

#include "board/items_types.h"
#include "board/square_types.h"

namespace orv {

namespace {
constexpr std::array<const char*, kSquareTypesCount> kSquareNames = {
    "NONE",       "EmptySquare", "SugarSquare",  "WireBlock", "SolidBlock", "ThrivingBlock",
    "JellyBlock", "SpiralBlock", "UndestrBlock", "BigBlock",  "Marshmello", "ChocoSpread"};
constexpr std::array<const char*, kItemsTypesCount> kItemNames = {
    "NONE",       "MULTICOLOR", "MARMALADE", "PACKAGE", "VERTICAL_STRIPED", "HORIZONTAL_STRIPED",
    "INGREDIENT", "SPIRAL",     "TimeBomb"};
}  // namespace

const char* squareTypeName(SquareTypes type) {
    auto i = static_cast<std::size_t>(type);
    // A negative value would wrap to a huge index, so this one bound covers both ends and gives
    // "?".
    return i < kSquareNames.size() ? kSquareNames[i] : "?";
}

// The comparison is exact, case included: "WireBlock" is found, while "wireblock" gives nullopt.
std::optional<SquareTypes> squareTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSquareNames.size(); ++i)
        if (name == kSquareNames[i]) return static_cast<SquareTypes>(i);
    return std::nullopt;
}

const char* itemsTypeName(ItemsTypes type) {
    auto i = static_cast<std::size_t>(type);
    return i < kItemNames.size() ? kItemNames[i] : "?";
}

std::optional<ItemsTypes> itemsTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kItemNames.size(); ++i)
        if (name == kItemNames[i]) return static_cast<ItemsTypes>(i);
    return std::nullopt;
}

}  // namespace orv
