/*
 * Loads ads ahead of need and shows them on demand. awake() makes the newest controller the
 * current one, and start() sends the first requests and sets the left banner's timer going.
 * Full-screen ads share one path: a request passes whenLoaded() to the SDK, which fills the
 * format's field and subscribes its events, and closing an interstitial or rewarded ad requests
 * the next. Banners share directBannerRequest(), reached either straight or through the gate of
 * network and purchase flags. SDK callbacks hold a Handle to the controller and test it before
 * touching its state.
 */
#include "ads/google_admob_controller_single.h"

#include <fmt/format.h>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/reachability.h"
#include "platform/routine.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

// One pointer per thread, so worlds run on different threads do not replace each other's
// controller.
thread_local GoogleAdMobController_Single* GoogleAdMobController_Single::instance = nullptr;

namespace {

using Self = GoogleAdMobController_Single;

constexpr int kFirstInstallBonus = 10000;
constexpr int kRewardedGrant = 150;
// Counted from the start of the routine: with 20 and 60 the banner is shown at 20, 80, 140 and so
// on.
constexpr double kFirstLeftBannerTick = 20;
constexpr double kLeftBannerInterval = 60;

// What the controller logs about one full-screen format.
struct FullScreenTexts {
    const char* loadBegins;
    // A prefix: the SDK's message is appended directly, which is why the text ends in a colon and
    // a space. The same holds for failedToShow.
    const char* loadError;
    // For a load that reports neither an error nor an ad.
    const char* noAd;
    const char* loaded;
    const char* opened;
    const char* closed;
    const char* impression;
    const char* clicked;
    const char* failedToShow;
    const char* paid;
};

// The texts are matched to the fields by position alone, and all are plain strings, so a swapped
// pair would compile and log the wrong event.
constexpr FullScreenTexts kAppOpenTexts{
    "Requesting App Open ad.",
    "App open ad failed to load with error: ",
    "App open ad failed to load.",
    "App Open ad loaded. Please background the app and return.",
    "App open ad opened.",
    "App open ad closed.",
    "App open ad recorded an impression.",
    "App open ad recorded a click.",
    "App open ad failed to show with error: ",
    "App open ad received a paid event.",
};

constexpr FullScreenTexts kInterstitialTexts{
    "Requesting Interstitial ad.",
    "Interstitial ad 1 failed to load with error: ",
    "Interstitial ad 1 failed to load.",
    "Interstitial ad 1 loaded.",
    "Interstitial ad 1 opening.",
    "Interstitial ad 1 closed.",
    "Interstitial ad 1 recorded an impression.",
    "Interstitial ad 1 recorded a click.",
    "Interstitial ad 1 failed to show with error: ",
    "Interstitial ad 1 received a paid event.",
};

constexpr FullScreenTexts kRewardedTexts{
    "Requesting Rewarded ad.",
    "Rewarded ad failed to load with error: ",
    "Rewarded ad failed to load.",
    "Rewarded ad loaded.",
    "Rewarded ad opening.",
    "Rewarded ad closed.",
    "Rewarded ad recorded an impression.",
    "Rewarded ad recorded a click.",
    "Rewarded ad failed to show with error: ",
    "Rewarded ad received a paid event.",
};

constexpr FullScreenTexts kRewardedInterstitialTexts{
    "Requesting Rewarded Interstitial ad.",
    "Rewarded interstitial ad failed to load with error: ",
    "Rewarded interstitial ad failed to load.",
    "Rewarded interstitial ad loaded.",
    "Rewarded interstitial ad opening.",
    "Rewarded interstitial ad closed.",
    "Rewarded interstitial ad recorded an impression.",
    "Rewarded interstitial ad recorded a click.",
    "Rewarded interstitial ad failed to show with error: ",
    "Rewarded interstitial ad received a paid event.",
};

// The result must refer to an object that lives as long as the program: subscribeFullScreen()
// keeps this reference inside event handlers that run long after the call.
const FullScreenTexts& textsFor(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return kAppOpenTexts;
        case AdFormat::Rewarded: return kRewardedTexts;
        case AdFormat::RewardedInterstitial: return kRewardedInterstitialTexts;
        // Banners write their own texts in directBannerRequest(); the shared return only gives
        // every value of the enum a result.
        case AdFormat::Interstitial:
        case AdFormat::Banner: break;
    }
    return kInterstitialTexts;
}

