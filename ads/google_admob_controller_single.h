// The app's one advertising controller. It lives on a scene object that survives scene changes,
// owns every ad object (one app-open ad, three banner views, one interstitial, one rewarded and one
// rewarded-interstitial ad), starts the ads SDK and the analytics SDK at launch, grants the
// first-install bonus, preloads ads and re-shows the left banner on a repeating timer. The splash
// screen, the menus and the economy holder call its show operations through `instance`, after
// testing it for presence. It reports only to the app log, never to the player.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mobile_ads.h"
#include "platform/object.h"

namespace orv {

// A list of listeners without arguments, as the scene would attach them.
struct AdNotification {
    std::vector<std::function<void()>> listeners;
    void Invoke() const {
        auto copy = listeners;  // a listener may change the list
        for (auto& f : copy)
            if (f) f();
    }
};

class GoogleAdMobController_Single : public Component {
public:
    using LocalTime = std::chrono::system_clock::time_point;

    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    // The medium rectangle's place on the screen; the screens that show it lay out around it.
    static constexpr AdPosition RectBannerPosition = AdPosition::Top;
    // On a landscape screen the medium rectangle stands in the top left corner, leaving the
    // screen's right part to the popup that shows it.
    static constexpr AdPosition RectBannerLandscapePosition = AdPosition::TopLeft;
    std::optional<LocalTime> appOpenExpireTime;
    std::shared_ptr<AppOpenAd> appOpenAd;
    std::shared_ptr<BannerView> bannerViewRect;
    std::shared_ptr<BannerView> Right_bannerView;
    std::shared_ptr<BannerView> Left_bannerView;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAd;
    AdNotification OnAdLoadedEvent;
    AdNotification OnAdFailedToLoadEvent;
    AdNotification OnAdOpeningEvent;
    AdNotification OnAdClosedEvent;
    std::string interstitialAd_ID;
    std::string _rewarded_interstitialAd_ID;
    std::string _rewarded_VideoAd_ID;
    std::string rectBannerAd_ID;
    AdPosition Right_BannerPosition = AdPosition::Top;
    std::string Right_bannerAd_ID;
    AdPosition Left_BannerPosition = AdPosition::Top;
    std::string Left_bannerAd_ID;
    std::string appOpenAd_ID;

    // The live controller of this thread, or nullptr.
    static thread_local GoogleAdMobController_Single* instance;

    // The local time the app-open expiry is measured in: the wall clock when the controller was
    // created, moved on by the world's unscaled clock, so a virtual clock replays exactly.
    [[nodiscard]] LocalTime localNow() const;

    // App-open ad and inspector.
    void ShowAppOpenAd();
    [[nodiscard]] bool IsAppOpenAdAvailable() const;
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    void OpenAdInspector();
    static void PrintStatus(const std::string& message);
    [[nodiscard]] AdRequest CreateAdRequest() const { return {}; }

    // Banners.
    void Left_Request_Banners();
    void Left_RequestBannerAd();
    void Left_ShowBannerAd();
    void Left_HideBanner();
    void Left_DestroyBannerAd();
    void Right_Request_Banners();
    void Right_RequestBannerAd();
    void Right_ShowBannerAd();
    void Right_HideBanner();
    void Right_DestroyBannerAd();
    void RequestRect_BannerAd();
    void Show_Rect_BannerAd();
    void Hide_Rect_BannerAd();

    // Full-screen ads.
    void Request_Interstitials();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void Request_RewardedAds();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(std::function<void(const Reward&)> rewardCallback);

    // Whether the gated operations may request or show ads now.
    [[nodiscard]] bool adGateOpen() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    enum class Family { Left, Right, Rect };
    struct FamilyParts;
    [[nodiscard]] FamilyParts family(Family f);
    void directBannerRequest(Family f);
    void gatedBannerRequest(Family f);
    void gatedBannerShow(Family f);
    void HandleInitCompleteAction(const InitializationStatus& status);
    template <class Ad>
    [[nodiscard]] AdLoadCallback<Ad> whenLoaded(AdFormat format,
                                                std::shared_ptr<Ad> GoogleAdMobController_Single::*field);
    void subscribeFullScreen(FullScreenAd& ad, AdFormat format);
    void firstInstall();
    Routine leftBannerTimer();
    [[nodiscard]] static MobileAds* sdk() { return MobileAds::current(); }

    LocalTime createdWall_{};
    double createdUnscaled_ = 0;
};

}  // namespace orv
