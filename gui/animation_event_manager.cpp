/*
 * Prepares, drives and closes the game's popups, choosing the behaviour by comparing the object's
 * name with fixed strings. Enabling a popup sets up what it shows, buttons and animation events
 * call the operations, and many of these end in CloseMenu, which moves the game state on before it
 * hides the popup; onDisable then does what must follow however the popup went away. State changes
 * go through the level controller, and gem purchases write a transaction record beside the
 * deduction. The return to the map outlasts its popup, so it runs on the controller. Renaming a
 * popup object silently switches its behaviour off.
 */
#include "gui/animation_event_manager.h"

#include <fmt/format.h>

#include "ads/google_admob_controller_single.h"
#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "core/restart_level.h"
#include "gui/boost_icons.h"
#include "gui/boost_shop.h"
#include "gui/fondelli_packs.h"
#include "gui/gui_utils.h"
#include "gui/init_script.h"
#include "gui/label_number.h"
#include "gui/loading_overlay.h"
#include "gui/notice.h"
#include "gui/play_view.h"
#include "gui/pre_failed.h"
#include "gui/preference_writes.h"
#include "gui/sound_base.h"
#include "gui/sound_switch.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

namespace {

// Cache for Instance(), one per thread; the destructor empties it when the cached component goes.
thread_local Handle<AnimationEventManager> _instance;

// The price of the older buy-moves popup and of a life in the transaction record.
constexpr int buyMovesPrice = 12;
constexpr int lifeRecordAmount = -12;
// What a paid continue deducts, whatever the controller's FailedCost says.
constexpr int continueDeduction = 3000;
constexpr double loadScreenSeconds = 6;
constexpr double starInterval = 0.5;
constexpr int scoreStep = 500;

// Null while no level controller exists, so callers test it before they use it.
LevelManager* controller() { return LevelManager::THIS; }

GameState state() { return LevelManager::GetGameStatus(); }

// Without a level controller the request is dropped, so popups also work in a scene that has none.
void setState(GameState s) {
    if (controller()) controller()->gameStatus(s);
}

// If the ad controller exists, it is asked for an interstitial.
void ad() {
    if (auto* ads = GoogleAdMobController_Single::instance) ads->ShowInterstitialAd();
}

void clickSound() { playSound(Sound::click); }

void setActive(GameObject* obj, bool active) {
    if (obj) obj->setActive(active);
}

// Takes a pointer to the member, not the handle itself, so that nothing is read from MenuReference
// until THIS is known to exist.
void show(Handle<GameObject> MenuReference::*popup) {
    if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->*popup);
}

// Says that the balance does not cover a price.
void tooLittle(const std::string& what, int price) {
    Notice::Show(trf("Not enough gems: {0} costs {1}, you have {2}", what, price, InitScript::Gems()));
}

// Null both when the path finds no object and when the object found has no text, so one test at
// the caller covers both.
UIText* textAt(GameObject& root, const std::string& path) {
    GameObject* obj = root.find(path);
    return obj ? obj->getComponent<UIText>() : nullptr;
}

}  // namespace

AnimationEventManager::AnimationEventManager() = default;

// Many popups carry this component; the cache is emptied only by the one it points to, so the end
// of another leaves it valid.
AnimationEventManager::~AnimationEventManager() {
    if (_instance.get() == this) _instance.reset();
}

AnimationEventManager* AnimationEventManager::Instance() {
    if (!_instance) _instance = World::current().findObjectOfType<AnimationEventManager>();
    return _instance.get();
}

// A missing file, a missing key and a content error all lead to "game"; only the error is logged.
std::string AnimationEventManager::mapSceneName() {
    try {
        Resources& resources = Resources::current();
        const char* path = "Scriptable/MapSwitcher";
        if (resources.exists(path)) {
            ContentReader reader(resources.loadJson(path), resources.fileFor(path).string());
            if (reader.getBool("staticMap", false)) return "gameStatic";
        }
    } catch (const ContentError& e) {
        Log::errorf("map switcher not read, using \"game\": {}", e.what());
    }
    return "game";
}

// ---- Lifecycle ----

