/*
 * Game objects form a tree in which each parent owns its children and components, and each object
 * carries a transform relative to its parent. World position, scale and rotation are kept and
 * worked out again only after a change has marked them stale. Active state flows down the same
 * tree, and the world is told of each object whose effective state changes. Components reach the
 * world for registration, enabling and timed routines. Creating objects, attaching components and
 * handling routines need a current world; destructors and state changes also work without one.
 */
#include "platform/object.h"

#include <cmath>

#include "platform/log.h"
#include "platform/world.h"

namespace orv {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec3 rotateZ(Vec3 v, float degrees) {
    // Returns the vector unchanged, so unrotated objects pick up no rounding error.
    if (degrees == 0) return v;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- Transform ----

void Transform::setLocalPosition(Vec3 local) {
    localPosition_ = local;
    markStale();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    markStale();
}

void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    markStale();
}

// A stale transform has only stale descendants, which is why the walk may stop at the first one
// already marked. Refreshing keeps this true by bringing the parent up to date first.
void Transform::markStale() {
    if (stale_) return;
    stale_ = true;
    if (owner_)
        for (const auto& c : owner_->children_) c->transform_.markStale();
}

// The world values as the parent chain gives them, each worked out exactly as a walk up the
// chain would, so that a kept value never differs from a fresh one.
void Transform::refresh() const {
    const GameObject* p = owner_ ? owner_->parent() : nullptr;
    if (!p) {
        position_ = localPosition_;
        lossyScale_ = localScale_;
        rotation_ = localRotation_;
    } else {
        const Transform& up = p->transform_;
        if (up.stale_) up.refresh();
        position_ = up.transformPoint(localPosition_);
        // Scales multiply axis by axis and ignore rotation, so under a rotated, unevenly scaled
        // parent this only approximates the true shape.
        lossyScale_ = Vec3::scale(up.lossyScale_, localScale_);
        rotation_ = up.rotation_ + localRotation_;
    }
    stale_ = false;
}

// Scale, then rotation, then offset, repeated up to the root from local values, not kept ones.
// With scale 2, rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2),
// then (10, 2).
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 scaled = Vec3::scale(local, localScale_);
    Vec3 inParent = rotateZ(scaled, localRotation_) + localPosition_;
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? p->transform().transformPoint(inParent) : inParent;
}

// Undoes transformPoint in the opposite order, starting from the outermost parent. An axis scaled
// to 0 cannot be undone and gives 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    Vec3 inParent = p ? p->transform().inverseTransformPoint(world) : world;
    Vec3 v = rotateZ(inParent - localPosition_, -localRotation_);
    auto safe = [](float a, float s) { return s == 0 ? 0 : a / s; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

void Transform::setPosition(Vec3 world) {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    setLocalPosition(p ? p->transform().inverseTransformPoint(world) : world);
}

// ---- Component ----

Component::~Component() = default;

// Needs a component already attached to an object.
const std::string& Component::name() const { return gameObject_->name; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (World* w = World::currentOrNull()) w->componentEnabledChanged(this);
}

// The component's own enabled flag is not consulted: a disabled component on an active object can
// still start a routine. A refused start returns an empty reference, which stopRoutine accepts and
// ignores.
RoutineRef Component::startRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed()) {
        Log::errorf("A timed sequence cannot start on '{}': its object is inactive", gameObject_ ? name() : "?");
        return {};
    }
    return RoutineRef(World::current().routines().start(*this, std::move(routine)));
}

void Component::stopRoutine(const RoutineRef& routine) {
    if (auto s = routine.lock()) World::current().routines().stop(s);
}

void Component::stopAllRoutines() { World::current().routines().stopOwnedBy(*this); }

// ---- GameObject ----

GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), scene_(scene) { transform_.owner_ = this; }

GameObject::~GameObject() {
    // Children first, then own components, so that nothing sees a half-destroyed parent.
    children_.clear();
    // The world may already be gone at this point. All components are marked dead and unregistered
    // before the first one is freed.
    World* w = World::currentOrNull();
    for (auto& c : components_) {
        c->liveness_.kill();
        if (w) w->unregisterComponent(c.get());
    }
    components_.clear();
    liveness_.kill();
}

GameObject& GameObject::create(std::string name, GameObject* parent) {
    World& w = World::current();
    GameObject* host = parent ? parent : &w.scene().root();
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), host->scene_));
    GameObject& ref = *obj;
    ref.parent_ = host;
    // Copied directly, so creating an object sends no activation notice to the world.
    ref.activeInHierarchy_ = host->activeInHierarchy_;
    host->children_.push_back(std::move(obj));
    return ref;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// Takes the first matching child at each step and does not go back to try another of the same
// name. Inactive objects are found, those being destroyed are skipped, and an empty path gives the
// object itself.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name == part && !c->destroying_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);  // NOLINT: find hands out a mutable child of a const walk
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    GameObject* host = newParent ? newParent : (scene_ ? &scene_->root() : nullptr);
    // Moving an object under itself or one of its descendants would cut the branch off from the
    // tree in a loop of ownership.
    if (!host || host == parent_ || host == this || host->isChildOf(*this)) return;
    // Read before the move, while the old parents still determine it.
    Vec3 world = transform_.position();
    std::unique_ptr<GameObject> self;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == this) {
            // Ownership is taken out first, since erasing a filled slot would delete this object.
            self = std::move(*it);
            siblings.erase(it);
            break;
        }
    parent_ = host;
    scene_ = host->scene_;
    host->children_.push_back(std::move(self));
    transform_.markStale();
    // Only the position is preserved; rotation and scale keep their local values and so follow the
    // new parent.
    if (keepWorldPosition) transform_.setPosition(world);
    updateActiveInHierarchy(host->activeInHierarchy_);
}

void GameObject::setActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Under an inactive parent the effective state stays false, so only activeSelf_ changes until
    // that parent becomes active.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    updateActiveInHierarchy(parentActive);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through this value, so if it is unchanged the whole
    // branch is already right.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World* w = World::currentOrNull();
    if (w) {
        if (now) w->objectActivated(*this);
        else w->objectDeactivated(*this);
    }
    // The world hears of a parent before its children. An index stays usable if the list grows
    // during a notification, where an iterator might not.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy(now);
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before registration, so the world receives a component that knows its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    foundType_ = nullptr;
    World::current().registerComponent(raw);
}

void GameObject::collect(std::vector<GameObject*>& out, bool includeInactive) const {
    // Leaves out the whole branch, as nothing below an inactive object is active.
    if (!includeInactive && !activeInHierarchy_) return;
    if (destroying_) return;
    out.push_back(const_cast<GameObject*>(this));  // NOLINT: queries hand out mutable objects
    for (const auto& c : children_) c->collect(out, includeInactive);
}

void destroy(GameObject* obj, float delay) {
    if (obj) World::current().destroy(obj, delay);
}

void destroy(Component* component) {
    if (component) World::current().destroy(component);
}

}  // namespace orv
