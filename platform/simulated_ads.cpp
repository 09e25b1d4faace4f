/*
 * Plays an ad network inside the game's own world: loads take time and may fail, and ads are drawn
 * as UI objects. Requests and the events that answer them go through one queue of timed calls,
 * which post() fills and update() empties, so a handler runs from update() and not from inside the
 * request. An ad or banner object held by the game shares a small state record with the network,
 * and the record points back to it only weakly. These objects check a shared alive flag before
 * they touch the network. A single slot, fullScreen_, holds either the showing ad or the ad
 * inspector.
 */
#include "platform/simulated_ads.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/reachability.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace orv {

// ---- the settings record ----

AdNetworkSettings AdNetworkSettings::load(Resources& resources) {
    // Starts from the record's defaults, and each read passes the default as its fallback, so the
    // file need name only the fields it changes.
    AdNetworkSettings s;
    const std::string file = std::string(resourcePath) + ".json";
    ContentReader r(resources.loadJson(resourcePath), file);
    auto share = [&](const char* key, float fallback) {
        float v = r.getFloat(key, fallback);
        // Written as a negated in-range test so that NaN, which fails both comparisons, is refused
        // as well.
        if (!(v >= 0 && v <= 1)) r.fail(key, fmt::format("expected a share from 0 to 1, not {}", v));
        return v;
    };
    auto seconds = [&](const char* key, float fallback) {
        float v = r.getFloat(key, fallback);
        if (!(v >= 0 && v <= 3600)) r.fail(key, fmt::format("expected seconds from 0 to 3600, not {}", v));
        return v;
    };
    s.fillRate = share("fillRate", s.fillRate);
    s.errorRate = share("errorRate", s.errorRate);
    s.loadLatencyMin = seconds("loadLatencyMin", s.loadLatencyMin);
    s.loadLatencyMax = seconds("loadLatencyMax", s.loadLatencyMax);
    // drawOutcome() adds a share of max minus min to the minimum; with the two swapped, latencies
    // would fall below loadLatencyMin.
    if (s.loadLatencyMax < s.loadLatencyMin)
        r.fail("loadLatencyMax", fmt::format("is below loadLatencyMin ({} < {})", s.loadLatencyMax, s.loadLatencyMin));
    s.closableAfter = seconds("closableAfter", s.closableAfter);
    s.rewardedLength = seconds("rewardedLength", s.rewardedLength);
    const int paid = r.getInt("paidValue", static_cast<int>(s.paidValue));
    if (paid < 0) r.fail("paidValue", "expected a value of 0 or more");
    s.paidValue = paid;
    s.currencyCode = r.getString("currencyCode", s.currencyCode);
    s.rewardType = r.getString("rewardType", s.rewardType);
    s.rewardAmount = r.getFloat("rewardAmount", static_cast<float>(s.rewardAmount));
    if (!(s.rewardAmount >= 0)) r.fail("rewardAmount", "expected an amount of 0 or more");
    return s;
}

// ---- the ad objects the network hands out ----

struct SimulatedAdNetwork::Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    bool shown = false;
    bool destroyed = false;
    // Weak because the ad object holds this record strongly; a strong pointer back would keep both
    // alive forever.
    std::weak_ptr<FullScreenAd> face;
};

// Shareable from itself so that refresh(), which gets a plain reference, can still give the close
// button a weak pointer to the record.
struct SimulatedAdNetwork::Banner : std::enable_shared_from_this<Banner> {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool loaded = false;
    bool visible = false;
    bool destroyed = false;
    // Cleared by each successful load, so the impression and its paid event are reported once per
    // load, however often the banner is hidden and shown.
    bool impressionRecorded = false;
    long load = 0;  // a newer load makes an older completion stale
    std::weak_ptr<BannerView> face;
    // Empty until the banner is first displayed. Hiding only deactivates the object, while a
    // change of place throws it away.
    Handle<GameObject> view;
};

// State of the one full-screen view, alive from show() or openAdInspector() until close().
struct SimulatedAdNetwork::Showing {
    std::shared_ptr<Ad> ad;  // none: the ad inspector
    RewardHandler onReward;
    double startedAt = 0;
    bool closable = false;
    bool rewardEarned = false;
    Handle<GameObject> view;
    Handle<UIText> status;
    Handle<GameObject> closeControl;
    int shownSeconds = -1;  // the seconds the status counts down, as last written
    std::string shownText;
};

