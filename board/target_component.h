// The target marker: a blocker layer or a piece that counts towards a level target carries one.
// Target counters find them in the scene and compare the pictures of what they sit on with the
// target's pictures.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class FieldBoard;

class TargetComponent : public Component {
public:
    Handle<FieldBoard> field;  // the board the marked object belongs to
};

}  // namespace orv