void AnimationEventManager::onEnable() {
    GameObject& popup = gameObject();
    if (named("PreFailed")) {
        setActive(popup.find("Banner/Buttons/Video"), false);
        if (GameObject* buy = popup.find("Banner/Buttons/Buy"))
            if (auto* button = buy->getComponent<UIButton>()) button->interactable = true;
        if (auto* animation = getComponent<Animation>()) {
            // WaitForGiveUp may have left this clip at speed 0 the last time the offer was shown;
            // without the reset it would stand still at once.
            if (AnimationState* banner = animation->state(PreFailed::bannerClip)) banner->speed = 1;
            animation->Play(PreFailed::bannerClip);
        }
    }
    if (named("Settings") || named("MenuPause")) {
        SoundSwitch::refreshMarkers(popup);
        ad();
    }
    if (named("GemsShop")) fillGemsShop();
    // A popup that slides open does so with its whoosh.
    if (getComponent<Animation>() && (popup.find("Image") || named("PreFailed"))) SwishSound();
    // The level is lost: the first of the game-over sounds (the second belongs to the buy-moves offer).
    if (named("MenuFailed")) playSoundAt(Sound::gameOver, 0);
    if (named("failed"))
        if (auto* word = getComponent<UIText>())
            word->text = PlayView::timeLevel() ? tr("Out of time!") : tr("Out of moves!");
    // The stars start hidden because the MenuComplete routine turns them on one at a time after
    // the opening animation.
    if (named("MenuComplete"))
        for (int i = 1; i <= 3; ++i) setActive(popup.find(fmt::format("Image/Star{}", i)), false);
    // A won level opens the complete popup and the gems reward together: the reward is shown
    // first, and the complete popup waits for it to be closed.
    if (named("Reward") && MenuReference::THIS)
        if (GameObject* complete = MenuReference::THIS->MenuComplete.get(); complete && complete->activeSelf()) {
            complete->setActive(false);
            waitingForReward_ = complete;
        }
}

void AnimationEventManager::onDisable() {
    // For an object that is being destroyed, nothing below may run: no child is shown, no other
    // popup reopens and the game state stays as it is.
    if (gameObject().destroyed()) return;
    setActive(gameObject().find("Image/Video"), true);
    if (GameObject* complete = waitingForReward_.get()) {
        // Emptied before the complete popup is shown, so a later closing of the reward does not
        // show it a second time.
        waitingForReward_.reset();
        complete->setActive(true);
    }
    // However the pause popup goes away, play goes on: nothing is left waiting in Pause or
    // WaitAfterClose for a button that is no longer there.
    if (named("MenuPause") && (state() == GameState::Pause || state() == GameState::WaitAfterClose))
        setState(GameState::Playing);
}

bool AnimationEventManager::escapeReleased() { return Input::current().getKeyUp(Key::Escape); }

// Popups not in the list ignore Escape, among them the pause popup, the continue offer and the win
// and loss popups: those need one of their buttons or events.
void AnimationEventManager::update() {
    if (!escapeReleased()) return;
    static constexpr const char* closedByEscape[] = {"MenuPlay", "Settings",  "BoostInfo", "GemsShop",
                                                     "LiveShop", "BoostShop", "Reward"};
    for (const char* name : closedByEscape)
        if (named(name)) {
            CloseMenu();
            return;
        }
}

void AnimationEventManager::fillGemsShop() {
    if (!controller()) return;
    auto* packs = getComponent<FondelliPacks>();
    const auto& products = controller()->gemsProducts;
    // Products and packs are paired by index. The first product without a pack ends the filling,
    // so the packs before it are filled and later ones keep the texts they had.
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (!packs || i >= packs->packs.size() || !packs->packs[i]) {
            Log::errorf("gem shop \"{}\" has no pack for gem product {}", gameObject().name, i);
            return;
        }
        GameObject& pack = *packs->packs[i];
        if (UIText* count = textAt(pack, "Count")) count->text = std::to_string(products[i].count);
        if (UIText* price = textAt(pack, "Buy/Price")) price->text = fmt::format("{}", products[i].price);
    }
}

// ---- Closing ----

