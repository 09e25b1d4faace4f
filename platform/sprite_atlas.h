// The picture sheets' atlas: where each sprite lies on the sheets under assets/pictures/, read from
// "pictures/sprites.json". One layout, drawn at two scales: a sprite's rectangle is in pixels of the
// 1x sheets, and the 2x sheets hold the same sprites at twice the size in the same places, doubled.
// A sprite may be sliced in nine (`border`, the unstretched edges of a panel) or stretched to fill
// what it is drawn in (`stretch`); otherwise it keeps its shape, centred in its box.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace orv {

struct AtlasSprite {
    std::string name;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;                // on the 1x sheet
    float pivotX = 0.5f, pivotY = 0.5f;            // the point drawn at the sprite's position, 0..1 from the top left
    int left = 0, top = 0, right = 0, bottom = 0;  // nine-slice borders, 1x pixels; all 0: not sliced
    bool stretch = false;

    [[nodiscard]] bool sliced() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

struct AtlasSheet {
    std::string file;  // beside the atlas
    int page = 0;
    int scale = 1;
    int width = 0, height = 0;  // pixels of the file
};

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    // Reads an atlas; a ContentError names the file and what is wrong with it.
    [[nodiscard]] static SpriteAtlas load(const std::filesystem::path& file);
    [[nodiscard]] static SpriteAtlas fromJson(const nlohmann::json& doc, const std::string& fileName);
    [[nodiscard]] nlohmann::json toJson() const;

    void add(AtlasSprite sprite);
    void addSheet(AtlasSheet sheet) { sheets_.push_back(std::move(sheet)); }

    [[nodiscard]] const AtlasSprite* find(std::string_view name) const;
    [[nodiscard]] const std::vector<AtlasSprite>& sprites() const { return sprites_; }
    [[nodiscard]] const std::vector<AtlasSheet>& sheets() const { return sheets_; }
    // The sheet of `page` at `scale`; nothing when the atlas has none.
    [[nodiscard]] const AtlasSheet* sheet(int page, int scale) const;
    // The scales every page has, smallest first.
    [[nodiscard]] std::vector<int> scales() const;

    // The atlas's path under the assets folder.
    static constexpr const char* kFile = "pictures/sprites.json";

private:
    std::vector<AtlasSprite> sprites_;
    std::map<std::string, std::size_t, std::less<>> index_;
    std::vector<AtlasSheet> sheets_;
};

}  // namespace orv
