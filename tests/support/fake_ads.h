// A scriptable ads SDK for tests: every load waits until the test completes it (with an ad, an
// error or nothing), every ad raises its events when the test says so, and everything the
// controller asked for is recorded. Like the real SDK it shows each ad once.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mobile_ads.h"

namespace orv::testing {

// One full-screen ad the fake handed out.
struct FakeAd {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    bool canShow = true;  // false once shown
    bool destroyed = false;
    int showRequests = 0;  // every show asked for, the ignored ones too
    int presented = 0;     // shows that put the ad on screen
    RewardHandler onReward;
    std::weak_ptr<FullScreenAd> ad;

    void opened();
    void closed();
    void failedToShow(const std::string& message);
    void impression();
    void clicked();
    void paid(std::int64_t value, const std::string& currency);
    // The player watched to the end: the reward handler of the last effective show is called.
    void reward(double amount, const std::string& type = "coins");
    [[nodiscard]] bool alive() const { return !ad.expired(); }
};

struct FakeBanner {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    int loadRequests = 0;
    bool visible = false;
    bool destroyed = false;
    std::weak_ptr<BannerView> view;

    // The load completes: the view is displayed, then its loaded event is raised.
    void loaded();
    void failedToLoad(const std::string& message);
    void impression();
    void clicked();
    void opened();
    void closed();
    void paid(std::int64_t value, const std::string& currency);
};

class FakeMobileAds : public MobileAds {
public:
    void setRaiseAdEventsOnMainThread(bool value) override { mainThreadEvents = value; }
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void loadAppOpenAd(const std::string& adUnitId, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) override;
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                            AdLoadCallback<InterstitialAd> onLoaded) override;
    void loadRewardedAd(const std::string& adUnitId, const AdRequest&, AdLoadCallback<RewardedAd> onLoaded) override;
    void loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                    AdLoadCallback<RewardedInterstitialAd> onLoaded) override;
    [[nodiscard]] std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                               AdPosition position) override;
    void openAdInspector(std::function<void(std::optional<AdError>)> onDone) override;

    // Loads of a format asked for so far, and those still waiting.
    [[nodiscard]] int loads(AdFormat format) const;
    [[nodiscard]] int pending(AdFormat format) const;
    [[nodiscard]] const std::string& lastUnitId(AdFormat format) const;
    // Completes the oldest waiting load of the format.
    FakeAd& succeed(AdFormat format);
    void fail(AdFormat format, const std::string& message);
    void returnNothing(AdFormat format);

    void completeInitialization();
    void answerInspector(std::optional<AdError> error);

    bool mainThreadEvents = false;
    int initializations = 0;
    int inspectorRequests = 0;
    std::vector<std::shared_ptr<FakeAd>> ads;          // in the order they loaded
    std::vector<std::shared_ptr<FakeBanner>> banners;  // in the order they were created

private:
    struct Load {
        AdFormat format;
        std::string unitId;
        std::function<void(const std::shared_ptr<FakeAd>&)> withAd;
        std::function<void(std::optional<AdError>)> without;
    };
    template <class Base>
    void request(AdFormat format, const std::string& unitId, AdLoadCallback<Base> onLoaded);
    Load take(AdFormat format);

    std::deque<Load> pending_;
    std::vector<Load> all_;  // only format and unit id are kept here
    std::vector<std::function<void(const InitializationStatus&)>> initCallbacks_;
    std::vector<std::function<void(std::optional<AdError>)>> inspectorCallbacks_;
};

}  // namespace orv::testing