// The one line every paid event of every ad logs.
void logPaid(const char* label, const AdValue& value) {
    Self::PrintStatus(fmt::format("{} (currency: {}, value: {}", label, value.currencyCode, value.value));
}

std::string amountText(double amount) { return fmt::format("{}", amount); }

}  // namespace

// The slot and the id are references into the controller, so assigning to `slot` changes the
// controller's own field. A FamilyParts must not outlive the controller it came from.
struct GoogleAdMobController_Single::FamilyParts {
    std::shared_ptr<BannerView>& slot;
    const std::string& adUnitId;
    AdSize size;
    AdPosition position;
    const char* requestTrace;  // written by the gated request
    const char* showTrace;     // written by the gated show of a held view
};

// ---- lifetime ----

void GoogleAdMobController_Single::awake() {
    // The newer controller wins. The old one may finish its destruction after `instance` has moved
    // on, which is why onDestroy() clears the pointer only when it still names the object going
    // away.
    if (instance && instance != this) World::current().destroy(instance);
    instance = this;
    pref::AdsFirstCall.remove();
    World::current().dontDestroyOnLoad(gameObject());
    // The two clocks are read together, as localNow() takes them for the same moment.
    createdWall_ = std::chrono::system_clock::now();
    createdUnscaled_ = World::current().time().unscaledTime;
}

void GoogleAdMobController_Single::onDestroy() {
    if (instance == this) instance = nullptr;
}

// The requests do not wait for the SDK's initialization, whose callback only logs. The left banner
// and the interstitial pass the gate; the app-open, rectangle and rewarded requests go out even
// when ads are switched off. Without an SDK the requests log and load nothing.
void GoogleAdMobController_Single::start() {
    if (MobileAds* ads = sdk()) {
        // Set before initialization, so that ad callbacks arrive on the main thread: they change
        // the controller's fields without a lock.
        ads->setRaiseAdEventsOnMainThread(true);
        Handle<Self> self(this);
        ads->initialize([self](const InitializationStatus& status) {
            if (self) self->HandleInitCompleteAction(status);
        });
    }
    RequestAndLoadAppOpenAd();
    Left_Request_Banners();
    RequestRect_BannerAd();
    Request_RewardedAds();
    Request_Interstitials();
    startRoutine(leftBannerTimer());
    if (Analytics* analytics = Analytics::current())
        analytics->checkAndFixDependencies([](bool) { PrintStatus("Firebase Initialized"); });
    firstInstall();
}

void GoogleAdMobController_Single::HandleInitCompleteAction(const InitializationStatus&) {
    PrintStatus("Initialization complete.");
}

void GoogleAdMobController_Single::firstInstall() {
    // Any value but 0 means the bonus was already given.
    if (pref::FirstTimeUser.get() != 0) return;
    if (Analytics* analytics = Analytics::current()) analytics->logEvent("App_First_Install");
    // Saturating, so a balance near the largest value stays at the top instead of wrapping to a
    // negative one.
    pref::Gems.set(saturatingAdd(pref::Gems.get(), kFirstInstallBonus));
    pref::FirstTimeUser.set(1);
    // The bonus and the flag are kept together, so a crash neither loses nor repeats the bonus.
    Prefs::save();
}

