// The picture a run takes of its screen: a PNG of what the window would show and, beside it, the
// list of what that screen shows (each drawn object's path and its text), so that a script or a
// test can check a screen's objects and words without reading pixels.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/front_end.h"

namespace orv {

class World;

// One line per drawn object, in drawing order: "ui<TAB>path<TAB>text" for the screen's UI,
// "world<TAB>path<TAB>text" for pictures and texts in the world. Paths run from the scene's root,
// "MenuPlay/Play"; the text is empty for a picture. Tabs and line breaks in texts are escaped.
[[nodiscard]] std::vector<std::string> shownObjects(World& world);

// Writes the PNG (drawn by `frontEnd`, when `png` is not empty) and the list (when `list` is not
// empty); says why not.
[[nodiscard]] bool captureScreen(World& world, FrontEnd& frontEnd, const RenderSettings& render,
                                 const std::filesystem::path& png, const std::filesystem::path& list,
                                 std::string& error);

}  // namespace orv
