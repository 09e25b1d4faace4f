// The start screen's back key and the start-up check. On Android (and the Windows editor) a back
// press on the scene "main" opens the exit panel of the GUI hub. When first enabled it checks that
// the game's own files are complete and unchanged since the build, and quits naming the file if not.
#pragma once

#include <filesystem>

#include "platform/object.h"

namespace orv {

class RootDeviceCheck : public Component {
public:
    // The manifest the files are checked against; empty means the build's own.
    std::filesystem::path manifest;

protected:
    void onEnable() override;
    void update() override;

private:
    bool checked_ = false;
};

}  // namespace orv
