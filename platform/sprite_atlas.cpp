/*
 * Reads a sprite atlas from JSON and writes it back: sheets are images of a page at some scale,
 * sprites are named rectangles on a page. load parses the file and passes the document to
 * fromJson, which takes the sheets first because each sprite is checked against the sheets of its
 * page. Malformed input ends in a ContentError naming the file, so a caller gets a complete atlas
 * or none. Lookups by name go through index_, which add keeps in step with sprites_.
 */
#include "platform/sprite_atlas.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/resources.h"

namespace orv {

SpriteAtlas SpriteAtlas::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(fmt::format("{}: cannot be read", file.string()));
    // With exceptions turned off, a syntax error yields a discarded value, so the failure can be
    // reported with the file's name.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw ContentError(fmt::format("{}: not valid JSON", file.string()));
    return fromJson(doc, file.string());
}

SpriteAtlas SpriteAtlas::fromJson(const nlohmann::json& doc, const std::string& fileName) {
    ContentReader root(doc, fileName);
    SpriteAtlas atlas;
    for (const ContentReader& s : root.array("sheets")) {
        AtlasSheet sheet{s.getString("file"), s.getInt("page", 0, {0, 1000}), s.getInt("scale", {1, 8}),
                         s.getInt("width", {1, 1 << 16}), s.getInt("height", {1, 1 << 16})};
        // The test is on the text alone: "../a.png" is refused, and so is "a..b.png".
        if (sheet.file.find("..") != std::string::npos || sheet.file.starts_with('/'))
            throw ContentError(fmt::format("{}: sheets: \"{}\" is not a file beside the atlas", fileName, sheet.file));
        atlas.addSheet(std::move(sheet));
    }
    for (const ContentReader& s : root.array("sprites")) {
        AtlasSprite sprite;
        sprite.name = s.getString("name");
        sprite.page = s.getInt("page", 0, {0, 1000});
        const std::vector<int> rect = s.ints("rect");
        constexpr int kMost = 1 << 16;  // no sheet is wider
        // The count is tested first, since the later tests index the list and max_element needs an
        // element to point at.
        if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 ||
            *std::max_element(rect.begin(), rect.end()) > kMost)
            throw ContentError(fmt::format("{}: {}: expected [x, y, width, height]", fileName, s.fieldPath("rect")));
        sprite.x = rect[0], sprite.y = rect[1], sprite.w = rect[2], sprite.h = rect[3];
        if (s.has("pivot")) {
            const nlohmann::json& p = s.raw()["pivot"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw ContentError(fmt::format("{}: {}: expected [x, y]", fileName, s.fieldPath("pivot")));
            sprite.pivotX = p[0].get<float>(), sprite.pivotY = p[1].get<float>();
        }
        if (s.has("border")) {
            const std::vector<int> b = s.ints("border");
            // Opposite borders may meet but not overlap: on a sprite 10 wide, left 4 with right 6
            // passes, left 5 with right 6 does not.
            if (b.size() != 4 || *std::min_element(b.begin(), b.end()) < 0 || b[0] + b[2] > sprite.w ||
                b[1] + b[3] > sprite.h)
                throw ContentError(fmt::format("{}: {}: expected [left, top, right, bottom] inside the sprite",
                                               fileName, s.fieldPath("border")));
            sprite.left = b[0], sprite.top = b[1], sprite.right = b[2], sprite.bottom = b[3];
        }
        sprite.stretch = s.getBool("stretch", false);
        // Rectangles are in 1x pixels and multiplied by a sheet's scale: x 100 with width 50 needs
        // a 2x sheet at least 300 wide.
        if (!atlas.sheet(sprite.page, 1))
            throw ContentError(
                fmt::format("{}: {}: page {} has no 1x sheet", fileName, s.fieldPath("page"), sprite.page));
        // The sprite lies inside its page's sheet at every scale: the 2x sheet is drawn from at twice the place.
        for (const AtlasSheet& sheet : atlas.sheets())
            if (sheet.page == sprite.page && (static_cast<long long>(sprite.x + sprite.w) * sheet.scale > sheet.width ||
                                              static_cast<long long>(sprite.y + sprite.h) * sheet.scale > sheet.height))
                throw ContentError(fmt::format("{}: {}: \"{}\" lies outside its {}x sheet {}", fileName,
                                               s.fieldPath("rect"), sprite.name, sheet.scale, sheet.file));
        // Must come before add, which would point the name at the later sprite and leave the
        // earlier one unreachable by find.
        if (atlas.find(sprite.name))
            throw ContentError(fmt::format("{}: the sprite \"{}\" is listed twice", fileName, sprite.name));
        atlas.add(std::move(sprite));
    }
    return atlas;
}

nlohmann::json SpriteAtlas::toJson() const {
    nlohmann::json sheets = nlohmann::json::array(), sprites = nlohmann::json::array();
    for (const AtlasSheet& s : sheets_)
        sheets.push_back(
            {{"file", s.file}, {"page", s.page}, {"scale", s.scale}, {"width", s.width}, {"height", s.height}});
    for (const AtlasSprite& s : sprites_) {
        nlohmann::json j = {
            {"name", s.name}, {"page", s.page}, {"rect", {s.x, s.y, s.w, s.h}}, {"pivot", {s.pivotX, s.pivotY}}};
        if (s.sliced()) j["border"] = {s.left, s.top, s.right, s.bottom};
        // Written only when true, as fromJson reads a missing key as false.
        if (s.stretch) j["stretch"] = true;
        sprites.push_back(std::move(j));
    }
    return {{"sheets", sheets}, {"sprites", sprites}};
}

void SpriteAtlas::add(AtlasSprite sprite) {
    // Comes before the push: size() is still the position the sprite will take, and its name has
    // not been moved away yet.
    index_[sprite.name] = sprites_.size();
    sprites_.push_back(std::move(sprite));
}

const AtlasSprite* SpriteAtlas::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &sprites_[it->second];
}

// Returns the first match in the order added, or nullptr, which fromJson and scales take to mean
// that the page lacks that scale.
const AtlasSheet* SpriteAtlas::sheet(int page, int scale) const {
    for (const AtlasSheet& s : sheets_)
        if (s.page == page && s.scale == scale) return &s;
    return nullptr;
}

// Lists in ascending order the scales that every page has. With page 0 at 1x and 2x but page 1
// only at 1x, the result is {1}; without sheets it is empty.
std::vector<int> SpriteAtlas::scales() const {
    std::set<int> pages, scales;
    for (const AtlasSheet& s : sheets_) pages.insert(s.page), scales.insert(s.scale);
    std::vector<int> out;
    for (int scale : scales)
        if (std::all_of(pages.begin(), pages.end(), [&](int p) { return sheet(p, scale) != nullptr; }))
            out.push_back(scale);
    return out;
}

}  // namespace orv
