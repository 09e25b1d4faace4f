// The controller's settings: the game's record of ad unit ids and banner positions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ads/ads_startup.h"
#include "platform/resources.h"

namespace orv {
namespace {

// Loads from the default resource root, so the content under test is the game's own. An empty id
// in one of the seven units fails it.
TEST(AdUnitsRecord, TheGamesRecordNamesEveryUnit) {
    Resources resources(Resources::defaultRoot());
    const AdUnitsRecord u = AdUnitsRecord::load(resources);
    for (const std::string* id : {&u.appOpenAd_ID, &u.Left_bannerAd_ID, &u.Right_bannerAd_ID, &u.rectBannerAd_ID,
                                  &u.interstitialAd_ID, &u._rewarded_VideoAd_ID, &u._rewarded_interstitialAd_ID})
        EXPECT_FALSE(id->empty());
}

TEST(AdUnitsRecord, MissingKeysKeepTheDefaultsAndAnUnknownPositionIsNamed) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("orvanta-adunits-" + std::to_string(::getpid()));
    fs::create_directories(root / "Scriptable");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(root / "Scriptable" / "AdUnits.json") << R"({"Right_BannerPosition": "bottom-left"})";
    {
        Resources resources(root);
        const AdUnitsRecord u = AdUnitsRecord::load(resources);
        EXPECT_EQ(u.appOpenAd_ID, "");
        EXPECT_EQ(u.Left_BannerPosition, AdPosition::Top);
        EXPECT_EQ(u.Right_BannerPosition, AdPosition::BottomLeft);
    }
    std::ofstream(root / "Scriptable" / "AdUnits.json") << R"({"Left_BannerPosition": "middle"})";
    Resources resources(root);
    try {
        (void)AdUnitsRecord::load(resources);
        // Reached when the load did not throw. The failure is recorded without leaving the test,
        // so the directory is still removed below.
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Left_BannerPosition"), std::string::npos) << e.what();
        // The message must carry the rejected value as well as the field.
        EXPECT_NE(std::string(e.what()).find("middle"), std::string::npos) << e.what();
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace orv