// Each tick goes through the gate again, so a purchase or a lost connection stops the next show
// without ending the routine, and a later tick can show the banner again.
Routine GoogleAdMobController_Single::leftBannerTimer() {
    co_await wait(kFirstLeftBannerTick);
    for (;;) {
        Left_ShowBannerAd();
        co_await wait(kLeftBannerInterval);
    }
}

// Created at 10:00 with the unscaled clock at 5 s, the controller reads 11:00 when that clock
// stands at 3605 s. Later changes to the system's clock have no effect.
GoogleAdMobController_Single::LocalTime GoogleAdMobController_Single::localNow() const {
    const double elapsed = World::current().time().unscaledTime - createdUnscaled_;
    return createdWall_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
}

void GoogleAdMobController_Single::PrintStatus(const std::string& message) { Log::info(message); }

// Both flags close the gate only at exactly 1. Rewarded ads do not use this test; ShowRewardedAd()
// has a narrower one.
bool GoogleAdMobController_Single::adGateOpen() const {
    return internetReachability() != NetworkReachability::NotReachable && pref::NoAds.get() != 1 &&
           pref::RemoveAds.get() != 1;
}

// ---- full-screen loads and events ----

template <class Ad>
AdLoadCallback<Ad> GoogleAdMobController_Single::whenLoaded(AdFormat format,
                                                            std::shared_ptr<Ad> GoogleAdMobController_Single::*field) {
    // `field` is a pointer to member, so one callback body serves all four formats and the field
    // is looked up in the live controller when the answer arrives, not when the request is made.
    Handle<Self> self(this);
    return [self, format, field](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        if (!self) return;  // a newer controller took over
        const FullScreenTexts& texts = textsFor(format);
        // A failed load leaves the field as it was and starts no retry; the next request or show
        // call has to do that.
        if (error) {
            PrintStatus(texts.loadError + error->GetMessage());
            return;
        }
        if (!ad) {
            PrintStatus(texts.noAd);
            return;
        }
        PrintStatus(texts.loaded);
        (*self).*field = ad;
        // An ad loaded at 10:00 expires at 14:00. Only the app-open format has such a limit here.
        if (format == AdFormat::AppOpen) self->appOpenExpireTime = self->localNow() + APPOPEN_TIMEOUT;
        self->subscribeFullScreen(*ad, format);
    };
}

// Handlers are assigned, not added, so each event of an ad has one handler. They hold the
// controller by Handle and the texts by reference to static data.
void GoogleAdMobController_Single::subscribeFullScreen(FullScreenAd& ad, AdFormat format) {
    Handle<Self> self(this);
    const FullScreenTexts& texts = textsFor(format);
    ad.events.opened = [self, &texts] {
        if (!self) return;
        PrintStatus(texts.opened);
        self->OnAdOpeningEvent.Invoke();
    };
    ad.events.closed = [self, &texts, format] {
        if (!self) return;
        // The left banner is requested through the gate, so nothing happens when its view already
        // exists.
        if (format == AdFormat::AppOpen) self->Left_Request_Banners();
        PrintStatus(texts.closed);
        self->OnAdClosedEvent.Invoke();
        // The listeners have run by now. The request does nothing if the field holds an ad that
        // can still be shown, so a listener that already replaced it causes no second load.
        if (format == AdFormat::Interstitial) self->Request_Interstitials();
        if (format == AdFormat::Rewarded) self->Request_RewardedAds();
    };
    ad.events.impression = [self, &texts] {
        if (self) PrintStatus(texts.impression);
    };
    ad.events.clicked = [self, &texts] {
        if (self) PrintStatus(texts.clicked);
    };
    // A failed show is not treated as a close: OnAdClosedEvent is not raised and no replacement ad
    // is requested here.
    ad.events.failedToShow = [self, &texts, format](const AdError& error) {
        if (!self) return;
        if (format == AdFormat::AppOpen) self->Left_Request_Banners();
        PrintStatus(texts.failedToShow + error.GetMessage());
    };
    ad.events.paid = [self, &texts](const AdValue& value) {
        if (self) logPaid(texts.paid, value);
    };
}