void AnimationEventManager::CloseMenu() {
    if (named("MenuPreGameOver")) ShowGameOver();
    if (named("MenuComplete") && controller()) {
        // After winning level 7 this stores 8. Both this and the flag are set before the map scene
        // starts to load, so they are in place when it comes up.
        pref::OpenLevel.set(controller()->currentLevel + 1);
        CrosssceneData::openNextLevel = true;
        startOpenMap();
    }
    if (named("MenuFailed")) setState(GameState::Map);
    // A step between Pause and Playing: for the pause popup, the hiding at the end of this method
    // runs onDisable, which sees WaitAfterClose and resumes play.
    if (World::current().scene().name() == "game" && state() == GameState::Pause) setState(GameState::WaitAfterClose);
    if (named("Settings")) {
        // From a level, Settings leads back to the map; from the map it leads to the main scene.
        // BackToMap already hides the popup, and the hiding below then changes nothing.
        if (state() != GameState::Map) BackToMap();
        else World::current().loadScene("main");
    }
    // Hiding comes last because onDisable reads the state that the steps above have set.
    gameObject().setActive(false);
}

void AnimationEventManager::ShowGameOver() {
    playSoundAt(Sound::gameOver, 1);
    if (GameObject* canvas = World::current().findActive("Canvas")) setActive(canvas->find("MenuGameOver"), true);
    gameObject().setActive(false);
}

// The routine belongs to the controller and gets the popup's parent for the cover, since the popup
// itself is hidden around this call and would take its own routines down with it. Without a
// controller no map is loaded.
void AnimationEventManager::startOpenMap() {
    if (!controller()) return;
    GameObject* parent = gameObject().parent();
    controller()->startRoutine(OpenMap(Handle<GameObject>(parent)));
}

Routine AnimationEventManager::OpenMap(Handle<GameObject> overlayParent) {
    // The cover fades in over the scene being left; the map scene then comes at once.
    GameObject& overlay = buildLoadingOverlay(overlayParent.get());
    if (UIText* words = overlay.getComponentInChildren<UIText>()) words->text.clear();
    if (auto* cover = overlay.getComponent<UIImage>(); cover && controller()) {
        // The tween's callback runs over later frames, so it holds a handle and checks it: the
        // cover may be gone before the fade ends.
        Handle<UIImage> h(cover);
        cover->color.a = 0;
        Tweens::current().value(*controller(), 0, 1, static_cast<float>(openMapSeconds), [h](float a) {
            if (h) h->color.a = a;
        });
    }
    // Lasts as long as the fade, so the scene is replaced only once the cover is opaque.
    co_await wait(openMapSeconds);
    ad();
    World::current().loadScene(mapSceneName());
}

// ---- Buttons ----

void AnimationEventManager::Play() {
    clickSound();
    if (named("MenuPreGameOver")) {
        // With 11 gems or fewer nothing is bought and the popup stays open; with 12 or more the
        // price is recorded, spent, and the game goes to WaitAfterClose.
        if (InitScript::Gems() >= buyMovesPrice && InitScript::Instance) {
            Log::info("Working");
            recordTransaction(-buyMovesPrice, "bought_moves");
            InitScript::Instance->SpendGems(buyMovesPrice);
            setState(GameState::WaitAfterClose);
            gameObject().setActive(false);
        }
    } else if (named("MenuFailed")) {
        // Closing sets the map and hides the popup: the map is not left under a popup of a level
        // that is over.
        CloseMenu();
    } else if (named("MenuPlay")) {
        GUIUtils::StartGame();
        CloseMenu();
    } else if (named("MenuPause")) {
        CloseMenu();
        // Closing has already resumed play; entering Playing twice would search for moves twice.
        if (state() != GameState::Playing) setState(GameState::Playing);
    }
    // Reached from every branch, also when the purchase above was refused or the popup's name
    // matched none of them.
    ad();
}

void AnimationEventManager::Next() {
    clickSound();
    CloseMenu();
}

void AnimationEventManager::Again() {
    clickSound();
    RestartLevel::create();
    World& world = World::current();
    world.loadScene(world.scene().name());
}

// Hiding the pause popup makes onDisable set Playing, so Map is set after it and is the state that
// remains. The time scale is restored first, so a stopped or slowed clock does not carry over to
// the map.
void AnimationEventManager::BackToMap() {
    Time::setTimeScale(1);
    gameObject().setActive(false);
    setState(GameState::Map);
    startOpenMap();
}

