// The picture sheets' atlas as the game reads it: the shipped one, and atlases an overlay may
// bring, which are refused with the file and the field rather than drawn from out of bounds.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "platform/sprite_atlas.h"

namespace orv {
namespace {

// Reads atlases from JSON and checks that sound ones are accepted and broken ones are refused with
// a ContentError that starts with the file and names what is wrong. The document built here has
// one page, as a 64 × 64 sheet at 1x and a 128 × 128 sheet at 2x, and the one sprite passed in,
// whose rectangle is in 1x pixels. The first test takes the shipped atlas through JSON and back;
// the second gives fromJson a table of faulty documents.
nlohmann::json atlasWith(const nlohmann::json& sprite, int sheet2xWidth = 128) {
    return {{"sheets",
             {{{"file", "s@1x.png"}, {"page", 0}, {"scale", 1}, {"width", 64}, {"height", 64}},
              {{"file", "s@2x.png"}, {"page", 0}, {"scale", 2}, {"width", sheet2xWidth}, {"height", 128}}}},
            {"sprites", {sprite}}};
}

TEST(SpriteAtlas, TheShippedAtlasReadsAndWritesBackTheSame) {
    const SpriteAtlas atlas = SpriteAtlas::load(std::filesystem::path(ORVANTA_ASSETS_DIR) / SpriteAtlas::kFile);
    const AtlasSprite* panel = atlas.find("ui/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->sliced());
    EXPECT_EQ(atlas.scales(), (std::vector<int>{1, 2}));
    const SpriteAtlas again = SpriteAtlas::fromJson(atlas.toJson(), "again");
    EXPECT_EQ(again.toJson(), atlas.toJson());
}

TEST(SpriteAtlas, ABrokenAtlasIsRefusedNamingTheFieldAndTheSprite) {
    struct Case {
        const char* name;
        nlohmann::json doc;
        const char* message;
    };
    const nlohmann::json fine = {{"name", "a"}, {"rect", {0, 0, 32, 32}}};
    // The numbers sit just past a limit: 40 + 32 = 72 exceeds the 64 of the 1x sheet, a width of
    // 32 needs 64 pixels at 2x where the sheet has 60, and borders of 20 + 20 exceed 32. For the
    // far rectangle, 2147483000 + 2000 does not fit a 32-bit int, so the bounds check must not
    // rely on such a sum.
    const Case cases[] = {
        {"a rectangle of three numbers", atlasWith({{"name", "a"}, {"rect", {0, 0, 32}}}),
         "sprites[0].rect: expected [x, y, width, height]"},
        {"a rectangle of no width", atlasWith({{"name", "a"}, {"rect", {0, 0, 0, 32}}}), "sprites[0].rect"},
        {"a rectangle far outside", atlasWith({{"name", "a"}, {"rect", {2147483000, 0, 2000, 32}}}), "sprites[0].rect"},
        {"outside the 1x sheet", atlasWith({{"name", "a"}, {"rect", {40, 0, 32, 32}}}),
         "\"a\" lies outside its 1x sheet"},
        {"outside a 2x sheet that is too small", atlasWith(fine, 60), "\"a\" lies outside its 2x sheet s@2x.png"},
        {"a page with no sheet", atlasWith({{"name", "a"}, {"page", 3}, {"rect", {0, 0, 8, 8}}}),
         "page 3 has no 1x sheet"},
        {"borders wider than the sprite",
         atlasWith({{"name", "a"}, {"rect", {0, 0, 32, 32}}, {"border", {20, 0, 20, 0}}}), "sprites[0].border"},
        {"a sheet outside the folder",
         {{"sheets", {{{"file", "../../etc/x.png"}, {"scale", 1}, {"width", 8}, {"height", 8}}}},
          {"sprites", nlohmann::json::array()}},
         "is not a file beside the atlas"},
        {"a sprite listed twice",
         [&] {
             nlohmann::json d = atlasWith(fine);
             d["sprites"].push_back(fine);
             return d;
         }(),
         "the sprite \"a\" is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)SpriteAtlas::fromJson(c.doc, "pictures/sprites.json");
            ADD_FAILURE() << "read";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("pictures/sprites.json: ", 0), 0u) << e.what();
        }
    }
    // The sprite shared by the cases above is accepted with the normal sheets, so those cases fail
    // because of what they change.
    EXPECT_NO_THROW((void)SpriteAtlas::fromJson(atlasWith(fine), "pictures/sprites.json"));
}

}  // namespace
}  // namespace orv