// ---- app-open ad and inspector ----

void GoogleAdMobController_Single::RequestAndLoadAppOpenAd() {
    PrintStatus(kAppOpenTexts.loadBegins);
    // The old ad is released first, so IsAppOpenAdAvailable() is false until the new load
    // succeeds.
    DestroyAppOpenAd();
    if (MobileAds* ads = sdk())
        ads->loadAppOpenAd(appOpenAd_ID, CreateAdRequest(), whenLoaded(AdFormat::AppOpen, &Self::appOpenAd));
}

bool GoogleAdMobController_Single::IsAppOpenAdAvailable() const {
    // The expiry moment itself counts as expired: with a limit of 14:00, the ad is refused at
    // 14:00 exactly.
    return appOpenAd && appOpenAd->canShowAd() && appOpenExpireTime && localNow() < *appOpenExpireTime;
}

void GoogleAdMobController_Single::ShowAppOpenAd() {
    // An unavailable ad is skipped silently, and no new one is requested.
    if (IsAppOpenAdAvailable()) appOpenAd->show();
}

void GoogleAdMobController_Single::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->destroy();
    // Emptying the field makes a second call do nothing.
    appOpenAd.reset();
}

void GoogleAdMobController_Single::OpenAdInspector() {
    PrintStatus("Opening Ad inspector.");
    MobileAds* ads = sdk();
    if (!ads) return;
    ads->openAdInspector([](std::optional<AdError> error) {
        if (error) PrintStatus("Ad inspector failed to open with error: " + error->GetMessage());
        else PrintStatus("Ad inspector opened successfully.");
    });
}

// ---- banners ----

GoogleAdMobController_Single::FamilyParts GoogleAdMobController_Single::family(Family f) {
    switch (f) {
        case Family::Left:
            return {Left_bannerView,     Left_bannerAd_ID,       AdSize::banner(),
                    Left_BannerPosition, "Left_Request_Banner1", "bannerView"};
        case Family::Right:
            return {Right_bannerView,     Right_bannerAd_ID, AdSize::banner(),
                    Right_BannerPosition, "Request_Banner",  "bannerView_1"};
        // The rectangle has no trace texts because it is requested and shown directly, never
        // through the gated functions.
        case Family::Rect: break;
    }
    return {bannerViewRect, rectBannerAd_ID, AdSize::mediumRectangle(), RectBannerPosition, "", ""};
}

// Makes a new view whatever the gate says, replacing the one held. The slot is a reference, so the
// assignment below stores the view in the controller.
void GoogleAdMobController_Single::directBannerRequest(Family f) {
    FamilyParts parts = family(f);
    PrintStatus("Requesting Banner ad.");
    if (parts.slot) parts.slot->destroy();
    MobileAds* ads = sdk();
    if (!ads) return;
    parts.slot = ads->createBannerView(parts.adUnitId, parts.size, parts.position);
    if (!parts.slot) return;
    BannerView& view = *parts.slot;
    Handle<Self> self(this);
    // The view owns this callback, so a shared pointer captured in it would keep the view alive
    // for good.
    std::weak_ptr<BannerView> weak = parts.slot;
    view.loaded = [self, weak, f] {
        if (!self) return;
        PrintStatus("Banner ad loaded.");
        self->OnAdLoadedEvent.Invoke();
        // The medium rectangle waits hidden for a screen that shows it.
        if (f == Family::Rect)
            if (auto v = weak.lock()) v->hide();
    };
    view.failedToLoad = [self](const AdError& error) {
        if (!self) return;
        PrintStatus("Banner ad failed to load with error: " + error.GetMessage());
        self->OnAdFailedToLoadEvent.Invoke();
    };
    view.events.impression = [self] {
        if (self) PrintStatus("Banner ad recorded an impression.");
    };
    view.events.clicked = [self] {
        if (self) PrintStatus("Banner ad recorded a click.");
    };
    view.events.opened = [self] {
        if (!self) return;
        PrintStatus("Banner ad opening.");
        self->OnAdOpeningEvent.Invoke();
    };
    view.events.closed = [self] {
        if (!self) return;
        PrintStatus("Banner ad closed.");
        self->OnAdClosedEvent.Invoke();
    };
    view.events.paid = [self](const AdValue& value) {
        if (self) logPaid("Banner ad received a paid event.", value);
    };
    // Loading starts last, so that no event can arrive before its handler is set.
    view.loadAd(CreateAdRequest());
}

