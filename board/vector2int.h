// A 2D integer vector: grid addresses, big-blocker sizes and teleport links. (-1, -1) is used
// by the level description for "no link".
#pragma once

namespace orv {

struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;
    [[nodiscard]] static constexpr Vector2Int none() { return {-1, -1}; }
    [[nodiscard]] constexpr bool isNone() const { return x < 0 || y < 0; }
};

}  // namespace orv