// The guarded form of BackToMap: on the map it does nothing, not even hide the popup.
void AnimationEventManager::backtoMap() {
    if (state() != GameState::Map) BackToMap();
}

// The main scene loads only from the map; in any other state this just asks for an ad and hides
// the popup.
void AnimationEventManager::mainmenu() {
    ad();
    if (state() == GameState::Map) World::current().loadScene("main");
    gameObject().setActive(false);
}

void AnimationEventManager::OnSubmitScore() {
    Time::setTimeScale(1);
    pref::InTournament.set(0);
    gameObject().setActive(false);
    setState(GameState::Map);
    startOpenMap();
}

void AnimationEventManager::PlayTutorial() { setState(GameState::Playing); }

void AnimationEventManager::Play1() { startRoutine(Load()); }

void AnimationEventManager::GoRate() {
    std::string url = InitScript::Instance ? InitScript::Instance->RateURL : std::string();
    if (openURL) openURL(url);
    else Log::infof("Rate the game at {}", url);
    // Stored and saved at once, whether the link was opened or only logged, so the mark does not
    // depend on a later save.
    pref::Rated.set(1);
    Prefs::save();
    CloseMenu();
}

void AnimationEventManager::Info() {
    if (MenuReference::THIS && MenuReference::THIS->Tutorials) {
        // Off and on again, so that tutorials already showing go through their enabling once more
        // and start afresh.
        MenuReference::THIS->Tutorials->setActive(false);
        MenuReference::THIS->Tutorials->setActive(true);
    }
    gameObject().setActive(!gameObject().activeSelf());
}

void AnimationEventManager::OpneMenu(GameObject* menu) {
    if (menu) menu->setActive(!menu->activeSelf());
}

void AnimationEventManager::ShowInfo() {
    if (GameObject* canvas = World::current().findActive("CanvasGlobal")) setActive(canvas->find("BoostInfo"), true);
}

void AnimationEventManager::SwishSound() { playSoundAt(Sound::swish, 1); }

// Called from the banner's clip: speed 0 freezes the banner so that the offer stays up until the
// player answers. An offer already answered, or a game already back in play, is not held.
void AnimationEventManager::WaitForGiveUp() {
    if (!named("PreFailed") || state() == GameState::Playing) return;
    if (auto* offer = getComponent<PreFailed>(); offer && offer->answered) return;
    if (auto* animation = getComponent<Animation>())
        if (AnimationState* banner = animation->state(PreFailed::bannerClip)) banner->speed = 0;
}

void AnimationEventManager::GoOnFailed() {
    if (auto* offer = getComponent<PreFailed>()) offer->Continue();
}

void AnimationEventManager::GiveUp() {
    if (auto* offer = getComponent<PreFailed>()) offer->Close();
}

// The balance is checked against FailedCost and the gem shop opens if it falls short; the amount
// taken and recorded is the fixed 3000, so 5000 gems become 2000.
void AnimationEventManager::BuyFailed(GameObject* button) {
    int cost = controller() ? controller()->FailedCost : continueDeduction;
    if (pref::Gems.get() < cost) {
        show(&MenuReference::GemsShop);
        tooLittle(tr("a continue"), cost);
        return;
    }
    pref::Gems.set(saturatingAdd(pref::Gems.get(), -continueDeduction));
    // Cleared before the addition, so the record ends at -3000 for this purchase and does not
    // build on the amount of the one before.
    pref::TransactionAmount.set(0);
    pref::TransactionAmount.set(saturatingAdd(pref::TransactionAmount.get(), -continueDeduction));
    pref::TransactionKind.set("");
    pref::TransactionKind.set("getting_3000_coins");
    // Blocks a second tap, and so a second charge, while the offer is still closing; onEnable
    // makes the button usable again for the next offer.
    if (button)
        if (auto* b = button->getComponent<UIButton>()) b->interactable = false;
    GoOnFailed();
    // The banner may be frozen by WaitForGiveUp; at speed 1 the clip moves on to the events that
    // remain in it.
    if (auto* animation = getComponent<Animation>())
        if (AnimationState* banner = animation->state(PreFailed::bannerClip)) banner->speed = 1;
}