void GoogleAdMobController_Single::gatedBannerRequest(Family f) {
    FamilyParts parts = family(f);
    // A view already held is enough, which makes repeated calls harmless: after the first success
    // they neither reload nor replace it.
    if (!adGateOpen() || parts.slot) return;
    Log::error(parts.requestTrace);
    directBannerRequest(f);
}

// Shows the held view or, when there is none, requests one. The request tests the gate again
// because it is also called on its own.
void GoogleAdMobController_Single::gatedBannerShow(Family f) {
    if (!adGateOpen()) return;
    FamilyParts parts = family(f);
    if (parts.slot) {
        Log::error(parts.showTrace);
        parts.slot->show();
        return;
    }
    Log::error("loadbanner");
    gatedBannerRequest(f);
}

void GoogleAdMobController_Single::Left_Request_Banners() { gatedBannerRequest(Family::Left); }
void GoogleAdMobController_Single::Left_RequestBannerAd() { directBannerRequest(Family::Left); }
void GoogleAdMobController_Single::Left_ShowBannerAd() { gatedBannerShow(Family::Left); }
void GoogleAdMobController_Single::Left_HideBanner() {
    if (Left_bannerView) Left_bannerView->hide();
}
void GoogleAdMobController_Single::Left_DestroyBannerAd() {
    if (Left_bannerView) Left_bannerView->destroy();
}
void GoogleAdMobController_Single::Right_Request_Banners() { gatedBannerRequest(Family::Right); }
void GoogleAdMobController_Single::Right_RequestBannerAd() { directBannerRequest(Family::Right); }
void GoogleAdMobController_Single::Right_ShowBannerAd() { gatedBannerShow(Family::Right); }
void GoogleAdMobController_Single::Right_HideBanner() {
    if (Right_bannerView) Right_bannerView->hide();
}
void GoogleAdMobController_Single::Right_DestroyBannerAd() {
    if (Right_bannerView) Right_bannerView->destroy();
}
// The rectangle's request, show and hide pass no gate.
void GoogleAdMobController_Single::RequestRect_BannerAd() { directBannerRequest(Family::Rect); }
void GoogleAdMobController_Single::Show_Rect_BannerAd() {
    if (bannerViewRect) bannerViewRect->show();
}
void GoogleAdMobController_Single::Hide_Rect_BannerAd() {
    if (bannerViewRect) bannerViewRect->hide();
}

// ---- interstitial ----

void GoogleAdMobController_Single::Request_Interstitials() {
    if (!adGateOpen()) return;
    // Keeps an ad that is still unused; a used one lets the new load go ahead.
    if (interstitialAd && interstitialAd->canShowAd()) return;
    Log::error("Request_Interstitials1");
    RequestAndLoadInterstitialAd();
}

void GoogleAdMobController_Single::RequestAndLoadInterstitialAd() {
    PrintStatus(kInterstitialTexts.loadBegins);
    // The field keeps the released ad until a load succeeds.
    if (interstitialAd) interstitialAd->destroy();
    if (MobileAds* ads = sdk())
        ads->loadInterstitialAd(interstitialAd_ID, CreateAdRequest(),
                                whenLoaded(AdFormat::Interstitial, &Self::interstitialAd));
}

