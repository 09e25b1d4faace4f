// The game's ads SDK: a simulated ad network that runs inside the game. Loads complete after a
// latency drawn from the settings record "Scriptable/AdNetwork" (fill rate, error rate, latency,
// how long a full-screen ad stays before its close control appears, how long a rewarded ad plays
// before it earns its reward), on the world's unscaled clock, so the virtual clock of headless
// runs and the real one of the window both work. Every completion and event is delivered in the
// network's update, on the main thread. Banners and full-screen ads are scene objects under the
// network's persistent object "AdNetwork", drawn like the rest of the UI, clearly marked as test
// ads and with a close control. The network draws its outcomes from a generator of its own, so
// ads never change the game's random sequence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/mobile_ads.h"
#include "platform/object.h"
#include "platform/random.h"

namespace orv {

class Resources;
class World;

struct AdNetworkSettings {
    float fillRate = 0.9f;        // share of answered requests that return an ad
    float errorRate = 0.05f;      // share of requests that fail with a network error
    float loadLatencyMin = 0.4f;  // seconds
    float loadLatencyMax = 1.2f;
    float closableAfter = 5;        // seconds a full-screen ad stays before it can be closed
    float rewardedLength = 15;      // seconds a rewarded ad plays before it earns its reward
    std::int64_t paidValue = 1500;  // what an impression earns, in millionths of the currency
    std::string currencyCode = "USD";
    std::string rewardType = "coins";
    double rewardAmount = 10;

    inline static constexpr const char* resourcePath = "Scriptable/AdNetwork";
    // Throws ContentError naming the file and the field when the record is malformed or a value is
    // out of range; a missing key keeps its default.
    [[nodiscard]] static AdNetworkSettings load(Resources& resources);
};

class SimulatedAdNetwork : public Component, public MobileAds {
public:
    // Drawing orders: banners above the game's UI, full-screen ads above everything.
    static constexpr int kBannerOrder = 5000;
    static constexpr int kFullScreenOrder = 6000;

    // `autoClose`: a full-screen ad closes by itself once it can be closed (a rewarded one once it
    // has earned its reward), as headless runs and the bot need with nobody to press the control.
    SimulatedAdNetwork(AdNetworkSettings settings, std::uint32_t seed, bool autoClose = false);
    ~SimulatedAdNetwork() override;

    // Creates the persistent object "AdNetwork" in `world` carrying a network.
    static SimulatedAdNetwork& install(World& world, AdNetworkSettings settings, std::uint32_t seed,
                                       bool autoClose = false);

    void setRaiseAdEventsOnMainThread(bool value) override { mainThreadEvents_ = value; }
    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       AdLoadCallback<AppOpenAd> onLoaded) override;
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            AdLoadCallback<InterstitialAd> onLoaded) override;
    void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        AdLoadCallback<RewardedAd> onLoaded) override;
    void loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    AdLoadCallback<RewardedInterstitialAd> onLoaded) override;
    [[nodiscard]] std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                               AdPosition position) override;
    void openAdInspector(std::function<void(std::optional<AdError>)> onDone) override;

    [[nodiscard]] const AdNetworkSettings& settings() const { return settings_; }
    [[nodiscard]] bool raisesEventsOnMainThread() const { return mainThreadEvents_; }
    // The full-screen view on screen (an ad or the inspector), or nullptr.
    [[nodiscard]] GameObject* fullScreenView() const;
    // The placeholder objects of the banners that are displayed now.
    [[nodiscard]] std::vector<GameObject*> displayedBanners() const;

    // Internal: the ads of this network reach it through these.
    struct Ad;
    struct Banner;
    struct Showing;
    void show(const std::shared_ptr<Ad>& ad, RewardHandler onReward);
    void refresh(Banner& banner);
    void startLoad(const std::shared_ptr<Banner>& banner);
    void release(Banner& banner);
    void replace(Banner& banner);  // its view made again, where its position puts it now
    void post(double delay, std::function<void()> call);

protected:
    void update() override;
    void onDestroy() override;

private:
    struct Outcome {
        double latency = 0;
        std::optional<AdError> error;
    };
    [[nodiscard]] Outcome drawOutcome(const std::string& adUnitId);
    template <class Base>
    void loadFullScreen(AdFormat format, const std::string& adUnitId, AdLoadCallback<Base> onLoaded);
    [[nodiscard]] double now() const;
    void close();
    void tickFullScreen();
    void buildFullScreenView(const std::string& title, const std::string& detail);

    struct Pending {
        double at;
        long order;
        std::function<void()> call;
    };

    AdNetworkSettings settings_;
    Random random_;
    bool autoClose_;
    bool mainThreadEvents_ = false;
    std::vector<Pending> pending_;
    long posted_ = 0;
    std::vector<std::shared_ptr<Banner>> banners_;  // every banner view not yet released
    int screenChangesSeen_ = 0;
    std::unique_ptr<Showing> fullScreen_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orv
