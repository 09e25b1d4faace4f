/*
 * Converts banner positions to and from text and gives ad formats a readable label. One table
 * serves both directions of the position lookup, so the name of a listed position reads back as
 * that position.
 */
#include "platform/mobile_ads.h"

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

// Matching is exact and case-sensitive; "center" is tested first because the table holds only
// "centre". An unknown name returns false and leaves `out` as it was.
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

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "App open";
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    }
    // Reached only by a value outside the enumerators.
    return "Ad";
}

}  // namespace orv
