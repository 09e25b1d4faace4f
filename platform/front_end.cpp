/*
 * Works out the font path and asset folders a RenderSettings starts with.
 */
#include "platform/front_end.h"

#include <cstdlib>

#include "platform/resources.h"

namespace orv {

std::string RenderSettings::defaultFontPath() {
    // An ORVANTA_FONT set to nothing counts as unset.
    if (const char* env = std::getenv("ORVANTA_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

AssetFolders RenderSettings::defaultAssets() { return {Resources::defaultRoot(), Resources::defaultOverlay()}; }

}  // namespace orv
