// Where the in-level and map counters sit on the 720 × 1280 portrait screen, in logical pixels
// with y growing upwards. A banner may show along the top of the screen (320 × 50 at 2 logical
// pixels each on this screen), so the top strip holds nothing a player reads or taps; the board is
// framed in the band between the targets row and the boost bar.
#pragma once

namespace orv::layout {

inline constexpr float kScreenWidth = 720;
inline constexpr float kScreenHeight = 1280;

// The strip along the top of the screen kept free for a banner.
inline constexpr float kTopStrip = 100;
// Everything the player needs stays under this line.
inline constexpr float kFreeTop = kScreenHeight - kTopStrip;

// The in-level top bar: level number, moves or time, score, target score and the score bar.
inline constexpr float kTopBarHeight = 190;
inline constexpr float kTopBarY = kFreeTop - 3 - kTopBarHeight / 2;
inline constexpr float kLevelY = kFreeTop - 35;
inline constexpr float kLimitY = kFreeTop - 90;
inline constexpr float kScoreY = kFreeTop - 85;
inline constexpr float kTargetScoreY = kFreeTop - 135;
inline constexpr float kScoreBarY = kFreeTop - 175;

// The targets row and the pause button beside it, under the top bar.
inline constexpr float kTargetsY = 920;
inline constexpr float kTargetSlotSize = 78;

// The band the board is framed in: under the targets row (and their counts), over the boost bar.
inline constexpr float kBoardAreaTop = 862;
inline constexpr float kBoardAreaBottom = 180;

// The map's counters (lives, balance, settings) along the top, under the strip, on a bar that
// reaches from here to the top of the screen: the map is seen, and tapped, only below it.
inline constexpr float kMapBarY = kFreeTop - 60;
inline constexpr float kMapBarBottom = kMapBarY - 100;

}  // namespace orv::layout
