// The kinds of pieces. Each kind is carried by a piece class (item_kinds.h); a piece changes kind
// by being replaced with a fresh piece of the new kind and the same colour (Item::ChangeType).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

enum class ItemsTypes : std::int32_t {
    NONE = 0,                // plain piece of one colour (ItemSimple)
    MULTICOLOR = 1,          // colour bomb (ItemMulticolor)
    MARMALADE = 2,           // launches flying marmalade pieces (ItemMarmalade)
    PACKAGE = 3,             // wrapped piece with a two-part destruction (ItemPackage)
    VERTICAL_STRIPED = 4,    // clears a column (ItemStriped)
    HORIZONTAL_STRIPED = 5,  // clears a row (ItemStriped)
    INGREDIENT = 6,          // must be brought to the bottom (ItemIngredient)
    SPIRAL = 7,              // spiral blocker piece (ItemSpiral)
    TimeBomb = 8,            // counts down once per turn; at 0 the level is lost (itemTimeBomb)
};

inline constexpr int kItemsTypesCount = 9;

// The enumeration name ("MULTICOLOR"); also the name of the kind's pool entry and content key.
[[nodiscard]] const char* itemsTypeName(ItemsTypes type);
[[nodiscard]] std::optional<ItemsTypes> itemsTypeFromName(std::string_view name);

}  // namespace orv
