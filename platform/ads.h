// The full-screen ad requests the menus make. The game's ad controller implements AdRequests and
// registers itself while it exists; when none exists, the menus ask for nothing. Whether an ad
// is actually shown (network, no-ads flags) is the controller's business.
#pragma once

namespace orv {

class AdRequests {
public:
    AdRequests();
    virtual ~AdRequests();
    AdRequests(const AdRequests&) = delete;
    AdRequests& operator=(const AdRequests&) = delete;

    virtual void ShowInterstitialAd() = 0;
    // Shows the app-open ad if one has loaded and has not expired; the splash offers it.
    virtual void ShowAppOpenAd() {}

    // The registered controller of this thread, or nullptr.
    [[nodiscard]] static AdRequests* instance();

private:
    AdRequests* previous_;
};

// Counts the requests instead of showing anything: for tests and headless runs.
class RecordingAdRequests : public AdRequests {
public:
    void ShowInterstitialAd() override { ++interstitials; }
    void ShowAppOpenAd() override { ++appOpenOffers; }
    int interstitials = 0;
    int appOpenOffers = 0;
};

}  // namespace orv
