// The start screen's back key and the start-up check. On Android (and the Windows editor) a back
// press on the scene "main" opens the exit panel of the GUI hub. When first enabled it checks that
// the game's own files are complete and unchanged since the build, and quits naming the file if not;
// the game runs the same check before its first scene, whichever scene or the bot it starts with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/object.h"

namespace orv {

// Nothing when the content under `assetsRoot` is what the build made; otherwise the message that
// names the file at fault. An empty `manifest` means the one that belongs to that content. The
// pictures and sounds are checked only with `media` (a run that draws or plays them).
[[nodiscard]] std::optional<std::string> DamagedGameFiles(const std::filesystem::path& assetsRoot,
                                                          const std::filesystem::path& manifest = {},
                                                          bool media = false);

// Records that the content under `assetsRoot` passed that check against its own manifest in this
// process (the game's start does it before the first scene): the start screen's check of the same
// content then reads nothing again.
void GameFilesChecked(const std::filesystem::path& assetsRoot);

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