namespace {

// Whether the network an ad came from still exists: its flag is gone, or reads false, once not.
[[nodiscard]] bool stillAlive(const std::weak_ptr<bool>& alive) {
    auto a = alive.lock();
    return a && *a;
}

// What the four full-screen ad classes have in common; they differ in their base interface and in
// whether show() takes a reward handler. network_ is a plain reference that may outlive its
// target, so networkAlive() must be asked before it is used.
template <class Base>
class SimFullScreen : public Base {
public:
    SimFullScreen(SimulatedAdNetwork& network, std::weak_ptr<bool> alive, std::shared_ptr<SimulatedAdNetwork::Ad> state)
        : network_(network), alive_(std::move(alive)), state_(std::move(state)) {}

    // Looks only at this ad and its network. It can be true while another ad fills the screen, in
    // which case show() answers with failedToShow.
    [[nodiscard]] bool canShowAd() const override { return networkAlive() && !state_->shown && !state_->destroyed; }
    // Bars a later show(); a view that is already up stays until close().
    void destroy() override { state_->destroyed = true; }

protected:
    // With the network gone the call does nothing and reports nothing. Whether the ad was already
    // shown or destroyed is decided in the network's show().
    void present(RewardHandler onReward) {
        if (networkAlive()) network_.show(state_, std::move(onReward));
    }

private:
    [[nodiscard]] bool networkAlive() const { return stillAlive(alive_); }
    SimulatedAdNetwork& network_;
    std::weak_ptr<bool> alive_;
    std::shared_ptr<SimulatedAdNetwork::Ad> state_;
};

class SimAppOpen final : public SimFullScreen<AppOpenAd> {
public:
    using SimFullScreen::SimFullScreen;
    // An empty handler: this format earns no reward.
    void show() override { present({}); }
};
class SimInterstitial final : public SimFullScreen<InterstitialAd> {
public:
    using SimFullScreen::SimFullScreen;
    void show() override { present({}); }
};
class SimRewarded final : public SimFullScreen<RewardedAd> {
public:
    using SimFullScreen::SimFullScreen;
    void show(RewardHandler onReward) override { present(std::move(onReward)); }
};
class SimRewardedInterstitial final : public SimFullScreen<RewardedInterstitialAd> {
public:
    using SimFullScreen::SimFullScreen;
    void show(RewardHandler onReward) override { present(std::move(onReward)); }
};

// Maps an ad interface to the class that implements it, so that loadFullScreen() is written once.
// The general template is only declared, so an interface with no mapping fails to compile.
template <class Base>
struct SimClass;
template <>
struct SimClass<AppOpenAd> {
    using type = SimAppOpen;
};
template <>
struct SimClass<InterstitialAd> {
    using type = SimInterstitial;
};
template <>
struct SimClass<RewardedAd> {
    using type = SimRewarded;
};
template <>
struct SimClass<RewardedInterstitialAd> {
    using type = SimRewardedInterstitial;
};

// The banner object the game holds. It keeps no state of its own: it changes the shared record and
// has the network bring the view into line.
class SimBanner final : public BannerView {
public:
    SimBanner(SimulatedAdNetwork& network, std::weak_ptr<bool> alive, std::shared_ptr<SimulatedAdNetwork::Banner> state)
        : network_(network), alive_(std::move(alive)), state_(std::move(state)) {}

