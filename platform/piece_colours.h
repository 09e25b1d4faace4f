// The six piece colours, clear and far apart so that a glance tells them apart: the pictures the
// board draws and the score popups over it use the same ones.
#pragma once

#include <array>

#include "platform/math.h"

namespace orv {

inline constexpr std::array<Color, 6> kPieceColours{{
    {0.93f, 0.16f, 0.20f, 1},  // red
    {1.00f, 0.83f, 0.12f, 1},  // yellow
    {0.22f, 0.80f, 0.30f, 1},  // green
    {0.18f, 0.48f, 0.96f, 1},  // blue
    {0.66f, 0.30f, 0.92f, 1},  // purple
    {1.00f, 0.52f, 0.08f, 1},  // orange
}};

}  // namespace orv
