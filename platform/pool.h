// Object pooling: objects that come and go often (pieces, popups, effects) are deactivated and
// kept for reuse instead of being destroyed. The pool makes new ones from its factory when empty.
#pragma once

#include <functional>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class ObjectPool {
public:
    using Factory = std::function<GameObject&()>;
    explicit ObjectPool(Factory factory) : factory_(std::move(factory)) {}

    // An inactive pooled object made active again, or a new one.
    GameObject& get() {
        while (!free_.empty()) {
            Handle<GameObject> h = free_.back();
            free_.pop_back();
            if (h && !h->destroyed()) {
                h->setActive(true);
                return *h;
            }
        }
        ++created_;
        GameObject& obj = factory_();
        obj.setActive(true);
        return obj;
    }

    // Deactivates the object and keeps it for the next `get`.
    void release(GameObject& obj) {
        obj.setActive(false);
        free_.emplace_back(&obj);
    }

    [[nodiscard]] int freeCount() const { return static_cast<int>(free_.size()); }
    [[nodiscard]] int createdCount() const { return created_; }

private:
    Factory factory_;
    std::vector<Handle<GameObject>> free_;
    int created_ = 0;
};

}  // namespace orv