    void loadAd(const AdRequest&) override {
        if (networkAlive() && !state_->destroyed) network_.startLoad(state_);
    }
    void show() override { setVisible(true); }
    void hide() override { setVisible(false); }
    void setPosition(AdPosition position) override {
        // An unchanged position is left alone, since replace() would throw the view away and build
        // the same one again.
        if (!networkAlive() || state_->destroyed || state_->position == position) return;
        state_->position = position;
        network_.replace(*state_);
    }
    void destroy() override {
        // release() drops the network's own pointer to the record, and state_ keeps it alive
        // during that call. The flag is set below as well for the case where the network has gone
        // and release() is not called.
        if (!state_->destroyed && networkAlive()) network_.release(*state_);
        state_->destroyed = true;
    }

private:
    void setVisible(bool visible) {
        // Before the first successful load neither call leaves a trace: hide() during that load
        // does not stop the banner from appearing when it completes.
        if (!networkAlive() || state_->destroyed || !state_->loaded) return;
        state_->visible = visible;
        network_.refresh(*state_);
    }
    [[nodiscard]] bool networkAlive() const { return stillAlive(alive_); }
    SimulatedAdNetwork& network_;
    std::weak_ptr<bool> alive_;
    std::shared_ptr<SimulatedAdNetwork::Banner> state_;
};

// The centre is a screen position and not an offset from the parent: callers pass the same {w / 2,
// h / 2} for the full-screen view and for the card inside it.
GameObject& uiElement(GameObject& parent, std::string name, Vec2 center, Vec2 size, int order) {
    GameObject& obj = GameObject::create(std::move(name), &parent);
    auto& rect = obj.addComponent<UIRect>();
    rect.center = center;
    rect.size = size;
    rect.order = order;
    return obj;
}

UIText& uiLabel(GameObject& obj, std::string text, int fontSize, Color colour) {
    auto& label = obj.addComponent<UIText>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = colour;
    return label;
}

constexpr Color kTestAdYellow{1, 0.85f, 0.2f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.14f, 1};

}  // namespace

// ---- the network ----

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, std::uint32_t seed, bool autoClose)
    : settings_(std::move(settings)), random_(seed), autoClose_(autoClose) {}

SimulatedAdNetwork::~SimulatedAdNetwork() { *alive_ = false; }

SimulatedAdNetwork& SimulatedAdNetwork::install(World& world, AdNetworkSettings settings, std::uint32_t seed,
                                                bool autoClose) {
    GameObject& obj = GameObject::create("AdNetwork");
    // The queue, the banners and the showing ad belong to this object, so it has to outlast a
    // change of scene.
    world.dontDestroyOnLoad(obj);
    // The ads are placed on the screen as it is, whatever its shape: no layout moves them.
    auto& asPlaced = obj.addComponent<LandscapePlacement>();
    asPlaced.from = asPlaced.to = {0, 0};
    return obj.addComponent<SimulatedAdNetwork>(std::move(settings), seed, autoClose);
}

// Cleared here as well as in the destructor, so that ads still held by the game stop calling the
// network once its object is destroyed, even if the component is freed later.
void SimulatedAdNetwork::onDestroy() { *alive_ = false; }

// Unscaled time, so loads and count-downs go on while the game's time scale is 0.
double SimulatedAdNetwork::now() const { return World::current().time().unscaledTime; }

// Only queues the call, even with no delay; a negative delay counts as none. The running number
// keeps calls due at the same instant in the order they were posted.
void SimulatedAdNetwork::post(double delay, std::function<void()> call) {
    pending_.push_back({now() + std::max(0.0, delay), posted_++, std::move(call)});
}

void SimulatedAdNetwork::update() {
    // A screen that turned places the banners shown again, where they stand on the new one.
    if (const int changes = World::current().screenChanges(); changes != screenChangesSeen_) {
        screenChangesSeen_ = changes;
        for (const auto& b : banners_) replace(*b);
    }
    const double t = now();
    // Due calls leave the queue before the first one runs, because a call may post others and so
    // change pending_ during the walk. Those wait for the next update(), even with no delay.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= t + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // One long frame can make several calls due. One due at 1.5 then runs before one due at 2.0,
    // even if it was posted later.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (Pending& p : due) p.call();
    // Comes after the calls, so an ad shown by a load callback gets its first tick in the same
    // update.
    tickFullScreen();
}

SimulatedAdNetwork::Outcome SimulatedAdNetwork::drawOutcome(const std::string& adUnitId) {
    // Every draw is made whatever the outcome, so one request always takes three numbers.
    Outcome o;
    const float spread = settings_.loadLatencyMax - settings_.loadLatencyMin;
    // With a minimum of 0.5, a maximum of 1.5 and a draw of 0.25 the latency is 0.5 + 1.0 × 0.25 =
    // 0.75 seconds.
    o.latency = settings_.loadLatencyMin + static_cast<double>(spread * random_.unit());
    const float failure = random_.unit();
    const float fill = random_.unit();
    // The first reason that applies wins, and no error means the load succeeds. With an error rate
    // of 0.1 a draw of 0.05 fails; with a fill rate of 0.9 a draw of 0.95 finds no ad. The
    // connection is looked at when the request is made, not when it completes, and a failure takes
    // its latency too.
    if (adUnitId.empty()) o.error = AdError{"Invalid request: the ad unit id is empty."};
    else if (internetReachability() == NetworkReachability::NotReachable)
        o.error = AdError{"Network error: there is no internet connection."};
    else if (failure < settings_.errorRate) o.error = AdError{"Network error: the ad server did not answer."};
    else if (fill >= settings_.fillRate) o.error = AdError{"No fill: the network has no ad for this request."};
    return o;
}

