// Small value types of the engine layer: 2D/3D vectors, colours, and the helpers that game code
// uses for positions, tweens and easing. Plain structs so that they copy freely.
#pragma once

#include <algorithm>
#include <cmath>

namespace orv {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float sqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] Vec2 normalized() const {
        float m = magnitude();
        return m > 1e-6f ? Vec2{x / m, y / m} : Vec2{};
    }
    [[nodiscard]] static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    [[nodiscard]] static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point at z = 0
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] constexpr Vec2 xy() const { return {x, y}; }
    [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    [[nodiscard]] static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    [[nodiscard]] static constexpr Vec3 one() { return {1, 1, 1}; }
    [[nodiscard]] static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    [[nodiscard]] static Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
        Vec3 d = to - from;
        float m = d.magnitude();
        if (m <= maxStep || m < 1e-7f) return to;
        return from + d / m * maxStep;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// a + b, held at the largest or smallest 32-bit value instead of wrapping around: stored counters
// (the balance, running totals) must never turn negative by overflowing.
[[nodiscard]] inline int saturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > 2147483647LL) return 2147483647;
    if (sum < -2147483648LL) return static_cast<int>(-2147483648LL);
    return static_cast<int>(sum);
}

namespace mathf {
[[nodiscard]] inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
[[nodiscard]] inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline bool approximately(float a, float b) { return std::fabs(a - b) < 1e-5f; }
// The nearest whole number, halves away from zero: what std::lround gives for any float below
// 2^31 in size, without the library call. In double the sum is exact (or, for a float too small
// to matter, lands next to one half), so cutting off the fraction rounds it.
[[nodiscard]] inline long roundHalfAway(float v) {
    const double d = v;
    return static_cast<long>(d < 0 ? d - 0.5 : d + 0.5);
}
}  // namespace mathf

}  // namespace orv
