/*
 * Ad positions are translated to and from their names through one table, and a banner's size and
 * position are turned into a rectangle on the screen. The functions keep no state.
 */
#include "platform/mobile_ads.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orv {

namespace {
constexpr std::array<std::pair<AdPosition, const char*>, 7> kPositionNames{{
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "top-left"},
    {AdPosition::TopRight, "top-right"},
    {AdPosition::BottomLeft, "bottom-left"},
    {AdPosition::BottomRight, "bottom-right"},
    {AdPosition::Center, "centre"},
}};
}  // namespace

// Names match exactly, in lower case; `out` is left untouched when none does. "center" is handled
// apart because the table holds one spelling per position, the one adPositionName gives back.
bool adPositionFromName(const std::string& name, AdPosition& out) {
    if (name == "center") {
        out = AdPosition::Center;
        return true;
    }
    for (const auto& [position, text] : kPositionNames)
        if (name == text) {
            out = position;
            return true;
        }
    return false;
}

const char* adPositionName(AdPosition position) {
    for (const auto& [p, text] : kPositionNames)
        if (p == position) return text;
    return "top";
}

// Starts from the top centre, and each case changes only the coordinates that differ. On a 1080 by
// 1920 screen the scale is 3, so a 320 by 50 banner becomes 960 by 150, centred at (540, 1845);
// Bottom lowers centerY to 75, and TopLeft moves centerX to 480.
BannerFrame bannerFrame(AdSize size, AdPosition position, float w, float h) {
    // Logical pixels per density-independent pixel: the short side spans 360 of them.
    const float scale = std::min(w, h) / 360;
    BannerFrame f{w / 2, 0, static_cast<float>(size.width) * scale, static_cast<float>(size.height) * scale};
    f.centerY = h - f.height / 2;
    switch (position) {
        case AdPosition::Top: break;
        case AdPosition::Bottom: f.centerY = f.height / 2; break;
        case AdPosition::TopLeft: f.centerX = f.width / 2; break;
        case AdPosition::TopRight: f.centerX = w - f.width / 2; break;
        case AdPosition::BottomLeft: f.centerX = f.width / 2, f.centerY = f.height / 2; break;
        case AdPosition::BottomRight: f.centerX = w - f.width / 2, f.centerY = f.height / 2; break;
        case AdPosition::Center: f.centerY = h / 2; break;
    }
    return f;
}

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "App open";
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    }
    // Reached only by a value outside the enumeration.
    return "Ad";
}

}  // namespace orv