// Reports the network ready after a tenth of a second. The loads do not check for it, so they work
// without this call.
void SimulatedAdNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    post(0.1, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(InitializationStatus{{{"Orvanta simulated network", true}}});
    });
}

template <class Base>
void SimulatedAdNetwork::loadFullScreen(AdFormat format, const std::string& adUnitId, AdLoadCallback<Base> onLoaded) {
    // The result is settled now and delivered after its latency. The posted call may use `this`
    // because the queue belongs to the network and is run by its own update().
    Outcome outcome = drawOutcome(adUnitId);
    std::weak_ptr<bool> alive = alive_;
    post(outcome.latency, [this, alive, format, adUnitId, error = outcome.error, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (error) {
            onLoaded(nullptr, error);
            return;
        }
        auto state = std::make_shared<Ad>();
        state->format = format;
        state->unitId = adUnitId;
        auto ad = std::make_shared<typename SimClass<Base>::type>(*this, alive, state);
        // Set before the callback, which may show the ad at once: show() copies this pointer for
        // the events it posts. If the callback keeps no reference, the ad is freed when the call
        // ends.
        state->face = ad;
        onLoaded(ad, std::nullopt);
    });
}

// The request's contents are ignored here and in the three loads below; an empty unit id is the
// only part of the input that changes the outcome.
void SimulatedAdNetwork::loadAppOpenAd(const std::string& adUnitId, const AdRequest&,
                                       AdLoadCallback<AppOpenAd> onLoaded) {
    loadFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

void SimulatedAdNetwork::loadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                            AdLoadCallback<InterstitialAd> onLoaded) {
    loadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                        AdLoadCallback<RewardedAd> onLoaded) {
    loadFullScreen<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                                    AdLoadCallback<RewardedInterstitialAd> onLoaded) {
    loadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, std::move(onLoaded));
}

// ---- full-screen ads ----

void SimulatedAdNetwork::show(const std::shared_ptr<Ad>& ad, RewardHandler onReward) {
    if (ad->shown || ad->destroyed) return;  // each ad shows once
    std::weak_ptr<FullScreenAd> face = ad->face;
    // The slot is taken, so the ad fails without being marked as shown and the game may try it
    // again later. The reward handler of this attempt is dropped.
    if (fullScreen_) {
        post(0, [face] {
            if (auto f = face.lock()) {
                // Copied before it is called, so a handler that replaces itself does not destroy
                // the function it is running in. The other events are called the same way.
                auto handler = f->events.failedToShow;
                if (handler) handler(AdError{"Another full-screen ad is already showing."});
            }
        });
        return;
    }
    ad->shown = true;
    fullScreen_ = std::make_unique<Showing>();
    fullScreen_->ad = ad;
    fullScreen_->onReward = std::move(onReward);
    fullScreen_->startedAt = now();
    buildFullScreenView(fmt::format("TEST AD · {}", adFormatName(ad->format)),
                        fmt::format("A placeholder from the simulated ad network\nad unit \"{}\"", ad->unitId));
    post(0, [face, value = AdValue{settings_.paidValue, settings_.currencyCode}] {
        // Events go out as opened, impression, paid. The ad is locked anew for each one, because a
        // handler may let go of the last reference; the remaining events are then skipped.
        for (auto handler : {&AdEvents::opened, &AdEvents::impression}) {
            auto f = face.lock();
            if (!f) return;
            auto call = f->events.*handler;
            if (call) call();
        }
        if (auto f = face.lock()) {
            auto paid = f->events.paid;
            if (paid) paid(value);
        }
    });
}

