// The buttons over the board and the map that open the settings and the pause popup: settings
// at any time (with the click sound), the pause popup only while the player may move. The back
// key (Escape) released during play opens the pause popup too.
#pragma once

#include "platform/object.h"

namespace orv {

class GUIEvents : public Component {
public:
    void Settings();
    void Pause();

protected:
    void update() override;
};

}  // namespace orv