// With no ad ready this call only starts a load. The ad is not shown on arrival; a later call
// shows it.
void GoogleAdMobController_Single::ShowInterstitialAd() {
    if (!adGateOpen()) return;
    if (interstitialAd && interstitialAd->canShowAd()) {
        interstitialAd->show();
        return;
    }
    Log::error("loadinter");
    Request_Interstitials();
}

// ---- rewarded ----

void GoogleAdMobController_Single::Request_RewardedAds() {
    // No gate here, unlike the interstitial, so rewarded ads are loaded even for players with
    // NoAds set.
    if (rewardedAd && rewardedAd->canShowAd()) return;
    Log::error("Request_rewardedAd");
    RequestAndLoadRewardedAd();
}

// The old ad is not destroyed explicitly; it stays in the field until a successful load replaces
// it.
void GoogleAdMobController_Single::RequestAndLoadRewardedAd() {
    PrintStatus(kRewardedTexts.loadBegins);
    if (MobileAds* ads = sdk())
        ads->loadRewardedAd(_rewarded_VideoAd_ID, CreateAdRequest(), whenLoaded(AdFormat::Rewarded, &Self::rewardedAd));
}

void GoogleAdMobController_Single::ShowRewardedAd() {
    // NoAds does not stop a rewarded ad; only RemoveAds or a missing connection does.
    if (internetReachability() == NetworkReachability::NotReachable || pref::RemoveAds.get() == 1) return;
    if (!rewardedAd) {
        Log::error("Rewarded ad is not ready yet.");
        Request_RewardedAds();
        return;
    }
    // A used ad is passed on as well; the SDK ignores it.
    rewardedAd->show([](const Reward& reward) {
        // The handler captures nothing, so the reward is granted even if the controller is gone by
        // then. A balance of 100 becomes 250.
        PrintStatus("Rewarded ad granted a reward: " + amountText(reward.amount));
        // The grant is fixed, whatever amount the network reports.
        pref::RewardedCoins.set(saturatingAdd(pref::RewardedCoins.get(), kRewardedGrant));
        // Written at once, so a crash after the ad does not cost the player the coins.
        Prefs::save();
    });
}

// ---- rewarded interstitial ----

void GoogleAdMobController_Single::RequestAndLoadRewardedInterstitialAd() {
    // start() does not preload this format, so a show finds nothing until this has been called and
    // has succeeded.
    PrintStatus(kRewardedInterstitialTexts.loadBegins);
    if (MobileAds* ads = sdk())
        ads->loadRewardedInterstitialAd(_rewarded_interstitialAd_ID, CreateAdRequest(),
                                        whenLoaded(AdFormat::RewardedInterstitial, &Self::rewardedInterstitialAd));
}

void GoogleAdMobController_Single::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) {
        PrintStatus("Rewarded interstitial ad is not ready yet.");
        return;
    }
    // This overload only logs the reward; a caller that wants to grant something passes a callback
    // to the other one.
    rewardedInterstitialAd->show([](const Reward& reward) {
        PrintStatus("Rewarded interstitial granded a reward: " + amountText(reward.amount));
    });
}

void GoogleAdMobController_Single::ShowRewardedInterstitialAd(std::function<void(const Reward&)> rewardCallback) {
    // The callback is dropped uncalled in this case, and no load is started.
    if (!rewardedInterstitialAd) {
        PrintStatus("Rewarded interstitial ad is not ready yet.");
        return;
    }
    rewardedInterstitialAd->show([rewardCallback = std::move(rewardCallback)](const Reward& reward) {
        PrintStatus("Rewarded interstitial granted a reward: " + amountText(reward.amount));
        // Calling an empty std::function would throw.
        if (rewardCallback) rewardCallback(reward);
    });
    // The next ad is requested right after the show call, not on close; the field keeps the shown
    // ad until that load succeeds.
    RequestAndLoadRewardedInterstitialAd();
}

}  // namespace orv
