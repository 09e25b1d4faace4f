// Where the game's files are found: the shipped assets folder and, over it, an overlay folder
// whose files replace the shipped files of the same name (a reskin: "pictures/sprites@1x.png",
// "sounds/click.wav", a level). The overlay is the data folder's "assets-overlay" or the one
// `--assets-overlay DIR` names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orv {

struct AssetFolders {
    std::filesystem::path shipped;
    std::filesystem::path overlay;  // empty: none

    // The file for a path under the assets folder ("sounds/click.wav"): the overlay's when it has
    // one, else the shipped one (which may not exist).
    [[nodiscard]] std::filesystem::path find(const std::string& relative) const;
    // The overlay's files that replace a shipped file, as paths under the assets folder, sorted.
    [[nodiscard]] std::vector<std::string> overrides() const;

    // The overlay folder's name in the data folder.
    static constexpr const char* kOverlayFolder = "assets-overlay";
};

}  // namespace orv
