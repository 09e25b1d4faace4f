// The size each sprite is painted at on the 1x sheets (the 2x sheets double it), chosen for the
// largest size the game draws it at on its 720 x 1280 screen, and the panels' nine-slice borders.
#pragma once

#include <string_view>

namespace orv {

struct SpriteSize {
    int w = 96, h = 96;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool stretch = false;
};

[[nodiscard]] inline SpriteSize spriteSizeOf(std::string_view id) {
    auto is = [&](std::string_view prefix) { return id.starts_with(prefix); };
    auto square = [](int side) { return SpriteSize{side, side}; };
    auto sliced = [](int w, int h, int l, int t, int r, int b) { return SpriteSize{w, h, l, t, r, b}; };
    // A panel's corner is rounded 28 pixels and a button's 30 at these sizes, as on the screen.
    if (id == "ui/panel" || id == "shape/rounded") return sliced(112, 112, 36, 36, 36, 36);
    if (id == "ui/button") return sliced(100, 100, 38, 38, 38, 38);
    if (id == "ui/bar") return sliced(64, 32, 16, 0, 16, 0);
    if (id == "ui/frame") return sliced(100, 100, 24, 24, 24, 24);  // its corner: 20 pixels
    if (id == "shape/rect") return {8, 8, 0, 0, 0, 0, true};
    if (id == "fx/beam") return {128, 32, 0, 0, 0, 0, true};
    if (is("square/") || is("block/")) return {88, 88, 0, 0, 0, 0, true};
    if (is("item/")) return square(88);
    if (is("ui/reward/")) return square(192);
    if (is("ui/boost") || is("ui/failed/") || id == "ui/heart") return square(160);
    if (is("ui/star") || is("target/")) return square(64);
    if (is("effect/")) return square(288);
    if (id == "map/dot") return square(32);
    if (id == "ui/hand") return square(128);
    if (is("map/")) return square(112);
    if (is("fx/")) return square(128);
    return square(96);
}

}  // namespace orv