// fullScreen_ must be set before this is called: the new view, status label and close control are
// stored in it at the end.
void SimulatedAdNetwork::buildFullScreenView(const std::string& title, const std::string& detail) {
    World& world = World::current();
    const auto w = static_cast<float>(world.screenWidth()), h = static_cast<float>(world.screenHeight());
    GameObject& view = uiElement(gameObject(), "FullScreenAd", {w / 2, h / 2}, {w, h}, kFullScreenOrder);
    auto& shade = view.addComponent<UIImage>();
    shade.sprite = "ui/panel";
    shade.color = {0.04f, 0.04f, 0.08f, 0.97f};
    shade.raycastTarget = true;  // nothing of the game under the ad takes the pointer
    GameObject& card = uiElement(view, "Card", {w / 2, h / 2}, {w * 0.86f, h * 0.62f}, kFullScreenOrder + 1);
    auto& cardImage = card.addComponent<UIImage>();
    cardImage.sprite = "ui/panel";
    cardImage.color = kTestAdYellow;
    // The views are children of the network's object, so their controls never outlive it.
    card.addComponent<UIButton>().onClick.push_back([this] {
        // The inspector has no ad, so a press on its card does nothing.
        if (!fullScreen_ || !fullScreen_->ad) return;
        std::weak_ptr<FullScreenAd> face = fullScreen_->ad->face;
        post(0, [face] {
            if (auto f = face.lock()) {
                auto handler = f->events.clicked;
                if (handler) handler();
            }
        });
    });
    uiLabel(uiElement(view, "Title", {w / 2, h * 0.7f}, {w * 0.8f, 90}, kFullScreenOrder + 2), title, 44, kInk);
    uiLabel(uiElement(view, "Detail", {w / 2, h * 0.52f}, {w * 0.78f, 160}, kFullScreenOrder + 2), detail, 28, kInk);
    auto& status =
        uiLabel(uiElement(view, "Status", {w / 2, h * 0.33f}, {w * 0.78f, 60}, kFullScreenOrder + 2), "", 32, kInk);
    GameObject& closer = uiElement(view, "Close", {w - 90, h - 80}, {150, 80}, kFullScreenOrder + 3);
    auto& closerImage = closer.addComponent<UIImage>();
    closerImage.sprite = "ui/button";
    closerImage.color = {0.9f, 0.9f, 0.95f, 1};
    uiLabel(closer, "Close ×", 30, kInk);
    closer.addComponent<UIButton>().onClick.push_back([this] {
        if (fullScreen_ && fullScreen_->closable) close();
    });
    // Hidden until tickFullScreen() finds that the view may be closed.
    closer.setActive(false);
    fullScreen_->view = view;
    fullScreen_->status = status;
    fullScreen_->closeControl = closer;
}

void SimulatedAdNetwork::tickFullScreen() {
    if (!fullScreen_) return;
    Showing& s = *fullScreen_;
    const double elapsed = now() - s.startedAt;
    const bool rewarded =
        s.ad && (s.ad->format == AdFormat::Rewarded || s.ad->format == AdFormat::RewardedInterstitial);
    if (rewarded && !s.rewardEarned && elapsed >= settings_.rewardedLength - 1e-9) {
        // Set even without a handler, since the status text and automatic closing depend on it.
        // The handler is posted on its own, not through the ad object, so the reward arrives even
        // if the game has dropped the ad.
        s.rewardEarned = true;
        if (s.onReward)
            post(0, [onReward = s.onReward, reward = Reward{settings_.rewardType, settings_.rewardAmount}] {
                onReward(reward);
            });
    }
    // The inspector may be closed from its first tick. For an ad the small tolerance absorbs
    // rounding in the time difference.
    const bool closable = !s.ad || elapsed >= settings_.closableAfter - 1e-9;
    if (closable && !s.closable) {
        s.closable = true;
        if (s.closeControl) s.closeControl->setActive(true);
    }
    if (s.status) {
        // The count-down is written again only when its number changes.
        const bool counting = rewarded ? !s.rewardEarned : !s.closable;
        // Rounded up, so the count never shows 0 while it runs: with a length of 5, 1.2 seconds in
        // gives ceil(3.8) = 4, and 4.9 seconds in gives 1.
        const int seconds =
            static_cast<int>(std::ceil((rewarded ? settings_.rewardedLength : settings_.closableAfter) - elapsed));
        if (!counting) {
            s.status->text = rewarded ? "Reward earned" : "";
            s.shownSeconds = -1;
        } else {
            // The text is formatted only when the number changes or the label holds something
            // else; other frames reuse the stored string. The -1 of an idle count never equals a
            // running one, which is at least 1.
            if (seconds != s.shownSeconds || s.status->text != s.shownText) {
                s.shownText = rewarded ? fmt::format("Reward in {} s", seconds) : fmt::format("Close in {} s", seconds);
                s.shownSeconds = seconds;
            }
            s.status->text = s.shownText;
        }
    }
    // Must stay last, since close() frees the Showing that `s` refers to. A rewarded ad waits for
    // its reward too: closable after 5 seconds with a length of 10, it closes at 10, and the
    // reward, posted earlier, is delivered before the closed event.
    if (autoClose_ && s.closable && (!rewarded || s.rewardEarned)) close();
}

