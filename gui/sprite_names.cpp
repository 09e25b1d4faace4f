/*
 * Builds two lists of sprite ids. The first joins a fixed list with ids composed from piece
 * colours and boost names, and is built once and then shared. The second is read afresh on each
 * call: the JSON files under a folder are gathered and sorted, each is parsed, and a recursive
 * walk puts the ids into one map that remembers the first file to name each.
 */
#include "gui/sprite_names.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "play/boost_type.h"

namespace orv {

const std::vector<std::string>& SpriteNames::ofTheCode() {
    // The lambda runs on the first call only; later calls return a reference to the same vector,
    // which lives until the program ends.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {
            // the board: squares, the +5 seconds bonus, the colourless pieces
            "square/0", "square/1", "item/plus5", "item/multicolor", "item/spiral",
            // effects of the match cycle and the boosts
            "fx/beam", "fx/glow", "fx/ring", "fx/star", "effect/simple_explosion", "effect/area_explosion",
            // the map
            "map/avatar", "map/dot", "map/level", "map/locked",
            // menus, popups, counters, ads, the keyboard's focus frame
            "shape/rect", "ui/bar", "ui/boost", "ui/button", "ui/check", "ui/frame", "ui/gear", "ui/gem", "ui/hand",
            "ui/heart", "ui/lock", "ui/music", "ui/off", "ui/pack", "ui/panel", "ui/pause", "ui/plus", "ui/sound",
            "ui/star", "ui/star/empty", "ui/uncheck", "ui/reward/gems", "ui/reward/lifes", "ui/failed/bomb",
            "ui/failed/moves", "ui/failed/time"};
        // A piece is item/<colour> or item/<kind>/<colour> (board/item_pool.cpp's prefixes).
        for (int c = 0; c < kPieceColours; ++c) {
            // Colour 3 gives item/3 and then item/striped_v/3, item/package/3 and so on: seven ids
            // a colour.
            const std::string colour = std::to_string(c);
            out.push_back("item/" + colour);
            for (const char* kind : {"striped_v", "striped_h", "package", "marmalade", "timebomb", "ingredient"})
                out.push_back(std::string("item/") + kind + "/" + colour);
        }
        // Every boost's icon: the boost bar, the start popup and the boost shop.
        for (int b = 0; b <= static_cast<int>(BoostType::None); ++b)
            out.push_back("ui/boost/" + std::string(boostTypeName(static_cast<BoostType>(b))));
        // unique drops only neighbouring duplicates, so the sort has to come first.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return names;
}

namespace {

void collect(const nlohmann::json& node, const std::string& file, std::map<std::string, std::string>& out) {
    if (node.is_array()) {
        for (const auto& v : node) collect(v, file, out);
        return;
    }
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        if (key == "sprites" || key == "sprite") {
            // emplace leaves an existing entry alone, so an id keeps the file that was read first.
            if (value.is_string()) out.emplace(value.get<std::string>(), file);
            if (value.is_array())
                for (const auto& v : value)
                    if (v.is_string()) out.emplace(v.get<std::string>(), file);
        }
        // Descends even into a sprite field, so objects inside its array are searched too; a plain
        // string ends at the object check above.
        collect(value, file, out);
    }
}

}  // namespace

std::vector<SpriteNames::Named> SpriteNames::ofTheContent(const std::filesystem::path& assetsRoot) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(assetsRoot, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified; sorting makes the file reported for a shared id the same on
    // every machine.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> found;
    for (const auto& path : files) {
        std::ifstream in(path);
        // With exceptions off, malformed JSON comes back as a discarded value, and that file is
        // skipped.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_discarded()) collect(doc, path.lexically_relative(assetsRoot).generic_string(), found);
    }
    std::vector<Named> out;
    for (auto& [id, file] : found) out.push_back({id, file});
    return out;
}

}  // namespace orv
