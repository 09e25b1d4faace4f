// Every sprite id the game's code draws by name, in one table: what the picture sheets must hold
// besides the ids the content names (blocker templates, targets). The pieces' ids are made from
// their kind and colour, the boost icons' from the boost's name; the table lists each one they
// can make. orvanta-lint and the tests check the sheets against it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orv {

struct SpriteNames {
    // The ids, sorted, each once.
    [[nodiscard]] static const std::vector<std::string>& ofTheCode();
    // The ids the content names: every string under a "sprites" or "sprite" field of a JSON file
    // under `assetsRoot`, each with the file that names it first ("Blocks/BlockerTemplates.json").
    struct Named {
        std::string id;
        std::string file;
    };
    [[nodiscard]] static std::vector<Named> ofTheContent(const std::filesystem::path& assetsRoot);
    // The colours a piece's id can carry: item/0 … item/5.
    static constexpr int kPieceColours = 6;
};

}  // namespace orv
