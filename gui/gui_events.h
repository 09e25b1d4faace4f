// The buttons over the board and the map that open the settings and the pause popup: settings
// at any time (with the click sound), the pause popup only while the player may move. The back
// key (Escape) released during play opens the pause popup too. The hub also holds the start
// screen's exit panel, which the back key opens there, and the quit control.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class GUIEvents : public Component {
public:
    Handle<GameObject> ExitPanel;

    // The cached hub, or an active one of the loaded scenes (then cached); nullptr if none.
    [[nodiscard]] static GUIEvents* Instance();

    void Settings();
    void Pause();
    // Quits the application at once.
    void exitFunction();

protected:
    void update() override;
};

}  // namespace orv
