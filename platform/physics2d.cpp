/*
 * Answers point, ray and line queries over the enabled colliders. onEnable puts a collider in the
 * list and onDisable takes it out, and its physicsSlot_ is kept equal to its index there. linecast
 * goes through raycast to raycastAll, which gathers each collider's rayEntry and sorts by
 * distance. Shapes are worked out from the transform on every query, so a moved object needs no
 * update here.
 */
#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/world.h"

namespace orv {
namespace {
struct Box {
    float minX, minY, maxX, maxY;
};

Box worldBox(const Collider2D& c) {
    Vec3 p = c.transform().position();
    Vec3 s = c.transform().lossyScale();
    float cx = p.x + c.offset.x * s.x, cy = p.y + c.offset.y * s.y;
    // fabs keeps min below max under a negative scale: size 2 at scale -3 gives a half width of 3.
    // The offset keeps its sign, so it is mirrored with the object.
    float hw = std::fabs(c.size.x * s.x) / 2, hh = std::fabs(c.size.y * s.y) / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

Vec2 circleCenter(const Collider2D& c, float& radius) {
    Vec3 p = c.transform().position();
    Vec3 s = c.transform().lossyScale();
    // The larger axis sets the radius, so the shape stays round: 0.5 at scale (2, -3) gives 1.5.
    radius = c.radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {p.x + c.offset.x * s.x, p.y + c.offset.y * s.y};
}
}  // namespace

bool Collider2D::overlapsPoint(Vec2 w) const {
    if (shape == Shape::Circle) {
        float r = 0;
        Vec2 c = circleCenter(*this, r);
        return (w - c).sqrMagnitude() <= r * r;
    }
    Box b = worldBox(*this);
    return w.x >= b.minX && w.x <= b.maxX && w.y >= b.minY && w.y <= b.maxY;
}

std::optional<float> Collider2D::rayEntry(Vec2 o, Vec2 d, float maxDistance) const {
    d = d.normalized();
    if (d.sqrMagnitude() == 0) return overlapsPoint(o) ? std::optional<float>(0.0f) : std::nullopt;
    if (shape == Shape::Circle) {
        float r = 0;
        Vec2 c = circleCenter(*this, r);
        Vec2 oc = o - c;
        float b = Vec2::dot(oc, d), cc = oc.sqrMagnitude() - r * r;
        if (cc <= 0) return 0.0f;  // starts inside
        float disc = b * b - cc;
        if (disc < 0) return std::nullopt;
        // The nearer root is the entry. From (-3, 0) along (1, 0) to a circle of radius 1 at the
        // origin, b is -3, cc is 8, disc is 1 and t is 2.
        float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return std::nullopt;
        return t;
    }
    Box bx = worldBox(*this);
    // The stretch of ray inside both pairs of sides. Starting at 0 makes an origin inside the box
    // report 0 and rules out a box behind it.
    float tmin = 0, tmax = maxDistance;
    const float o2[2] = {o.x, o.y}, d2[2] = {d.x, d.y}, lo[2] = {bx.minX, bx.minY}, hi[2] = {bx.maxX, bx.maxY};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to these sides lies between them all along or not at all; this also
        // avoids dividing by almost zero.
        if (std::fabs(d2[i]) < 1e-9f) {
            if (o2[i] < lo[i] || o2[i] > hi[i]) return std::nullopt;
        } else {
            float t1 = (lo[i] - o2[i]) / d2[i], t2 = (hi[i] - o2[i]) / d2[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return std::nullopt;
        }
    }
    return tmin;
}

void Collider2D::onEnable() { World::current().physics().add(this); }
void Collider2D::onDisable() { World::current().physics().remove(this); }

void Physics2D::add(Collider2D* c) {
    if (c->physicsSlot_ >= 0) return;
    c->physicsSlot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
}

void Physics2D::remove(Collider2D* c) {
    if (c->physicsSlot_ < 0) return;
    colliders_[static_cast<std::size_t>(c->physicsSlot_)] = nullptr;
    c->physicsSlot_ = -1;
    // With 4 colliders the first removal gives 2 < 4 and leaves a hole; the second gives 4 < 4, so
    // the list is closed up. Order is kept, but every slot must be renumbered or a later remove
    // would clear another collider's entry.
    if (++holes_ * 2 < colliders_.size()) return;
    std::erase(colliders_, nullptr);
    holes_ = 0;
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->physicsSlot_ = static_cast<int>(i);
}

bool Physics2D::usable(const Collider2D* c, const std::vector<std::string>& layers) const {
    // Null entries are the holes left by remove().
    if (!c || !c->isActiveAndEnabled()) return false;
    return layers.empty() || std::find(layers.begin(), layers.end(), c->layer) != layers.end();
}

Collider2D* Physics2D::overlapPoint(Vec2 p, const std::vector<std::string>& layers) const {
    // The most recently enabled collider wins, as the one drawn on top.
    for (auto it = colliders_.rbegin(); it != colliders_.rend(); ++it)
        if (usable(*it, layers) && (*it)->overlapsPoint(p)) return *it;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 p, const std::vector<std::string>& layers) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_)
        if (usable(c, layers) && c->overlapsPoint(p)) out.push_back(c);
    return out;
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 o, Vec2 d, float distance,
                                                const std::vector<std::string>& layers) const {
    std::vector<RaycastHit2D> hits;
    Vec2 dir = d.normalized();
    for (Collider2D* c : colliders_) {
        if (!usable(c, layers)) continue;
        if (auto t = c->rayEntry(o, dir, distance)) hits.push_back({c, o + dir * *t, *t});
    }
    // Stable, so colliders at equal distance, such as those containing the origin, stay in
    // enabling order and raycast returns the earliest.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::raycast(Vec2 o, Vec2 d, float distance, const std::vector<std::string>& layers) const {
    auto hits = raycastAll(o, d, distance, layers);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

RaycastHit2D Physics2D::linecast(Vec2 from, Vec2 to, const std::vector<std::string>& layers) const {
    return raycast(from, to - from, (to - from).magnitude(), layers);
}

Physics2D& Physics2D::current() { return World::current().physics(); }

}  // namespace orv
