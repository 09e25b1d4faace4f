/*
 * Translates spawner kinds to and from their text names through one table, and to the piece kinds
 * they produce through a switch.
 */
#include "board/square_blocks.h"

#include <array>

namespace orv {

namespace {
// Indexed by the enum's numeric value, so the order must match Spawners exactly.
constexpr std::array<const char*, kSpawnersCount> kNames = {"None",       "SpiralBlock",        "TimeBomb",
                                                            "Ingredient", "HORIZONTAL_STRIPED", "VERTICAL_STRIPED",
                                                            "MARMALADE",  "MULTICOLOR"};
}

const char* spawnersName(Spawners s) {
    // A negative value turns into a huge index, so -1 and 8 both give "?".
    auto i = static_cast<std::size_t>(s);
    return i < kNames.size() ? kNames[i] : "?";
}

// The match is exact, including case; on failure `out` keeps its old value.
bool spawnersFromName(const std::string& name, Spawners& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<Spawners>(i);
            return true;
        }
    return false;
}

ItemsTypes itemsTypeForSpawner(Spawners s) {
    switch (s) {
        case Spawners::None: return ItemsTypes::NONE;
        case Spawners::SpiralBlock: return ItemsTypes::SPIRAL;
        case Spawners::TimeBomb: return ItemsTypes::TimeBomb;
        case Spawners::Ingredient: return ItemsTypes::INGREDIENT;
        case Spawners::HORIZONTAL_STRIPED: return ItemsTypes::HORIZONTAL_STRIPED;
        case Spawners::VERTICAL_STRIPED: return ItemsTypes::VERTICAL_STRIPED;
        case Spawners::MARMALADE: return ItemsTypes::MARMALADE;
        case Spawners::MULTICOLOR: return ItemsTypes::MULTICOLOR;
    }
    // Reached for a number outside the enum, which falls back to a plain piece.
    return ItemsTypes::NONE;
}

}  // namespace orv