void AnimationEventManager::BuyLifeShop() {
    clickSound();
    // With lives already at the cap the tap only clicks, so a refill is not offered when there is
    // nothing to refill.
    if (InitScript::Instance && InitScript::lifes < InitScript::Instance->CapOfLife) show(&MenuReference::LiveShop);
}

void AnimationEventManager::BuyLife(GameObject* button) {
    clickSound();
    int price = 0;
    // The price charged is the one the button shows. Without a button or a number in its label,
    // the method ends before any gems are touched.
    if (!button || !labelNumber(button->find("Price"), "", price)) return;
    if (InitScript::Gems() < price) {
        show(&MenuReference::GemsShop);
        tooLittle(tr("a refill of lives"), price);
        return;
    }
    // The record says -12 whatever the price shown: that is the amount the records have always had.
    recordTransaction(lifeRecordAmount, "bought_life");
    if (InitScript::Instance) {
        InitScript::Instance->SpendGems(price);
        InitScript::Instance->RestoreLifes();
    }
    Notice::Show(trnf("Lives refilled for {} gem", "Lives refilled for {} gems", price, price));
    CloseMenu();
}

// `callback` is a copy: closing the shop may end the function the caller passed.
void AnimationEventManager::BuyBoost(BoostType boostType, int price, int count,
                                     std::function<void()> callback) {  // NOLINT(performance-unnecessary-value-param)
    clickSound();
    const std::string boost = boostName(boostType);
    // Unlike a refill of lives, a refusal here shows only the notice and leaves the shop open,
    // without opening the gem shop.
    if (InitScript::Gems() < price) {
        tooLittle(boost, price);
        return;
    }
    recordTransaction(-price, "bought_boost");
    if (InitScript::Instance) {
        InitScript::Instance->SpendGems(price);
        InitScript::Instance->BuyBoost(boostType, price, count);
    }
    Notice::Show(trnf("Bought {1} x {2} for {0} gem", "Bought {1} x {2} for {0} gems", price, price, count, boost));
    // The shop closes first: while it is open play is held, and the tap the purchase repeats
    // would be refused.
    CloseMenu();
    if (callback) callback();
}

std::string AnimationEventManager::boostName(BoostType type) const {
    if (const auto* shop = getComponent<BoostShop>())
        for (const BoostProduct& product : shop->boostProducts)
            if (product.boostType == type && !product.name.empty()) return tr(product.name);
    return std::string(boostTypeName(type));
}

// Adds no gems to the balance: it notes the pack's size as the amount waited for, tells the player
// and closes.
void AnimationEventManager::Buy(GameObject* pack) {
    int gems = 0;
    if (pack && labelNumber(pack->find("Count"), "x ", gems)) InitScript::waitedPurchaseGems = gems;
    // The pack waits for a store to confirm it; none is connected to this game.
    Notice::Show(trf("No store is connected: the {} gems pack cannot be bought here", gems));
    CloseMenu();
}

void AnimationEventManager::SoundOff(GameObject* Off) { SoundSwitch::SoundOff(Off); }
void AnimationEventManager::MusicOff(GameObject* Off) { SoundSwitch::MusicOff(Off); }

void AnimationEventManager::addscores() { recordTransaction(1000000, "testing"); }

void AnimationEventManager::ShowAds(GameObject*) {}
void AnimationEventManager::ShowRewardedAd() {}
void AnimationEventManager::PlaySoundButton() {}
void AnimationEventManager::BuyGems() {}

Routine AnimationEventManager::Close() { co_await wait(0.5); }

Routine AnimationEventManager::Load() {
    // Lets a frame pass before the loading screen appears; the screen then stays for six seconds
    // before Play does the work of this popup's name.
    co_await wait(0);
    setActive(LoadingScreen.get(), true);
    co_await wait(loadScreenSeconds);
    setActive(LoadingScreen.get(), false);
    Play();
}

// ---- Animation events ----