void SimulatedAdNetwork::close() {
    if (!fullScreen_) return;
    // Emptying the slot first leaves it free for the next ad by the time the closed event is
    // delivered, so that handler can show one straight away.
    std::unique_ptr<Showing> s = std::move(fullScreen_);
    if (s->view) World::current().destroy(s->view.get());
    // The inspector ends without an event.
    if (s->ad) {
        std::weak_ptr<FullScreenAd> face = s->ad->face;
        post(0, [face] {
            if (auto f = face.lock()) {
                auto handler = f->events.closed;
                if (handler) handler();
            }
        });
    }
}

void SimulatedAdNetwork::openAdInspector(std::function<void(std::optional<AdError>)> onDone) {
    if (fullScreen_) {
        post(0, [onDone = std::move(onDone)] {
            if (onDone) onDone(AdError{"The ad inspector cannot open while a full-screen ad is showing."});
        });
        return;
    }
    // A snapshot taken at opening; later changes to the banners do not alter the text.
    std::string detail = "Banners of the simulated network:";
    for (const auto& b : banners_)
        detail += fmt::format("\n\"{}\" {}×{} {}: {}", b->unitId, b->size.width, b->size.height,
                              adPositionName(b->position), b->loaded ? (b->visible ? "shown" : "hidden") : "loading");
    fullScreen_ = std::make_unique<Showing>();
    fullScreen_->startedAt = now();
    buildFullScreenView("Ad inspector", detail);
    // Tells the caller that the inspector has opened, without waiting for it to close.
    post(0, [onDone = std::move(onDone)] {
        if (onDone) onDone(std::nullopt);
    });
}

// ---- banners ----

std::shared_ptr<BannerView> SimulatedAdNetwork::createBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
    auto state = std::make_shared<Banner>();
    state->unitId = adUnitId;
    state->size = size;
    state->position = position;
    auto view = std::make_shared<SimBanner>(*this, alive_, state);
    state->face = view;
    // The list holds the record strongly until release() takes it out. Nothing is requested or
    // drawn before loadAd().
    banners_.push_back(state);
    return view;
}

void SimulatedAdNetwork::startLoad(const std::shared_ptr<Banner>& banner) {
    // If loads 1 and 2 are both under way, the banner's number is 2, so the completion of load 1
    // finds a mismatch and is ignored, whichever finishes first.
    const long load = ++banner->load;
    Outcome outcome = drawOutcome(banner->unitId);
    std::weak_ptr<Banner> weak = banner;
    post(outcome.latency, [this, weak, load, error = outcome.error] {
        auto b = weak.lock();
        if (!b || b->destroyed || b->load != load) return;
        std::weak_ptr<BannerView> face = b->face;
        // A failed load leaves the flags as they were, so a banner from an earlier load stays
        // displayed.
        if (error) {
            if (auto f = face.lock()) {
                auto handler = f->failedToLoad;
                if (handler) handler(*error);
            }
            return;
        }
        b->loaded = true;
        b->visible = true;  // a banner is displayed as soon as it has loaded
        b->impressionRecorded = false;
        // Called before refresh(), so a handler that hides the banner keeps it from appearing and
        // from counting an impression. `b` holds the record should the handler destroy the banner.
        if (auto f = face.lock()) {
            auto handler = f->loaded;
            if (handler) handler();
        }
        refresh(*b);
    });
}

