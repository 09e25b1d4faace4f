// The kinds of boosts. The member names are also the preference keys under which the owned
// counts are stored ("ExtraMoves", "Packages", …).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

enum class BoostType : std::int32_t {
    ExtraMoves = 0,       // in-game: adds moves at once
    Packages = 1,         // pre-game: two plain pieces become packages
    Stripes = 2,          // pre-game: two plain pieces become striped
    ExtraTime = 3,        // in-game: adds seconds at once
    Bomb = 4,             // in-game: the next touched piece explodes
    MulticolorCandy = 5,  // pre-game: one plain piece becomes a colour bomb
    FreeMove = 6,         // in-game: the next swap costs no move
    ExplodeArea = 7,      // in-game: the next touched piece explodes with its 3 x 3 area
    Marmalade = 8,        // pre-game: one plain piece becomes marmalade
    None = 9,             // no boost
};

// The preference key of a boost's owned count: the member's name.
[[nodiscard]] constexpr std::string_view boostTypeName(BoostType type) {
    switch (type) {
        case BoostType::ExtraMoves: return "ExtraMoves";
        case BoostType::Packages: return "Packages";
        case BoostType::Stripes: return "Stripes";
        case BoostType::ExtraTime: return "ExtraTime";
        case BoostType::Bomb: return "Bomb";
        case BoostType::MulticolorCandy: return "MulticolorCandy";
        case BoostType::FreeMove: return "FreeMove";
        case BoostType::ExplodeArea: return "ExplodeArea";
        case BoostType::Marmalade: return "Marmalade";
        case BoostType::None: return "None";
    }
    return "None";
}

// What a player calls a boost, in English (the shop's product names; the texts' catalogs translate it).
[[nodiscard]] constexpr std::string_view boostDisplayName(BoostType type) {
    switch (type) {
        case BoostType::ExtraMoves: return "Extra moves";
        case BoostType::Packages: return "Packages";
        case BoostType::Stripes: return "Stripes";
        case BoostType::ExtraTime: return "Extra time";
        case BoostType::Bomb: return "Bomb";
        case BoostType::MulticolorCandy: return "Colour bomb";
        case BoostType::FreeMove: return "Free move";
        case BoostType::ExplodeArea: return "Area blast";
        case BoostType::Marmalade: return "Marmalade";
        case BoostType::None: return "None";
    }
    return "None";
}

[[nodiscard]] constexpr std::optional<BoostType> boostTypeFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(BoostType::None); ++i)
        if (boostTypeName(static_cast<BoostType>(i)) == name) return static_cast<BoostType>(i);
    return std::nullopt;
}

}  // namespace orv
