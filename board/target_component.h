// The target marker: a blocker layer or a piece that counts towards a level target carries one.
// Target counters compare the pictures of what the markers sit on with the target's pictures;
// they read the markers from the list the markers keep of themselves (one per thread, as each
// thread runs a world of its own) rather than by searching the scene.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;

class TargetComponent : public Component {
public:
    TargetComponent() {
        slot_ = all_.size();
        all_.push_back(this);
    }
    ~TargetComponent() override {
        // The last marker takes this one's place.
        all_[slot_] = all_.back();
        all_[slot_]->slot_ = slot_;
        all_.pop_back();
    }
    TargetComponent(const TargetComponent&) = delete;
    TargetComponent& operator=(const TargetComponent&) = delete;

    Handle<FieldBoard> field;  // the board the marked object belongs to

    // Every marker of this thread that exists, in no particular order; those of an inactive or
    // dying object, or of another world of the thread, included.
    [[nodiscard]] static const std::vector<TargetComponent*>& All() { return all_; }

private:
    static inline thread_local std::vector<TargetComponent*> all_;
    std::size_t slot_ = 0;
};

}  // namespace orv
