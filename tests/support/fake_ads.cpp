/*
 * Fakes the ads SDK around state records that the test and the handed-out objects share. A load
 * request is queued with two closures, one for success and one for failure, and the test later
 * picks which one runs. Success creates a FakeAd record and a matching ad object, which the
 * caller's callback receives. The record holds the ad only weakly, so events reach it just as long
 * as someone else keeps it, while the record itself stays readable in ads or banners.
 */
#include "support/fake_ads.h"

#include <stdexcept>

namespace orv::testing {

namespace {

// Calls one event handler of an ad or banner if the object still exists. The locked pointer keeps
// it alive during the call, even if the handler drops the caller's last reference; a dead object
// or an unset handler makes this a no-op.
template <class Face, class Handler, class... Args>
void raise(const std::weak_ptr<Face>& face, Handler get, Args... args) {
    auto f = face.lock();
    if (!f) return;
    auto handler = get(*f);  // copied: a handler may replace itself
    if (handler) handler(args...);
}

// Common part of the four full-screen fakes. All state lives in the shared FakeAd, so a test can
// still read the counts and flags after the controller has let the ad go.
template <class Base>
class FakeFullScreen : public Base {
public:
    explicit FakeFullScreen(std::shared_ptr<FakeAd> state) : state_(std::move(state)) {}
    [[nodiscard]] bool canShowAd() const override { return state_->canShow && !state_->destroyed; }
    void destroy() override { state_->destroyed = true; }

protected:
    // Every request is counted, but only the first on a live ad takes effect: two shows give
    // showRequests 2 and presented 1, and the second handler is discarded. No event is raised
    // here; the test does that through FakeAd.
    void present(RewardHandler onReward) {
        ++state_->showRequests;
        if (!state_->canShow || state_->destroyed) return;
        state_->canShow = false;
        ++state_->presented;
        state_->onReward = std::move(onReward);
    }
    std::shared_ptr<FakeAd> state_;
};

class FakeAppOpen final : public FakeFullScreen<AppOpenAd> {
public:
    using FakeFullScreen::FakeFullScreen;
    // An empty reward handler is stored, so a reward() on this ad does nothing.
    void show() override { present({}); }
};
class FakeInterstitial final : public FakeFullScreen<InterstitialAd> {
public:
    using FakeFullScreen::FakeFullScreen;
    void show() override { present({}); }
};
class FakeRewarded final : public FakeFullScreen<RewardedAd> {
public:
    using FakeFullScreen::FakeFullScreen;
    void show(RewardHandler onReward) override { present(std::move(onReward)); }
};
class FakeRewardedInterstitial final : public FakeFullScreen<RewardedInterstitialAd> {
public:
    using FakeFullScreen::FakeFullScreen;
    void show(RewardHandler onReward) override { present(std::move(onReward)); }
};

// Maps each SDK interface to its fake, so request() can create the right class from the interface
// type alone. The general template is only declared, which makes a format without a mapping fail
// to compile.
template <class Base>
struct FakeClass;
template <>
struct FakeClass<AppOpenAd> {
    using type = FakeAppOpen;
};
template <>
struct FakeClass<InterstitialAd> {
    using type = FakeInterstitial;
};
template <>
struct FakeClass<RewardedAd> {
    using type = FakeRewarded;
};
template <>
struct FakeClass<RewardedInterstitialAd> {
    using type = FakeRewardedInterstitial;
};

// Once destroyed, the banner ignores loads, shows and hides. loadAd only counts the request;
// FakeBanner::loaded() or failedToLoad() plays the answer.
class FakeBannerView final : public BannerView {
public:
    explicit FakeBannerView(std::shared_ptr<FakeBanner> state) : state_(std::move(state)) {}
    void loadAd(const AdRequest&) override {
        if (!state_->destroyed) ++state_->loadRequests;
    }
    void show() override {
        if (!state_->destroyed) state_->visible = true;
    }
    void hide() override {
        if (!state_->destroyed) state_->visible = false;
    }
    void destroy() override {
        state_->destroyed = true;
        state_->visible = false;
    }

private:
    std::shared_ptr<FakeBanner> state_;
};

}  // namespace

// ---- ads ----

void FakeAd::opened() {
    raise(ad, [](FullScreenAd& a) { return a.events.opened; });
}
void FakeAd::closed() {
    raise(ad, [](FullScreenAd& a) { return a.events.closed; });
}
void FakeAd::failedToShow(const std::string& message) {
    raise(
        ad, [](FullScreenAd& a) { return a.events.failedToShow; }, AdError{message});
}
void FakeAd::impression() {
    raise(ad, [](FullScreenAd& a) { return a.events.impression; });
}
void FakeAd::clicked() {
    raise(ad, [](FullScreenAd& a) { return a.events.clicked; });
}
void FakeAd::paid(std::int64_t value, const std::string& currency) {
    raise(
        ad, [](FullScreenAd& a) { return a.events.paid; }, AdValue{value, currency});
}
// Uses the stored handler directly instead of going through the ad, so it works even after the ad
// object is gone. The handler is not cleared, so a second call rewards again.
void FakeAd::reward(double amount, const std::string& type) {
    if (onReward) onReward(Reward{type, amount});
}

// Visibility is set before the event, so a handler that calls hide() has the last word. A banner
// hidden while its load was waiting becomes visible here.
void FakeBanner::loaded() {
    if (destroyed) return;
    visible = true;
    raise(view, [](BannerView& v) { return v.loaded; });
}
void FakeBanner::failedToLoad(const std::string& message) {
    raise(
        view, [](BannerView& v) { return v.failedToLoad; }, AdError{message});
}
void FakeBanner::impression() {
    raise(view, [](BannerView& v) { return v.events.impression; });
}
void FakeBanner::clicked() {
    raise(view, [](BannerView& v) { return v.events.clicked; });
}
void FakeBanner::opened() {
    raise(view, [](BannerView& v) { return v.events.opened; });
}
void FakeBanner::closed() {
    raise(view, [](BannerView& v) { return v.events.closed; });
}
void FakeBanner::paid(std::int64_t value, const std::string& currency) {
    raise(
        view, [](BannerView& v) { return v.events.paid; }, AdValue{value, currency});
}

// ---- the SDK ----

void FakeMobileAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Only queued: nothing is reported until the test calls completeInitialization().
    ++initializations;
    initCallbacks_.push_back(std::move(onComplete));
}

