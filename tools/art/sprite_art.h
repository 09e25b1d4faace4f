// The recipes of the game's pictures: each sprite id painted in code at any size. orvanta-bake
// paints them into the picture sheets under assets/pictures/, which is what the game draws; the
// recipes stay here to make the sheets again. An id that names no picture is painted as a magenta
// box, so that it shows.
//
// Ids, by first part:
//   item/<colour>                a plain piece: colour 0-5 (or red, yellow, green, blue, purple, orange)
//   item/<kind>/<colour>         a special piece (also item/<colour>/<kind>); kind striped_v, striped_h,
//                                package, marmalade, ingredient, timebomb, spiral (or the ItemsTypes names)
//   item/<kind>                  a piece with no colour: item/multicolor, item/spiral, ...; item/plus5
//   square/<n>, square/light, square/dark   a board square; odd n is the dark one of the checkerboard
//   block/<blocker>[/<layers>]   a blocker layer (also square/<blocker>/<layers>): jelly, sugar, wire,
//                                solid, chocolate, spiral, undestroyable, big, marshmallow, chocospread,
//                                thriving, or the SquareTypes names (JellyBlock, SugarSquare, ...)
//   ui/<panel|button|bar|frame|circle|star|heart|gem|coin|lock|close|check|uncheck|back|play|pause|gear|plus|
//      off|sound|music|pack|boost>, ui/boost/<BoostType name>, ui/star/empty, ui/reward/<gems|lifes>,
//      ui/failed/<moves|time|bomb>
//   shape/<rect|circle|rounded>, fx/<particle|glow|ring|beam|star>, map/<level|locked|dot|avatar>
// Pictures meant to be tinted (ui/, shape/, fx/) are painted in white and greys.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv {

// Straight-alpha pixels, top row first, each 0xAARRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class SpriteArt {
public:
    // Paints `id` at `width` x `height` pixels; `known`, when given, says whether the id named a
    // picture (an unknown id gets the magenta box).
    // `pixelScale` is the picture's pixels per pixel of the logical screen (2 for the 2x sheets).
    [[nodiscard]] static Picture paint(std::string_view id, int width, int height, bool* known = nullptr,
                                       float pixelScale = 1);
    [[nodiscard]] static bool knows(std::string_view id);
};

}  // namespace orv
