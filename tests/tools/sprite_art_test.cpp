// Pictures painted from sprite ids: which ids name a picture, and that pieces are told apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/sprite_names.h"
#include "tools/art/sprite_art.h"

namespace orv {
namespace {

// Opaque magenta, with alpha in the top byte. Red and blue are both FF, so the value reads the
// same in either channel order.
constexpr std::uint32_t kMagenta = 0xFFFF00FF;

TEST(SpriteArt, IdsTheGameUsesHavePictures) {
    // Several spellings are accepted for one thing: a colour by number or by name, the special
    // kind before the colour ("item/striped_v/3") or after it ("item/3/VERTICAL_STRIPED"), in
    // small or capital letters. An id dropped from this list is a spelling no longer checked here.
    for (const char* id : {"item/0",
                           "item/5",
                           "item/red",
                           "item/striped_v/3",
                           "item/striped_h/0",
                           "item/package/1",
                           "item/marmalade/2",
                           "item/timebomb/4",
                           "item/ingredient/1",
                           "item/multicolor",
                           "item/spiral",
                           "item/plus5",
                           "item/3/horizontal_striped",
                           "item/3/VERTICAL_STRIPED",
                           "item/ingredient",
                           "square/0",
                           "square/1",
                           "square/light",
                           "block/jelly/3",
                           "block/sugar/2",
                           "block/wire/1",
                           "block/solid/1",
                           "block/chocolate/1",
                           "block/spiral/2",
                           "block/undestroyable/1",
                           "block/big/1",
                           "block/marshmallow/3",
                           "block/chocospread/2",
                           "square/jelly/1",
                           "square/JellyBlock/2",
                           "square/sugar",
                           "square/SolidBlock/3",
                           "square/wire/1",
                           "square/choco/1",
                           "square/ChocoSpread/1",
                           "square/marshmello/1",
                           "square/thriving/1",
                           "square/UndestrBlock/1",
                           "square/BigBlock/1",
                           "ui/panel",
                           "ui/button",
                           "ui/pause",
                           "ui/gear",
                           "ui/star",
                           "ui/star/empty",
                           "ui/sound",
                           "ui/music",
                           "ui/off",
                           "ui/plus",
                           "ui/pack",
                           "ui/check",
                           "ui/uncheck",
                           "ui/boost",
                           "ui/boost/ExtraMoves",
                           "ui/boost/Packages",
                           "ui/boost/Stripes",
                           "ui/boost/ExtraTime",
                           "ui/boost/Bomb",
                           "ui/boost/MulticolorCandy",
                           "ui/boost/FreeMove",
                           "ui/boost/ExplodeArea",
                           "ui/boost/Marmalade",
                           "ui/reward/gems",
                           "ui/reward/lifes",
                           "ui/failed/moves",
                           "ui/failed/time",
                           "ui/failed/bomb",
                           "shape/circle",
                           "fx/particle",
                           "map/level"}) {
        // Starts as the wrong answer, so the check passes only if paint really sets it.
        bool known = false;
        Picture p = SpriteArt::paint(id, 32, 32, &known);
        EXPECT_TRUE(known) << id;
        // The flag alone would not notice an id that counts as known but is still painted as the
        // fallback box, so the middle pixel of the 32 x 32 picture is looked at too.
        EXPECT_NE(p.at(16, 16), kMagenta) << id;
    }
}

// Whatever the game draws by name has a picture: every id of the code's table and every one the
// shipped content names (a name missing here would be drawn as a magenta box).
TEST(SpriteArt, EverySpriteTheCodeAndTheContentNameHasAPicture) {
    // Missing ids are gathered with the place that names them and reported in one failure, so a
    // single run shows the whole list instead of the first gap.
    std::vector<std::string> missing;
    for (const std::string& id : SpriteNames::ofTheCode())
        if (!SpriteArt::knows(id)) missing.push_back(id + " (the code)");
    const auto named = SpriteNames::ofTheContent(ORVANTA_ASSETS_DIR);
    // If the scan of the assets folder found nothing, the loop below would have nothing to check
    // and the test would pass; this lower bound prevents that.
    EXPECT_GT(named.size(), 20u);
    for (const auto& n : named)
        if (!SpriteArt::knows(n.id)) missing.push_back(n.id + " (" + n.file + ")");
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

TEST(SpriteArt, UnknownIdsAreAMagentaBox) {
    // Near misses of valid ids: a number with a tail ("item/7x"), a negative one, an unknown kind,
    // a part too many ("block/jelly/1/2") or one left empty ("ui/"). "item/7" itself is valid,
    // since colours wrap, so the whole part has to be a number.
    for (const char* id : {"", "lava", "item", "item/7x", "item/-1", "item/0/sparkly", "item/0/package/2",
                           "item/sparkly/1", "item/striped_v/x", "square/lava/1", "square/jelly/two", "block/lava/1",
                           "block/jelly/1/2", "ui/", "ui/panel/big", "ui/boost/Sparkle", "ui/star/full/x"}) {
        // Set to true beforehand, so paint has to clear it for an unknown id.
        bool known = true;
        Picture p = SpriteArt::paint(id, 20, 10, &known);
        EXPECT_FALSE(known) << id;
        // `knows` and the flag from `paint` must agree, as the test of the game's ids above relies
        // on `knows` alone.
        EXPECT_FALSE(SpriteArt::knows(id)) << id;
        // The fallback box keeps the requested size. Unequal sides show up a swapped width and
        // height, and ASSERT stops the test before a pixel is read from a picture of the wrong
        // size.
        ASSERT_EQ(p.width, 20);
        ASSERT_EQ(p.height, 10);
        EXPECT_EQ(p.at(10, 5), kMagenta) << id;
    }
}

TEST(SpriteArt, SixPieceColoursAreDistinctAndColoursBeyondWrapAround) {
    std::set<std::uint32_t> centres;
    // A set keeps equal values once, so two pieces with the same colour at this point would leave
    // fewer than 6 entries. All six are sampled at the same spot, a little off the middle of the
    // 64 x 64 picture.
    for (int c = 0; c < 6; ++c) centres.insert(SpriteArt::paint("item/" + std::to_string(c), 64, 64).at(32, 40));
    EXPECT_EQ(centres.size(), 6u);
    // With six colours, 7 mod 6 = 1, so piece 7 must match piece 1 in every pixel.
    EXPECT_EQ(SpriteArt::paint("item/7", 64, 64).pixels, SpriteArt::paint("item/1", 64, 64).pixels);
}

TEST(SpriteArt, CornersOfAPieceAreTransparent) {
    Picture p = SpriteArt::paint("item/0", 64, 64);
    // Shifting by 24 leaves the alpha byte: 0 lets the board show through around the piece, 255 is
    // fully opaque.
    EXPECT_EQ(p.at(0, 0) >> 24, 0u);
    EXPECT_EQ(p.at(32, 32) >> 24, 255u);
}

TEST(SpriteArt, BlockerLayersAndSpecialKindsChangeThePicture) {
    // The number after a blocker's name is its layer, and each pair here differs in one respect
    // only: the layer, then striped against plain, then the direction of the stripes, always with
    // the same colour and size.
    EXPECT_NE(SpriteArt::paint("block/jelly/1", 48, 48).pixels, SpriteArt::paint("block/jelly/2", 48, 48).pixels);
    EXPECT_NE(SpriteArt::paint("item/striped_v/2", 48, 48).pixels, SpriteArt::paint("item/2", 48, 48).pixels);
    EXPECT_NE(SpriteArt::paint("item/striped_v/2", 48, 48).pixels, SpriteArt::paint("item/striped_h/2", 48, 48).pixels);
    // The two spellings of a vertical striped piece, kind first and colour first, must give
    // identical pixels, so content may use either.
    EXPECT_EQ(SpriteArt::paint("item/striped_v/2", 48, 48).pixels,
              SpriteArt::paint("item/2/vertical_striped", 48, 48).pixels);
}

}  // namespace
}  // namespace orv