// refresh() works out the place only when it builds a view, so the old one has to go. With no view
// there is nothing to move, and a hidden banner is rebuilt when it is next shown. The impression
// flag stays, so moving does not count again.
void SimulatedAdNetwork::replace(Banner& banner) {
    if (!banner.view) return;
    World::current().destroy(banner.view.get());
    banner.view.reset();
    refresh(banner);
}

// The flags come first because refresh() destroys the view only of a destroyed banner. Erasing
// comes last, as it may drop the last reference: the caller must hold the record if it uses it
// afterwards.
void SimulatedAdNetwork::release(Banner& banner) {
    banner.destroyed = true;
    banner.visible = false;
    refresh(banner);
    std::erase_if(banners_, [&](const std::shared_ptr<Banner>& b) { return b.get() == &banner; });
}

// Brings the view into line with the record's flags, so it is called after each change to them.
// The view is built on first display and then kept, switched off, while the banner is hidden.
void SimulatedAdNetwork::refresh(Banner& banner) {
    const bool displayed = banner.loaded && banner.visible && !banner.destroyed;
    if (!displayed) {
        if (banner.view) banner.view->setActive(false);
        if (banner.destroyed && banner.view) World::current().destroy(banner.view.get());
        return;
    }
    if (!banner.view) {
        World& world = World::current();
        const BannerFrame frame = bannerFrame(banner.size, banner.position, static_cast<float>(world.screenWidth()),
                                              static_cast<float>(world.screenHeight()));
        const float x = frame.centerX, y = frame.centerY;
        const Vec2 size{frame.width, frame.height};
        GameObject& view = uiElement(gameObject(), "Banner " + banner.unitId, {x, y}, size, kBannerOrder);
        auto& image = view.addComponent<UIImage>();
        image.sprite = "ui/panel";
        image.color = kTestAdYellow;
        std::weak_ptr<BannerView> face = banner.face;
        view.addComponent<UIButton>().onClick.push_back([this, face] {
            post(0, [face] {
                if (auto f = face.lock()) {
                    // A click takes the player to the advertiser and back.
                    for (const auto& handler : {f->events.clicked, f->events.opened, f->events.closed})
                        if (handler) handler();
                }
            });
        });
        uiLabel(view, fmt::format("TEST AD · banner {} × {}", banner.size.width, banner.size.height), 26, kInk);
        // The control sits 2 units inside the banner's corner: for a banner 320 wide centred at
        // 400 its centre is 400 + 160 - 24 = 536, and half of 44 more reaches 558, against the
        // banner's edge at 560.
        GameObject& close =
            uiElement(view, "Close", {x + size.x / 2 - 24, y + size.y / 2 - 24}, {44, 44}, kBannerOrder + 1);
        auto& closeImage = close.addComponent<UIImage>();
        closeImage.sprite = "ui/button";
        closeImage.color = {0.9f, 0.9f, 0.95f, 1};
        uiLabel(close, "×", 30, kInk);
        // Weak, so that the button does not keep a released banner's record alive.
        std::weak_ptr<Banner> weak = banner.weak_from_this();
        close.addComponent<UIButton>().onClick.push_back([this, weak] {
            auto b = weak.lock();
            if (!b || b->destroyed) return;
            b->visible = false;  // the player closes the banner until it is shown again
            refresh(*b);
        });
        banner.view = view;
    }
    banner.view->setActive(true);
    // Marked when the events are posted rather than when they arrive, so a second refresh() before
    // the next update() does not post them twice.
    if (!banner.impressionRecorded) {
        banner.impressionRecorded = true;
        std::weak_ptr<BannerView> face = banner.face;
        const AdValue value{settings_.paidValue, settings_.currencyCode};
        post(0, [face, value] {
            if (auto f = face.lock()) {
                auto impression = f->events.impression;
                if (impression) impression();
                auto paid = f->events.paid;
                if (paid) paid(value);
            }
        });
    }
}

// Also returns the inspector's view, since it uses the same slot; null when nothing is up.
GameObject* SimulatedAdNetwork::fullScreenView() const { return fullScreen_ ? fullScreen_->view.get() : nullptr; }

// A hidden banner keeps its inactive view, so having a view is not enough to count as displayed.
std::vector<GameObject*> SimulatedAdNetwork::displayedBanners() const {
    std::vector<GameObject*> out;
    for (const auto& b : banners_)
        if (b->view && b->view->activeSelf()) out.push_back(b->view.get());
    return out;
}

}  // namespace orv
