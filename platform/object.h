// Scene objects and their components: the building blocks every game class is made of.
// A GameObject has a name, an active flag, a transform, children and components; components
// get the lifecycle calls (awake, onEnable, start, update, fixedUpdate, lateUpdate, onDisable,
// onDestroy) from the World that runs the frame. Destruction is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace orv {

class GameObject;
class Scene;
class World;

// Where an object is: its local position, scale and rotation (about z) relative to its parent.
// The world values are kept once worked out and marked stale when the object's own local values,
// its parent, or any of its ancestors' change, so a piece at rest costs nothing to look up.
// Every change of the local values goes through the setters for that reason.
class Transform {
public:
    [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local);
    [[nodiscard]] const Vec3& localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);
    [[nodiscard]] float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees);

    [[nodiscard]] Vec3 position() const {
        if (stale_) refresh();
        return position_;
    }
    void setPosition(Vec3 world);
    [[nodiscard]] Vec3 lossyScale() const {
        if (stale_) refresh();
        return lossyScale_;
    }
    [[nodiscard]] float rotation() const {
        if (stale_) refresh();
        return rotation_;
    }
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
    [[nodiscard]] GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
    // Marks this transform and everything under it stale. A stale transform has only stale
    // transforms under it (a child is worked out after its parent), so the walk stops at one.
    void markStale();
    void refresh() const;

    GameObject* owner_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    mutable bool stale_ = true;
    mutable float rotation_ = 0;
    mutable Vec3 position_{};
    mutable Vec3 lossyScale_{1, 1, 1};
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& name() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Timed sequences owned by this component: they stop when its object is deactivated or destroyed.
    RoutineRef startRoutine(Routine routine);
    void stopRoutine(const RoutineRef& routine);
    void stopAllRoutines();

    [[nodiscard]] const Liveness& liveness() const { return liveness_; }
    [[nodiscard]] bool destroyed() const { return !liveness_.alive() || destroying_; }

    template <class T>
    [[nodiscard]] T* getComponent() const;

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions only note that the component has nothing to do in that pass, so that the
    // world drops it from that pass's list after the first call.
    virtual void update() { idlePasses_ |= kNoUpdate; }
    virtual void fixedUpdate() { idlePasses_ |= kNoFixedUpdate; }
    virtual void lateUpdate() { idlePasses_ |= kNoLateUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroying_ = false;
    bool ownedRoutine_ = false;  // a routine was ever started on it, so destruction must look for them
    static constexpr unsigned char kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4;
    unsigned char idlePasses_ = 0;
    // Where the world keeps it in the lists of the three frame passes; -1 when not there.
    int slots_[3] = {-1, -1, -1};
    // The tag of the type it was made as (see KindTag), set when it is added to its object.
    const void* kindTag_ = nullptr;
    Liveness liveness_;
    friend class Scheduler;
};

// One address per component type: a component made as T carries &KindTag<T>::tag, so a search for
// a final type compares two addresses instead of type records (whose comparison can fall back to
// comparing their names).
template <class T>
struct KindTag {
    static constexpr char tag = 0;
};

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object under `parent`, or as a root of the current world's scene.
    static GameObject& create(std::string name, GameObject* parent = nullptr);

    std::string name;
    std::string tag;
    int layer = 0;

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool value);

    // The parent, or nullptr for a scene root.
    [[nodiscard]] GameObject* parent() const { return parent_ && !parent_->isSceneRoot_ ? parent_ : nullptr; }
    void setParent(GameObject* newParent, bool keepWorldPosition = true);
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] GameObject* child(int index) const;
    // Walks child names: find("Image/Boosters/Boost1"). Inactive children are found too.
    [[nodiscard]] GameObject* find(std::string_view path) const;
    [[nodiscard]] bool isChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    [[nodiscard]] T* getComponent() const;
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Calls `visit` with each component getComponentsInChildren would list, in its order, and
    // builds no list; `visit` must leave the objects and their components as they are.
    template <class T, class Visit>
    void forEachComponentInChildren(Visit&& visit, bool includeInactive = false) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    [[nodiscard]] const Liveness& liveness() const { return liveness_; }
    [[nodiscard]] bool destroyed() const { return !liveness_.alive() || destroying_; }
    [[nodiscard]] Scene* scene() const { return scene_; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void attachComponent(std::unique_ptr<Component> c);
    void updateActiveInHierarchy(bool parentActive);
    void collect(std::vector<GameObject*>& out, bool includeInactive) const;
    // The component as a T, or nullptr.
    template <class T>
    [[nodiscard]] static T* kindOf(Component* c);

    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool isSceneRoot_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The component of a final type the last search found (see getComponent).
    mutable const std::type_info* foundType_ = nullptr;
    mutable Component* found_ = nullptr;
    Liveness liveness_;
};

// Shorthand for destroying at the end of the frame (after `delay` scaled seconds).
void destroy(GameObject* obj, float delay = 0);
void destroy(Component* component);

inline Transform& Component::transform() const { return gameObject_->transform(); }

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    ref.kindTag_ = &KindTag<T>::tag;
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::kindOf(Component* c) {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from a final type: the cast would succeed exactly when the type is T,
        // which the tag it was made with tells without the cast's walk.
        if (c->kindTag_) return c->kindTag_ == &KindTag<T>::tag ? static_cast<T*>(c) : nullptr;
        // Otherwise its type record does (the address settles it at once; the full comparison is
        // for two copies of one record, as libraries loaded apart can give).
        const std::type_info& type = typeid(*c);
        return &type == &typeid(T) || type == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* GameObject::getComponent() const {
    // The last component of a final type found is kept until a component is added or goes.
    if constexpr (std::is_final_v<T>)
        if (foundType_ == &typeid(T)) return static_cast<T*>(found_);
    for (const auto& c : components_)
        if (T* t = kindOf<T>(c.get()); t && !c->destroying_) {
            if constexpr (std::is_final_v<T>) {
                foundType_ = &typeid(T);
                found_ = t;
            }
            return t;
        }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    collect(all, includeInactive);
    for (GameObject* o : all)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    forEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
    return out;
}

template <class T, class Visit>
void GameObject::forEachComponentInChildren(Visit&& visit, bool includeInactive) const {
    // The objects in the order collect takes them: this one, then each child's subtree.
    if (!includeInactive && !activeInHierarchy_) return;
    if (destroying_) return;
    for (const auto& c : components_)
        if (T* t = kindOf<T>(c.get()); t && !c->destroying_) visit(t);
    for (const auto& child : children_) child->forEachComponentInChildren<T>(visit, includeInactive);
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

}  // namespace orv