void AnimationEventManager::OnFinished() {
    GameObject& popup = gameObject();
    const std::string& name = popup.name;
    if (name == "MenuComplete") {
        // Both routines start here and run side by side, so the score climbs while the stars
        // appear.
        startRoutine(MenuComplete());
        startRoutine(MenuCompleteScoring());
        ad();
    }
    if (name == "MenuPlay")
        for (const char* path : {"Image/Boosters/Boost1", "Image/Boosters/Boost2", "Image/Boosters/Boost3"})
            if (GameObject* icon = popup.find(path))
                if (auto* boost = icon->getComponent<BoostIcon>()) InitBoost(*boost);
    // The pause is set when the opening animation has ended, not when the popup appears. Any state
    // but Playing is left alone.
    if (name == "MenuPause" && state() == GameState::Playing) setState(GameState::Pause);
    if (name == "MenuFailed") {
        // Row 2 is ticked when the score reached the first star's threshold, even though the level
        // was lost.
        TargetCheck(LevelManager::Score >= PlayView::star1(), 2);
        ad();
    }
    if (name == "PrePlay") {
        CloseMenu();
        // Set after CloseMenu, which may change the state itself; in the other order Tutorial
        // could be overwritten.
        setState(GameState::Tutorial);
        if (PlayView::timeLevel()) playSound(Sound::timeOut);
    }
    if (name == "PreFailed") {
        setActive(popup.find("Banner/Buttons/Video"), false);
        CloseMenu();
    }
    // A substring match, so numbered or suffixed variants of the praise words are hidden too.
    if (name.find("gratzWord") != std::string::npos || name == "NoMoreMatches") popup.setActive(false);
    // This object is only the word; its parent is the panel around it, so the parent is what gets
    // hidden.
    if (name == "failed" && popup.parent()) popup.parent()->setActive(false);
}

bool AnimationEventManager::receiveAnimationEvent(const AnimationEvent& event) {
    using Op = void (AnimationEventManager::*)();
    // Animation clips name their operation as text. A new clip event needs an entry here; for a
    // name not listed the method returns false and does nothing.
    static const std::map<std::string, Op, std::less<>> operations{
        {"OnFinished", &AnimationEventManager::OnFinished},
        {"WaitForGiveUp", &AnimationEventManager::WaitForGiveUp},
        {"SwishSound", &AnimationEventManager::SwishSound},
        {"CloseMenu", &AnimationEventManager::CloseMenu},
        {"PlaySoundButton", &AnimationEventManager::PlaySoundButton},
        {"PlayTutorial", &AnimationEventManager::PlayTutorial},
        {"ShowInfo", &AnimationEventManager::ShowInfo},
    };
    auto it = operations.find(event.functionName);
    if (it == operations.end()) return false;
    (this->*(it->second))();
    return true;
}

// Exactly one of the two marks of row n is left showing; a mark the popup lacks is skipped.
void AnimationEventManager::TargetCheck(bool check, int n) {
    GameObject& popup = gameObject();
    setActive(popup.find(fmt::format("Image/TargetCheck{}", n)), check);
    setActive(popup.find(fmt::format("Image/TargetUnCheck{}", n)), !check);
}

Routine AnimationEventManager::MenuComplete() {
    // With 3 stars, sounds 0, 1 and 2 play at 0, 0.5 and 1 second. The controller is looked up
    // again on each pass because it may have gone during the wait.
    for (int i = 1; controller() && i <= controller()->stars; ++i) {
        setActive(gameObject().find(fmt::format("Image/Star{}", i)), true);
        playSoundAt(Sound::star, static_cast<std::size_t>(i - 1));
        co_await wait(starInterval);
    }
}

Routine AnimationEventManager::MenuCompleteScoring() {
    UIText* label = textAt(gameObject(), "Image/Score");
    // A score of 1200 shows 0, 500 and 1000; at 1500 the count has passed it, so the exact 1200 is
    // written and the routine ends. The wide counter can step past a score near the top of int
    // without overflowing.
    for (long long i = 0;; i += scoreStep) {
        if (LevelManager::Score < i) {
            if (label) label->text = std::to_string(LevelManager::Score);
            co_return;
        }
        if (label) label->text = std::to_string(i);  // the count climbs one step a frame
        co_await wait(0.00001);
    }
}

}  // namespace orv