void FakeMobileAds::completeInitialization() {
    // The list is moved out before the calls, so a callback that initializes again queues for the
    // next completion instead of changing the list being walked.
    auto callbacks = std::move(initCallbacks_);
    initCallbacks_.clear();
    for (auto& f : callbacks)
        if (f) f(InitializationStatus{{{"fake", false}}});
}

void FakeMobileAds::openAdInspector(std::function<void(std::optional<AdError>)> onDone) {
    ++inspectorRequests;
    inspectorCallbacks_.push_back(std::move(onDone));
}

void FakeMobileAds::answerInspector(std::optional<AdError> error) {
    // Taken out first for the same reason: a callback may open the inspector again.
    auto callbacks = std::move(inspectorCallbacks_);
    inspectorCallbacks_.clear();
    for (auto& f : callbacks)
        if (f) f(error);
}

// Each load is entered twice: in pending_ with its closures until it is answered, and in all_ for
// good, where loads() and lastUnitId() find it. Both closures hold their own copy of onLoaded.
template <class Base>
void FakeMobileAds::request(AdFormat format, const std::string& unitId, AdLoadCallback<Base> onLoaded) {
    Load load{format, unitId, {}, {}};
    load.withAd = [onLoaded](const std::shared_ptr<FakeAd>& state) {
        auto ad = std::make_shared<typename FakeClass<Base>::type>(state);
        // Linked before the callback, so events can already reach the ad from inside it. If the
        // callback does not keep the pointer, the ad dies when this closure returns and alive()
        // turns false.
        state->ad = ad;
        if (onLoaded) onLoaded(ad, std::nullopt);
    };
    load.without = [onLoaded](std::optional<AdError> error) {
        if (onLoaded) onLoaded(nullptr, std::move(error));
    };
    all_.push_back({format, unitId, {}, {}});
    pending_.push_back(std::move(load));
}

