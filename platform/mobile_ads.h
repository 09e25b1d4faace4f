// The mobile ads SDK as the game sees it: app-open, banner, interstitial, rewarded and
// rewarded-interstitial ads, an ad inspector, and every ad event delivered on the main thread.
// The ad controller is its only user. The game ships one implementation, the simulated network of
// platform/simulated_ads.h; tests drive the controller with a scriptable fake. An SDK registers
// itself as its thread's SDK while it exists (the latest one wins, as with the world).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/thread_registered.h"

namespace orv {

// The SDK's seven screen positions of a banner.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "centre" (or "center").
[[nodiscard]] bool adPositionFromName(const std::string& name, AdPosition& out);
[[nodiscard]] const char* adPositionName(AdPosition position);

// Banner sizes in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Where a banner of `size` at `position` shows on a screen of `screen` logical pixels (y up): the
// screen is 360 density-independent pixels wide, as a phone's is. Screens lay out around it.
struct BannerFrame {
    float centerX = 0, centerY = 0, width = 0, height = 0;
    [[nodiscard]] float bottom() const { return centerY - height / 2; }
};
[[nodiscard]] BannerFrame bannerFrame(AdSize size, AdPosition position, float screenWidth, float screenHeight);

// What an ad is asked for with. The game sends no keywords, extras or mediation extras.
struct AdRequest {};

struct AdError {
    std::string message;
    [[nodiscard]] const std::string& GetMessage() const { return message; }
};

// The money an impression earned, as the network reports it: an integer amount and its currency.
struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct InitializationStatus {
    std::map<std::string, bool> adapters;  // adapter name → ready
};

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded, RewardedInterstitial };
[[nodiscard]] const char* adFormatName(AdFormat format);

// The events an ad raises; each is optional. Banners raise all but `failedToShow`.
struct AdEvents {
    std::function<void()> opened;  // full-screen content opened
    std::function<void()> closed;  // full-screen content closed
    std::function<void(const AdError&)> failedToShow;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const AdValue&)> paid;
};

using RewardHandler = std::function<void(const Reward&)>;

// An ad that takes the whole screen. The SDK shows each one once: afterwards `canShowAd` is false
// and further shows are ignored. `destroy` releases it; a released ad shows nothing.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    [[nodiscard]] virtual bool canShowAd() const = 0;
    virtual void destroy() = 0;
    AdEvents events;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // `onReward` is called when the player has watched the ad to the end.
    virtual void show(RewardHandler onReward) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    virtual void show(RewardHandler onReward) = 0;
};

// A banner view: displayed as soon as it has loaded; show and hide toggle a loaded view; show,
// hide and load of a released view do nothing.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    // Moves the banner to another place on the screen (a screen that turned).
    virtual void setPosition(AdPosition) {}
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    AdEvents events;
};

// A load completes with an ad, or with an error, or (rarely) with neither.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class MobileAds : public ThreadRegistered<MobileAds> {
public:
    virtual ~MobileAds() = default;

    // The SDK of this thread, or nullptr when none exists.
    [[nodiscard]] static MobileAds* current() { return registered(); }

    // Makes the SDK raise every ad event on the main thread, between frames.
    virtual void setRaiseAdEventsOnMainThread(bool value) = 0;
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               AdLoadCallback<AppOpenAd> onLoaded) = 0;
    virtual void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    AdLoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                AdLoadCallback<RewardedAd> onLoaded) = 0;
    virtual void loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                            AdLoadCallback<RewardedInterstitialAd> onLoaded) = 0;
    [[nodiscard]] virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                                       AdPosition position) = 0;
    // Reports back with an error, or with none once the inspector is open.
    virtual void openAdInspector(std::function<void(std::optional<AdError>)> onDone) = 0;
};

}  // namespace orv
