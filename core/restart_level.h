// The marker a level restart leaves behind: an object that survives the scene reload, waits until
// the new scene's level controller has started, logs "restart", runs the game-start check and
// removes itself. While it exists, entering the map shows the map instead of a test level.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class RestartLevel : public Component {
public:
    // Creates the marker object (kept across scene loads).
    static RestartLevel& create();
    // Whether a marker object exists in the world.
    [[nodiscard]] static bool exists();

protected:
    void start() override;

private:
    Routine startLevelWhenReady();
};

}  // namespace orv
