// 2D colliders on named layers and the queries that game code makes against them: which collider
// is under a point, what a ray or a line meets. Queries scan the active colliders of the asked
// layers, which is enough for a board of a few hundred pieces.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vec2 size{1, 1};      // box, in local units (scaled by the object's scale)
    float radius = 0.5f;  // circle
    Vec2 offset{};
    std::string layer = "Default";

    [[nodiscard]] bool overlapsPoint(Vec2 world) const;
    // Distance along the ray at which it enters the collider, if it does within maxDistance.
    [[nodiscard]] std::optional<float> rayEntry(Vec2 origin, Vec2 direction, float maxDistance) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics2D;
    int physicsSlot_ = -1;  // its place in the physics list while enabled
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    void add(Collider2D* c);
    void remove(Collider2D* c);

    // An empty layer list means every layer.
    [[nodiscard]] Collider2D* overlapPoint(Vec2 point, const std::vector<std::string>& layers = {}) const;
    [[nodiscard]] std::vector<Collider2D*> overlapPointAll(Vec2 point,
                                                           const std::vector<std::string>& layers = {}) const;
    [[nodiscard]] RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance,
                                       const std::vector<std::string>& layers = {}) const;
    [[nodiscard]] std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                       const std::vector<std::string>& layers = {}) const;
    [[nodiscard]] RaycastHit2D linecast(Vec2 from, Vec2 to, const std::vector<std::string>& layers = {}) const;

    static Physics2D& current();

private:
    [[nodiscard]] bool usable(const Collider2D* c, const std::vector<std::string>& layers) const;
    // In the order they were enabled; a removed collider leaves a hole that is closed once holes
    // are half of the list, so adding and removing stay constant time.
    std::vector<Collider2D*> colliders_;
    std::size_t holes_ = 0;
};

}  // namespace orv