void FakeMobileAds::loadAppOpenAd(const std::string& id, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) {
    request<AppOpenAd>(AdFormat::AppOpen, id, std::move(onLoaded));
}
void FakeMobileAds::loadInterstitialAd(const std::string& id, const AdRequest&,
                                       AdLoadCallback<InterstitialAd> onLoaded) {
    request<InterstitialAd>(AdFormat::Interstitial, id, std::move(onLoaded));
}
void FakeMobileAds::loadRewardedAd(const std::string& id, const AdRequest&, AdLoadCallback<RewardedAd> onLoaded) {
    request<RewardedAd>(AdFormat::Rewarded, id, std::move(onLoaded));
}
void FakeMobileAds::loadRewardedInterstitialAd(const std::string& id, const AdRequest&,
                                               AdLoadCallback<RewardedInterstitialAd> onLoaded) {
    request<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, id, std::move(onLoaded));
}

// The caller gets the only strong reference to the view, while banners keeps the state. Dropping
// the view therefore silences its events but leaves the record for the test to check.
std::shared_ptr<BannerView> FakeMobileAds::createBannerView(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
    auto state = std::make_shared<FakeBanner>();
    state->unitId = adUnitId;
    state->size = size;
    state->position = position;
    auto view = std::make_shared<FakeBannerView>(state);
    state->view = view;
    banners.push_back(state);
    return view;
}

// Counts answered loads too, whereas pending() counts only those still waiting.
int FakeMobileAds::loads(AdFormat format) const {
    int n = 0;
    for (const Load& l : all_) n += l.format == format;
    return n;
}

int FakeMobileAds::pending(AdFormat format) const {
    int n = 0;
    for (const Load& l : pending_) n += l.format == format;
    return n;
}

// Searches from the newest request backwards. The reference points into all_, so copy it if
// another load may be asked for while it is in use.
const std::string& FakeMobileAds::lastUnitId(AdFormat format) const {
    for (auto it = all_.rbegin(); it != all_.rend(); ++it)
        if (it->format == format) return it->unitId;
    throw std::logic_error("no load of that format was asked for");
}

// Removes the oldest waiting load of this format and leaves other formats in their order. It is
// out of the queue before its closure runs, so a callback can ask for the next load at once.
FakeMobileAds::Load FakeMobileAds::take(AdFormat format) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->format == format) {
            Load load = std::move(*it);
            pending_.erase(it);
            return load;
        }
    throw std::logic_error(std::string("no load of the format ") + adFormatName(format) + " is waiting");
}

// The record joins ads before the callback runs, and ads keeps it alive, so the returned reference
// stays good even if the controller drops the ad.
FakeAd& FakeMobileAds::succeed(AdFormat format) {
    Load load = take(format);
    auto state = std::make_shared<FakeAd>();
    state->format = format;
    state->unitId = load.unitId;
    ads.push_back(state);
    load.withAd(state);
    return *state;
}

// Like the other answers, this throws if no load of the format is waiting, so a test cannot answer
// a request that was never made.
void FakeMobileAds::fail(AdFormat format, const std::string& message) { take(format).without(AdError{message}); }

// The callback receives neither an ad nor an error, a case the caller has to handle separately
// from a failure.
void FakeMobileAds::returnNothing(AdFormat format) { take(format).without(std::nullopt); }

}  // namespace orv::testing
