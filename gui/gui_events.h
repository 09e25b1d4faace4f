// The buttons over the board and the map that open the settings and the pause popup: settings
// at any time (with the click sound), the pause popup only while the player may move.
#pragma once

#include "platform/object.h"

namespace orv {

class GUIEvents : public Component {
public:
    void Settings();
    void Pause();
};

}  // namespace orv
