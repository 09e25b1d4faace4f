// The target marker: a blocker layer or a piece that counts towards a level target carries one.
// Target counters compare the pictures of what the markers sit on with the target's pictures;
// they read the markers from the list the markers keep of themselves (one per thread, as each
// thread runs a world of its own) rather than by searching the scene.
#pragma once

#include "platform/handle.h"
#include "platform/instance_list.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;

class TargetComponent : public Component, public InstanceList<TargetComponent> {
public:
    Handle<FieldBoard> field;  // the board the marked object belongs to
};

}  // namespace orv
