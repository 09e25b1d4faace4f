/*
 * Builds the popups, the in-level HUD and the map's bars in code, as trees of UI objects placed in
 * logical pixels. build picks a builder by name and buildAll calls it for a scene's whole set; the
 * builders stand on small helpers for elements, pictures, texts and buttons. Drawing orders come
 * from one shared base, popupOrder, which OrderBase changes for the length of a scope, so a helper
 * must be called inside the scope of its layer. Taps reach the controllers through handles. Object
 * names matter, as panels and animated children are looked up by them.
 */
#include "gui/popup_builders.h"

#include <functional>

#include <fmt/format.h>

#include "ads/rect_banner_controller.h"
#include "gui/animation_event_manager.h"
#include "gui/boost_shop.h"
#include "gui/counter.h"
#include "gui/daily_reward.h"
#include "gui/fondelli_packs.h"
#include "gui/game_language.h"
#include "gui/gui_events.h"
#include "gui/level_hud.h"
#include "gui/life_shop.h"
#include "gui/lifes_add_counter.h"
#include "gui/menu_settings.h"
#include "gui/notice.h"
#include "gui/pre_failed.h"
#include "gui/progress_bar_script.h"
#include "gui/reward_icon.h"
#include "gui/screen_layout.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/texts.h"
#include "play/boost_icon.h"

namespace orv::popups {

namespace {

constexpr Color panelColour{0.24f, 0.17f, 0.42f, 1};
// Under every popup: the scene behind is dimmed and takes no touch.
constexpr Color backdropColour{0, 0, 0, 0.45f};
constexpr Color buttonColour{0.25f, 0.78f, 0.35f, 1};
constexpr Color closeColour{0.85f, 0.3f, 0.35f, 1};
constexpr Color heartColour{0.92f, 0.2f, 0.3f, 1};
// The drawing order of a popup's panel; its pictures and texts draw a few steps above it. Shops
// and the boost description open over other popups (the continue offer, the start popup), so
// they are built on a higher base; the notices of what a tap did show over everything.
constexpr int kPopupOrder = 200;
constexpr int kOverPopupOrder = 300;
constexpr int kNoticeOrder = 400;
// The in-level counters' labels: above the score bar's marks (4 to 7), below the popups.
constexpr int kHudOrder = 6;
// Default arguments such as popupOrder + 1 are evaluated at each call, so they follow the base in
// force at that moment. The variable is per thread, so building on one thread does not shift the
// orders on another.
thread_local int popupOrder = kPopupOrder;

// Builds what is made in its lifetime on `base`.
class OrderBase {
public:
    // Remembers the base in force before setting the new one, so scopes can nest. A shop builds
    // its parts at 300 and up, and the popup built after it is back at 200.
    explicit OrderBase(int base) : saved_(popupOrder) { popupOrder = base; }
    // Runs on an early return or an exception too, so a failed builder does not leave its base
    // behind for the next one.
    ~OrderBase() { popupOrder = saved_; }
    // A copy would restore the saved base a second time, at the end of its own life.
    OrderBase(const OrderBase&) = delete;
    OrderBase& operator=(const OrderBase&) = delete;

private:
    int saved_;
};

// The centre is a place on the screen, not an offset from the parent, so children repeat or shift
// their parent's coordinates throughout the builders. Moving a parent in the code means moving its
// children's numbers too.
GameObject& element(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, int order = popupOrder + 1) {
    return uiElement(parent, name, center, size, order);
}

// Returns the component so that the caller can go on to set raycastTarget, or keep a pointer to
// the picture for the script that changes it.
UIImage& image(GameObject& obj, const std::string& sprite, Color colour = Color::white()) {
    auto& img = obj.addComponent<UIImage>();
    img.sprite = sprite;
    img.color = colour;
    return img;
}

// The value is shown as given: translating it with tr or trf is up to the caller.
UIText& text(GameObject& obj, const std::string& value, int fontSize = 36) {
    auto& t = obj.addComponent<UIText>();
    t.text = value;
    t.fontSize = fontSize;
    return t;
}

// A button with a picture and a label child "Text"; `onClick` gets the button's object.
GameObject& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 center, Vec2 size,
                   Color colour, std::function<void(GameObject&)> onClick) {
    // The face draws at the base + 2 and its label at the base + 3, which is 202 and 203 for an
    // ordinary popup. Children added by hand to a button use + 3 as well, to stay over the face.
    GameObject& obj = element(parent, name, center, size, popupOrder + 2);
    image(obj, "ui/button", colour).raycastTarget = true;
    // The callback outlives this function, so it holds a handle and tests it at each click instead
    // of keeping a reference to the object.
    Handle<GameObject> self(&obj);
    obj.addComponent<UIButton>().onClick.push_back([self, onClick = std::move(onClick)] {
        if (self) onClick(*self);
    });
    // An empty label makes no "Text" child. The buy buttons use this to lay out their own
    // captions, prices and gems.
    if (!label.empty()) text(element(obj, "Text", center, size, popupOrder + 3), label, 34);
    return obj;
}

// The popup root: hidden, with its panel "Image", its controller and its opening animation.
GameObject& popupRoot(GameObject& canvas, const std::string& name, AnimationEventManager*& menu, bool opening = true,
                      float openingLength = openingSeconds) {
    GameObject& root = GameObject::create(name, &canvas);
    // Hidden before any component is added, so nothing of the popup shows while it is being built.
    root.setActive(false);
    auto& rect = root.addComponent<UIRect>();
    rect.size = {720, 1280};
    rect.order = popupOrder;
    image(root, "shape/rect", backdropColour).raycastTarget = true;
    if (opening) root.addComponent<Animation>().addClip(openingClip(openingLength));
    // The controller goes back through the reference parameter, because the builder needs it to
    // wire its buttons. Callers pass in a null pointer and may use it only after this call.
    menu = &root.addComponent<AnimationEventManager>();
    // The builders fetch this panel with root.find("Image") and dereference the result without a
    // test, so the name cannot change here alone.
    image(element(root, "Image", {360, 640}, {620, 820}, popupOrder), "ui/panel", panelColour);
    return root;
}

// Calls `op` on the popup's controller when the button is clicked.
std::function<void(GameObject&)> call(AnimationEventManager* menu, void (AnimationEventManager::*op)()) {
    // A click that comes after the controller is gone does nothing. The button's own object is
    // ignored here; operations that need it go through callWith.
    Handle<AnimationEventManager> h(menu);
    return [h, op](GameObject&) {
        if (h) (h.get()->*op)();
    };
}

// Like call, but hands the tapped button's object to the operation, as BuyFailed, ShowAds and
// BuyLife require.
std::function<void(GameObject&)> callWith(AnimationEventManager* menu, void (AnimationEventManager::*op)(GameObject*)) {
    Handle<AnimationEventManager> h(menu);
    return [h, op](GameObject& self) {
        if (h) (h.get()->*op)(&self);
    };
}

// The default place is the upper right corner of the standard panel, which spans x 50 to 670 and y
// 230 to 1050. A popup that resizes its panel has to pass its own place, as the settings do.
GameObject& closeButton(GameObject& panel, AnimationEventManager* menu, Vec2 at = {620, 1000}) {
    return button(panel, "Close", "X", at, {80, 80}, closeColour, call(menu, &AnimationEventManager::CloseMenu));
}

// A popup that shows the medium rectangle (which stands at the top of the screen) keeps its panel,
// and with it every control, in the part of the screen below the banner. Returns the panel's top.
float panelBelowTheBanner(GameObject& root) {
    root.addComponent<RectBannerController>();
    // The panel runs from y 30 up to 20 below the banner. With the banner's lower edge at 1000,
    // the top is 980, the centre 505 and the height 950. This replaces the size that popupRoot
    // gave, so controls must be placed from the returned top, not at fixed heights.
    const float top = BelowTheMediumRectangle() - 20, bottom = 30;
    auto* rect = root.find("Image")->getComponent<UIRect>();
    rect->center = {360, (top + bottom) / 2};
    rect->size = {620, top - bottom};
    return top;
}

GameObject& label(GameObject& parent, const std::string& name, Vec2 center, const std::string& value = "",
                  int fontSize = 36, int order = popupOrder + 2) {
    // The box is 400 by 60 for every label. Callers that need another width or more lines replace
    // the size on the returned object's UIRect.
    GameObject& obj = element(parent, name, center, {400, 60}, order);
    text(obj, value, fontSize);
    return obj;
}

GameObject& counterLabel(GameObject& parent, const std::string& name, Vec2 center, int fontSize = 40,
                         int order = popupOrder + 2) {
    GameObject& obj = label(parent, name, center, "", fontSize, order);
    // The text starts empty and is left to Counter_. Only the object's name tells one counter from
    // another here, so a name such as "TargetScore" or "Gems" is not free to change.
    obj.addComponent<Counter_>();
    return obj;
}

// The player's balance, where the menus spend it: a gem and the "Gems" label.
GameObject& balanceBadge(GameObject& parent, Vec2 center, int order = popupOrder + 2) {
    // The parts are placed from the badge's centre: at {360, 620} the gem stands at x 278 and the
    // number at 382. The badge takes the given order and its contents the next one, so the caller
    // must leave a step free.
    GameObject& badge = element(parent, "Balance", center, {230, 64}, order);
    image(badge, "ui/panel", {0.16f, 0.11f, 0.3f, 0.95f});
    image(element(badge, "Icon", {center.x - 82, center.y}, {44, 44}, order + 1), "ui/gem", {0.45f, 0.85f, 1, 1});
    GameObject& gems = counterLabel(badge, "Gems", {center.x + 22, center.y}, 34, order + 1);
    // The usual 400 wide box would stick out of the 230 wide badge. At x 360 the badge spans 245
    // to 475 and the narrowed label 302 to 462.
    gems.getComponent<UIRect>()->size = {160, 56};
    return badge;
}

// A sound or music switch: "Sound/Sound" (the switch's picture) with its "SoundOff" marker.
void audioSwitch(GameObject& panel, const std::string& kind, float y, AnimationEventManager* menu,
                 void (AnimationEventManager::*op)(GameObject*)) {
    // The holder and its picture share the name in kind, and the marker adds "Off" to it. Only
    // "Sound" is tested for: any other kind gets the music's picture and caption.
    GameObject& holder = element(panel, kind, {360, y}, {300, 90});
    GameObject& picture = element(holder, kind, {290, y}, {90, 90}, popupOrder + 2);
    image(picture, "ui/" + fmt::format("{}", kind == "Sound" ? "sound" : "music")).raycastTarget = true;
    label(holder, "Caption", {420, y}, kind == "Sound" ? tr("Sound") : tr("Music"), 36).getComponent<UIRect>()->size = {
        160, 60};
    GameObject& off = element(picture, kind + "Off", {290, y}, {90, 90}, popupOrder + 3);
    image(off, "ui/off");
    // The operation receives the marker, not the picture that was tapped. That is why the click is
    // wired by hand here instead of through button, which would pass its own object.
    Handle<GameObject> marker(&off);
    Handle<AnimationEventManager> h(menu);
    picture.addComponent<UIButton>().onClick.push_back([h, marker, op] {
        if (h && marker) (h.get()->*op)(marker.get());
    });
}

void boostSlot(GameObject& boosters, int n, BoostType type) {
    // n counts from 1, which gives x 160, 360 and 560 for the three slots. At 150 wide they stand
    // 50 apart.
    const float x = 160.0f + 200.0f * static_cast<float>(n - 1);
    boostButton(boosters, fmt::format("Boost{}", n), type, {x, 525}, 150, popupOrder + 1);
}

// Lays the start popup out downwards in fixed rows. y grows towards the top of the screen, so the
// title stands at 1008 and Play at 330. A row that gets taller runs into its neighbour unless the
// others are moved.
GameObject& buildMenuPlay(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuPlay", menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 1008}, tr("Level"), 36);
    counterLabel(panel, "Level", {360, 958}, 60);
    // What the level asks, with its numbers, over the targets' pictures and counts.
    GameObject& goal = counterLabel(panel, "TargetDescription", {360, 893}, 26);
    goal.getComponent<UIRect>()->size = {580, 40};
    buildTargets(panel, {360, 812}, 90, popupOrder + 1, false);
    // The one-star score and the best score of the level, side by side.
    label(panel, "TargetCaption", {220, 744}, tr("One-star score"), 22).getComponent<UIRect>()->size = {260, 30};
    // Both score labels are narrowed to 260 so that they fit side by side: this one spans x 90 to
    // 350 and the best score 370 to 630.
    counterLabel(panel, "TargetScore", {220, 714}, 30).getComponent<UIRect>()->size = {260, 36};
    counterLabel(panel, "BestScore", {500, 729}, 26).getComponent<UIRect>()->size = {260, 40};
    // Three lines of the level's words: the longer languages need the third.
    GameObject& line = counterLabel(panel, "TutorialText", {360, 652}, 24);
    // The box covers y 610 to 694, between the score row and the boosts, whose holder reaches up
    // to 605. There is no room to grow it downwards.
    line.getComponent<UIRect>()->size = {580, 84};
    line.getComponent<UIText>()->color = {1, 0.92f, 0.6f, 1};
    GameObject& boosters = element(panel, "Boosters", {360, 525}, {600, 160});
    boostSlot(boosters, 1, BoostType::Packages);
    boostSlot(boosters, 2, BoostType::Stripes);
    boostSlot(boosters, 3, BoostType::MulticolorCandy);
    button(panel, "Play", tr("Play"), {360, 330}, {300, 110}, buttonColour, call(menu, &AnimationEventManager::Play));
    closeButton(panel, menu);
    return root;
}

GameObject& buildPrePlay(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    // The opening clip runs for prePlaySeconds instead of the usual length. The popup has no
    // button, so the clip's end event is the only signal this builder gives its controller.
    GameObject& root = popupRoot(canvas, "PrePlay", menu, true, prePlaySeconds);
    // What the level asks, as play starts. Not a "Limit" label: that one also runs the clock,
    // which only the board's label may do.
    GameObject& goal = counterLabel(*root.find("Image"), "TargetDescription", {360, 640}, 48);
    goal.getComponent<UIRect>()->size = {560, 200};
    return root;
}

GameObject& buildMenuComplete(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuComplete", menu);
    GameObject& panel = *root.find("Image");
    for (int i = 1; i <= 3; ++i) {
        GameObject& star =
            element(panel, fmt::format("Star{}", i), {160.0f + 200.0f * static_cast<float>(i - 1), 880}, {150, 150});
        image(star, "ui/star");
        // The stars are made hidden and stay in the tree under their numbered names, so showing
        // the earned ones needs no building later.
        star.setActive(false);
    }
    label(panel, "Title", {360, 990}, tr("Level complete!"), 48);
    label(panel, "ScoreCaption", {360, 720}, tr("Score"), 30);
    // A plain label without Counter_, unlike the HUD's score, so its value has to be written from
    // outside; "0" stands until then.
    label(panel, "Score", {360, 650}, "0", 64);
    button(panel, "Next", tr("Next"), {360, 330}, {300, 110}, buttonColour, call(menu, &AnimationEventManager::Next));
    return root;
}

GameObject& buildMenuFailed(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuFailed", menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 990}, tr("Level failed"), 48);
    // The mark of the one-star score: ticked when the level's score reached it.
    image(element(panel, "TargetCheck2", {170, 860}, {60, 60}), "ui/check").gameObject().setActive(false);
    // The cross stands exactly where the tick does and is the one visible at first. The two must
    // be switched as a pair, or both or neither would show.
    image(element(panel, "TargetUnCheck2", {170, 860}, {60, 60}), "ui/uncheck");
    label(panel, "TargetCaption", {360, 860}, tr("One-star score"), 32).getComponent<UIRect>()->size = {260, 60};
    counterLabel(panel, "TargetScore", {540, 860}, 32).getComponent<UIRect>()->size = {120, 60};
    counterLabel(panel, "FailedDescription", {360, 720}).getComponent<UIRect>()->size = {560, 100};
    button(panel, "Again", tr("Retry"), {360, 420}, {300, 110}, buttonColour,
           call(menu, &AnimationEventManager::Again));
    // Play is also bound to the main buttons of MenuPlay, MenuPreGameOver and MenuPause, so a
    // change to that operation reaches this Map button too.
    button(panel, "Map", tr("Map"), {360, 290}, {300, 100}, closeColour, call(menu, &AnimationEventManager::Play));
    return root;
}

// Built by hand instead of with popupRoot, because it slides a "Banner" across the screen where
// the others have a fixed "Image", and its clip must not start by itself.
GameObject& buildPreFailed(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = GameObject::create("PreFailed", &canvas);
    root.setActive(false);
    auto& rect = root.addComponent<UIRect>();
    rect.size = {720, 1280};
    rect.order = popupOrder;
    image(root, "shape/rect", backdropColour).raycastTarget = true;
    auto& animation = root.addComponent<Animation>();
    animation.playAutomatically = false;  // its controller plays the banner when shown
    animation.addClip(bannerFailedClip());
    menu = &root.addComponent<AnimationEventManager>();
    auto& offer = root.addComponent<PreFailed>();
    GameObject& banner = element(root, "Banner", {360, 640}, {680, 640}, popupOrder);
    image(banner, "ui/panel", panelColour);
    // One panel per way of failing, each with its picture, its title and what a continue gives;
    // the offer puts in the words of the level's limit when it is shown.
    auto failurePanel = [&](const std::string& name, const std::string& picture) -> GameObject& {
        GameObject& panel = element(banner, name, {360, 900}, {96, 96});
        image(panel, picture);
        label(panel, "Title", {360, 825}, "", 50).getComponent<UIRect>()->size = {640, 70};
        label(panel, "Offer", {360, 690}, "", 28).getComponent<UIRect>()->size = {600, 50};
        return panel;
    };
    // Both panels are laid out in the same place, so only one may be visible. The moves panel is
    // the one shown as built.
    GameObject& outOfMoves = failurePanel("Moves", "ui/failed/moves");
    GameObject& bomb = failurePanel("Bomb", "ui/failed/bomb");
    bomb.setActive(false);
    // The position in this list is what links a panel to its way of failing: index 0 is running
    // out of moves, index 1 the bomb.
    offer.objects = {Handle<GameObject>(&outOfMoves), Handle<GameObject>(&bomb)};
    counterLabel(banner, "FailedCount", {360, 750}, 60);
    balanceBadge(banner, {360, 620});
    GameObject& buttons = element(banner, "Buttons", {360, 470}, {600, 240});
    GameObject& buy = button(buttons, "Buy", "", {360, 520}, {360, 100}, buttonColour,
                             callWith(menu, &AnimationEventManager::BuyFailed));
    // The 360 wide button holds three parts side by side: the caption from x 195 to 365, the price
    // from 373 to 483 and the gem after it.
    label(buy, "Text", {280, 520}, tr("Continue"), 34).getComponent<UIRect>()->size = {170, 60};
    counterLabel(buy, "FailedPrice", {428, 520}, 34).getComponent<UIRect>()->size = {110, 60};
    image(element(buy, "Gem", {500, 520}, {38, 38}, popupOrder + 3), "ui/gem", {0.45f, 0.85f, 1, 1});
    GameObject& video = button(buttons, "Video", tr("Watch"), {360, 520}, {180, 100}, buttonColour,
                               callWith(menu, &AnimationEventManager::ShowAds));
    // It shares its centre with the Buy button, so it starts hidden and the two should not be
    // shown together.
    video.setActive(false);
    button(buttons, "GiveUp", tr("Give up"), {360, 400}, {300, 84}, closeColour,
           call(menu, &AnimationEventManager::GiveUp));
    return root;
}

GameObject& buildMenuPreGameOver(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuPreGameOver", menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 900}, tr("Out of moves"), 48).getComponent<UIRect>()->size = {560, 60};
    button(panel, "Play", trf("Buy moves ({})", 12), {360, 500}, {360, 110}, buttonColour,
           call(menu, &AnimationEventManager::Play));
    closeButton(panel, menu);
    return root;
}

GameObject& buildMenuPause(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuPause", menu);
    const float top = panelBelowTheBanner(root);  // the medium rectangle shows while the player rests here
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, top - 60}, tr("Paused"), 52);
    // The switches hang from the root, not from the panel, so a path such as "Sound/Sound" is
    // looked up from the popup itself. Being outside the panel, they depend on top to stay over
    // it.
    audioSwitch(root, "Sound", top - 165, menu, &AnimationEventManager::SoundOff);
    audioSwitch(root, "Music", top - 275, menu, &AnimationEventManager::MusicOff);
    button(panel, "Play", tr("Resume"), {360, top - 415}, {320, 110}, buttonColour,
           call(menu, &AnimationEventManager::Play));
    // The lowest control reaches down to top - 600. The panel ends at y 30, so the top must be at
    // least 630 for the button to stay inside.
    button(panel, "BackToMap", tr("Quit to map"), {360, top - 550}, {320, 100}, closeColour,
           call(menu, &AnimationEventManager::BackToMap));
    return root;
}

GameObject& buildSettings(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "Settings", menu);
    // The lowest control, the language button, reaches down to top - 655, so the panel holds
    // everything as long as its top is at 685 or higher.
    const float top = panelBelowTheBanner(root);  // the medium rectangle shows while the player rests here
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, top - 60}, tr("Settings"), 52);
    audioSwitch(root, "Sound", top - 165, menu, &AnimationEventManager::SoundOff);
    audioSwitch(root, "Music", top - 275, menu, &AnimationEventManager::MusicOff);
    button(panel, "Rate", tr("Rate"), {360, top - 430}, {300, 100}, buttonColour,
           call(menu, &AnimationEventManager::GoRate));
    // The language the texts are in; a tap goes on to the next one.
    label(panel, "LanguageCaption", {360, top - 530}, tr("Language"), 30);
    button(panel, "Language", GameLanguage::Name(), {360, top - 610}, {360, 90}, {0.45f, 0.35f, 0.75f, 1},
           [](GameObject&) { GameLanguage::Set(GameLanguage::Next()); });
    closeButton(panel, menu, {620, top - 50});
    return root;
}

// The picture of a gift: its gem, heart or boost.
std::string giftSprite(const DailyGift& gift) {
    // Gems go before lives and lives before a boost, so a gift with several of them set shows as
    // one thing. giftCount tests in the same order; if only one of the two changed, the picture
    // and the number would disagree.
    if (gift.gems > 0) return "ui/gem";
    if (gift.lives > 0) return "ui/heart";
    return "ui/boost/" + std::string(boostTypeName(gift.boost));
}

// Gems show as a bare number, such as 20, while lives and boosts show as a multiple, such as x2. A
// gift with neither gems nor lives falls through to its boost count.
std::string giftCount(const DailyGift& gift) {
    if (gift.gems > 0) return std::to_string(gift.gems);
    return "x" + std::to_string(gift.lives > 0 ? gift.lives : gift.boosts);
}

// One tile of the streak or the wheel: its face, the gift's picture and count.
GameObject& giftTile(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const DailyGift& gift) {
    // The parts scale with the tile. A 128 by 170 tile at y 830 gets a 64 pixel picture at about y
    // 844 and its count at about y 776.
    GameObject& tile = element(parent, name, at, size, popupOrder + 1);
    image(tile, "ui/panel", {0.34f, 0.26f, 0.58f, 1});
    image(element(tile, "Picture", {at.x, at.y + size.y * 0.08f}, {size.x * 0.5f, size.x * 0.5f}, popupOrder + 2),
          giftSprite(gift));
    text(element(tile, "Gift", {at.x, at.y - size.y * 0.32f}, {size.x, 40}, popupOrder + 3), giftCount(gift), 30);
    return tile;
}

// Builds the streak and the wheel over the same area, with the wheel hidden. DailyPanel gets
// direct links to the groups, texts and buttons it works with, so those are not looked up by name.
GameObject& buildDaily(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "Daily", menu);
    GameObject& panel = *root.find("Image");
    auto& daily = root.addComponent<DailyPanel>();
    daily.title = label(panel, "Title", {360, 990}, tr("Daily reward"), 48).getComponent<UIText>();
    daily.title->gameObject().getComponent<UIRect>()->size = {460, 60};  // clear of the close button
    // Added before the record is read, so that the popup returned after a failed load still has
    // its title and its close button.
    closeButton(panel, menu);
    try {
        daily.reward.emplace(DailyRewardRecord::load(Resources::current()));
    } catch (const ContentError& e) {
        // The map goes on without the panel.
        Log::errorf("daily reward not loaded, the daily panel stays shut: {}", e.what());
        // On this path the reward is empty and the groups, the result text and both buttons are
        // never made, so DailyPanel cannot count on them being there.
        return root;
    }
    const DailyRewardRecord& record = daily.reward->record();
    GameObject& streak = element(panel, "Streak", {360, 730}, {580, 380}, popupOrder + 1);
    daily.streakGroup = &streak;
    for (std::size_t d = 0; d < record.streak.size(); ++d) {
        // Days 1 to 4 on the first row, 5 to 7 under them, the last one the widest.
        const bool first = d < 4;
        // The first four days stand at x 150, 290, 430 and 570, and days 5 to 7 at 210, 360 and
        // 510, so both rows are centred on 360. The numbers fit a streak of seven days.
        const float x = first ? 360 + (static_cast<float>(d) - 1.5f) * 140 : 360 + (static_cast<float>(d) - 5) * 150;
        const Vec2 size = d == 6 ? Vec2{150, 170} : Vec2{128, 170};
        const Vec2 at{x, first ? 830.f : 640.f};
        GameObject& tile = giftTile(streak, fmt::format("Day{}", d + 1), at, size, record.streak[d]);
        text(element(tile, "Label", {at.x, at.y + 62}, {size.x, 36}, popupOrder + 3), trf("Day {}", d + 1), 26);
        // The tick sits 20 pixels in from the tile's lower right corner and one order above the
        // texts, hidden until the day is done.
        GameObject& done =
            element(tile, "Done", {at.x + size.x / 2 - 20, at.y - size.y / 2 + 20}, {44, 44}, popupOrder + 4);
        image(done, "ui/check");
        done.setActive(false);
    }
    GameObject& wheel = element(panel, "Wheel", {360, 720}, {580, 520}, popupOrder + 1);
    daily.wheelGroup = &wheel;
    wheel.setActive(false);
    // Used as a divisor only inside the loop, which does not run for an empty wheel.
    const auto sectors = static_cast<float>(record.wheel.size());
    for (std::size_t i = 0; i < record.wheel.size(); ++i) {
        // Round the wheel from the top, clockwise.
        const float angle = 3.14159265f / 2 - 2 * 3.14159265f * static_cast<float>(i) / sectors;
        // The angle starts at 90 degrees and shrinks, which is what makes the order clockwise.
        // With 8 sectors, index 2 comes to angle 0, at x 560 and y 720. The radii differ, so the
        // ring is a little flatter than a circle.
        const Vec2 at{360 + 200 * std::cos(angle), 720 + 175 * std::sin(angle)};
        giftTile(wheel, fmt::format("Sector{}", i + 1), at, {120, 120}, record.wheel[i]);
    }
    image(element(wheel, "Hub", {360, 720}, {150, 150}, popupOrder + 1), "ui/panel", {0.95f, 0.68f, 0.2f, 1});
    text(element(wheel, "HubText", {360, 720}, {150, 60}, popupOrder + 2), tr("Spin!"), 34);
    daily.result = label(panel, "Result", {360, 450}, "", 32).getComponent<UIText>();
    daily.result->gameObject().getComponent<UIRect>()->size = {580, 60};
    // These buttons talk to DailyPanel, not to the popup's controller, so they keep a handle of
    // their own.
    Handle<DailyPanel> self(&daily);
    daily.claimButton = &button(panel, "Claim", tr("Claim"), {360, 330}, {320, 110}, buttonColour, [self](GameObject&) {
        if (self) self->Claim();
    });
    daily.spinButton =
        &button(panel, "Spin", tr("Spin the wheel"), {360, 330}, {380, 110}, buttonColour, [self](GameObject&) {
            if (self) self->Spin();
        });
    // Claim and Spin share a centre, so one of them has to be hidden at any time; Claim is the one
    // shown as built.
    daily.spinButton->setActive(false);
    return root;
}

GameObject& buildGemsShop(GameObject& canvas, const MenuSettingsRecord& settings) {
    // Must stand before popupRoot, which reads the base for the root and the panel. Everything
    // made later in this function follows the same base, and it ends with the function.
    OrderBase over(kOverPopupOrder);
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "GemsShop", menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 1000}, tr("Gems"), 48);
    balanceBadge(panel, {360, 935});
    auto& packs = root.addComponent<FondelliPacks>();
    GameObject& list = element(panel, "Packs", {360, 640}, {600, 600});
    // At least four rows are made even when the settings list fewer products: two products still
    // give four, at y 820, 680, 540 and 400. The "0" texts in them are only there to be filled in.
    std::size_t n = std::max<std::size_t>(settings.gemsProducts.size(), 4);
    for (std::size_t i = 0; i < n; ++i) {
        float y = 820.0f - 140.0f * static_cast<float>(i);
        GameObject& pack = element(list, fmt::format("Pack{}", i + 1), {360, y}, {560, 120});
        image(pack, "ui/panel", {0.34f, 0.26f, 0.58f, 1});
        image(element(pack, "Icon", {140, y}, {90, 90}, popupOrder + 2), "ui/pack");
        text(element(pack, "Count", {270, y}, {150, 60}, popupOrder + 2), "0", 40);
        // button would hand over the Buy object, but the purchase needs the pack around it. The
        // empty callback only fills the parameter and is replaced below.
        GameObject& buy = button(pack, "Buy", "", {500, y}, {200, 90}, buttonColour, [](GameObject&) {});
        text(element(buy, "Price", {500, y}, {200, 60}, popupOrder + 3), "0", 34);
        // The pack's button buys the pack (whose "Count" it reads).
        Handle<GameObject> packHandle(&pack);
        Handle<AnimationEventManager> h(menu);
        // Assigns a whole new list instead of adding to it, which drops the callback that button
        // installed.
        buy.getComponent<UIButton>()->onClick = {[h, packHandle] {
            if (h && packHandle) h->Buy(packHandle.get());
        }};
        // Rows are added from the top down, so a row's index here is the same as its product's
        // place in the settings.
        packs.packs.emplace_back(&pack);
    }
    closeButton(panel, menu);
    return root;
}

GameObject& buildLiveShop(GameObject& canvas, const MenuSettingsRecord& settings) {
    OrderBase over(kOverPopupOrder);
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "LiveShop", menu);
    // The price is used twice, here and in the "Price" text below, and both take it from the same
    // setting. It is set while the root is still hidden, so it is in place before the shop is
    // first shown.
    root.addComponent<LifeShop>().CostIfRefill = settings.CostIfRefill;
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 1000}, tr("Lives"), 48);
    balanceBadge(panel, {360, 935});
    image(element(panel, "Heart", {360, 800}, {150, 150}, popupOrder + 2), "ui/heart", heartColour);
    // Stands at the heart's centre, one order above it, so the number of lives is read on the
    // heart.
    counterLabel(panel, "Lifes", {360, 800}, 56, popupOrder + 3);
    GameObject& buttons = element(panel, "Buttons", {360, 460}, {600, 200});
    GameObject& buy = button(buttons, "BuyLife", "", {360, 460}, {360, 110}, buttonColour,
                             callWith(menu, &AnimationEventManager::BuyLife));
    label(buy, "Text", {292, 460}, tr("Refill"), 36).getComponent<UIRect>()->size = {200, 60};
    text(element(buy, "Price", {437, 460}, {80, 60}, popupOrder + 3), std::to_string(settings.CostIfRefill), 36);
    image(element(buy, "Gem", {492, 460}, {36, 36}, popupOrder + 3), "ui/gem", {0.45f, 0.85f, 1, 1});
    closeButton(panel, menu);
    return root;
}

GameObject& buildBoostShop(GameObject& canvas, const MenuSettingsRecord& settings) {
    OrderBase over(kOverPopupOrder);
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "BoostShop", menu);
    // One panel serves all boosts: the picture, name and description are made blank, and the shop
    // gets pointers to them along with its product list.
    auto& shop = root.addComponent<BoostShop>();
    GameObject& panel = *root.find("Image");
    balanceBadge(panel, {360, 600});
    shop.icon = &image(element(panel, "Icon", {360, 860}, {160, 160}), "ui/boost");
    shop.boostName = &text(element(panel, "Name", {360, 980}, {500, 60}), "", 48);
    shop.description = &text(element(panel, "Description", {360, 720}, {560, 120}), "", 30);
    for (const auto& offer : settings.boostProducts) {
        BoostProduct product;
        product.boostType = offer.boostType;
        // The picture is derived from the boost's type and not read from the settings. giftSprite
        // forms its path the same way, so both must change together if the pictures move.
        product.icon = "ui/boost/" + std::string(boostTypeName(offer.boostType));
        product.name = offer.name;
        product.description = offer.description;
        product.count = offer.count;
        product.GemPrices = offer.GemPrices;
        shop.boostProducts.push_back(product);
    }
    Handle<BoostShop> shopHandle(&shop);
    // The tap goes to the shop with the button's own object, because the shop component, not the
    // popup's controller, knows which boost is on show.
    GameObject& buy =
        button(panel, "BuyBoost", "", {360, 460}, {300, 110}, buttonColour, [shopHandle](GameObject& self) {
            if (shopHandle) shopHandle->BuyBoost(&self);
        });
    text(element(buy, "Count", {270, 460}, {100, 60}, popupOrder + 3), "x1", 36);
    text(element(buy, "Price", {400, 460}, {110, 60}, popupOrder + 3), "0", 36);
    image(element(buy, "Gem", {470, 460}, {36, 36}, popupOrder + 3), "ui/gem", {0.45f, 0.85f, 1, 1});
    closeButton(panel, menu);
    return root;
}

GameObject& buildSimplePopup(GameObject& canvas, const std::string& name, const std::string& title) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, name, menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 900}, title, 48);
    // The name decides the content: "Reward" gets a picture, an amount, the balance and a Collect
    // button, and any other name only the title and the close button.
    if (name == "Reward") {
        auto& icon = root.addComponent<RewardIcon>();
        icon.icon = &image(element(panel, "Icon", {360, 720}, {200, 200}), "ui/reward/gems");
        label(panel, "Amount", {360, 570}, "", 48);
        balanceBadge(panel, {360, 480});
        // Collect and the X both run CloseMenu, so the two ways out of the popup do the same
        // thing.
        button(panel, "Collect", tr("Collect"), {360, 340}, {300, 100}, buttonColour,
               call(menu, &AnimationEventManager::CloseMenu));
    }
    closeButton(panel, menu);
    return root;
}

// A word has no backdrop and no button; its clip's end event is what tells the controller that it
// is done.
GameObject& buildWord(GameObject& canvas, const std::string& name) {
    GameObject& root = GameObject::create(name, &canvas);
    root.setActive(false);
    auto& rect = root.addComponent<UIRect>();
    rect.center = {360, 700};
    rect.size = {640, 200};  // two lines of the big words
    // Ten steps under the base, which is 190 for the usual 200, so a popup that opens while the
    // word shows covers it.
    rect.order = popupOrder - 10;
    root.addComponent<Animation>().addClip(openingClip(wordSeconds));
    root.addComponent<AnimationEventManager>();
    // The failed word's text follows the level's limit when it shows.
    text(root,
         name == "NoMoreMatches" ? tr("No more matches")
         : name == "failed"      ? tr("Out of moves!")
                                 : tr("Sweet!"),
         72);
    return root;
}

// The notice of what a tap did: a line over everything, hidden until something is said.
GameObject& buildNotice(GameObject& canvas) {
    // Room for three lines: a notice names prices and things, which some languages say at length.
    GameObject& root = element(canvas, "Notice", {360, 1095}, {660, 120}, kNoticeOrder);
    root.setActive(false);
    image(root, "ui/panel", {0.12f, 0.08f, 0.22f, 0.96f});
    text(element(root, "Text", {360, 1095}, {630, 110}, kNoticeOrder + 1), "", 30).color = {1, 0.92f, 0.6f, 1};
    root.addComponent<Notice>();
    return root;
}

}  // namespace

// Grows the object that carries the clip, meant by the empty path, from 0.6 to full size. The
// event is placed at the clip's very end, so another length moves both together and the controller
// hears of it only at full size.
AnimationClip openingClip(float seconds) {
    AnimationClip clip("open", seconds);
    clip.key("", AnimatedProperty::Scale, 0, 0.6f).key("", AnimatedProperty::Scale, seconds, 1);
    clip.event(seconds, "OnFinished");
    return clip;
}

// Slides the banner in from one screen width to the left, to its place at bannerWaitAt, and out to
// the right by the end. The first event shares its time with the middle key, so it comes when the
// banner is centred; shifting one without the other would break that. "Banner" must match the
// child's name in buildPreFailed.
AnimationClip bannerFailedClip() {
    AnimationClip clip(PreFailed::bannerClip, bannerSeconds);
    clip.key("Banner", AnimatedProperty::PositionX, 0, -720)
        .key("Banner", AnimatedProperty::PositionX, bannerWaitAt, 0)
        .key("Banner", AnimatedProperty::PositionX, bannerSeconds, 720);
    clip.event(bannerWaitAt, "WaitForGiveUp");
    clip.event(bannerSeconds, "OnFinished");
    return clip;
}

// Names are compared exactly, and the object returned is hidden. Only the three shops use the
// settings.
GameObject& build(GameObject& canvas, const std::string& name, const MenuSettingsRecord& settings) {
    if (name == "MenuPlay") return buildMenuPlay(canvas);
    if (name == "PrePlay") return buildPrePlay(canvas);
    if (name == "MenuComplete") return buildMenuComplete(canvas);
    if (name == "MenuFailed") return buildMenuFailed(canvas);
    if (name == "PreFailed") return buildPreFailed(canvas);
    if (name == "MenuPreGameOver") return buildMenuPreGameOver(canvas);
    if (name == "MenuPause") return buildMenuPause(canvas);
    if (name == "Settings") return buildSettings(canvas);
    if (name == "Daily") return buildDaily(canvas);
    if (name == "GemsShop") return buildGemsShop(canvas, settings);
    if (name == "LiveShop") return buildLiveShop(canvas, settings);
    if (name == "BoostShop") return buildBoostShop(canvas, settings);
    if (name == "BoostInfo") {
        // Raised here and not inside buildSimplePopup, because that function also builds "Reward",
        // which stays on the ordinary base.
        OrderBase over(kOverPopupOrder);
        return buildSimplePopup(canvas, name, tr("Boosts"));
    }
    if (name == "Reward") return buildSimplePopup(canvas, name, tr("Level reward"));
    if (name == "failed") {
        // The failed word sits in a holder that is hidden as a whole when the word is done.
        GameObject& holder = GameObject::create("FailedWord", &canvas);
        holder.setActive(false);
        holder.addComponent<UIRect>().size = {720, 1280};
        buildWord(holder, "failed").setActive(true);  // plays whenever its holder is shown
        return holder;
    }
    // Takes any name not matched above, so a misspelt popup name does not fail: it comes back as a
    // word reading "Sweet!".
    return buildWord(canvas, name);
}

// Makes the full set for one canvas, each popup hidden, and returns links to them. Meant to run
// once per canvas, since another call would add a second copy of every popup and a second notice.
GamePopups buildAll(GameObject& canvas, const MenuSettingsRecord& settings) {
    GamePopups p;
    p.MenuPlay = &build(canvas, "MenuPlay", settings);
    p.PrePlay = &build(canvas, "PrePlay", settings);
    p.MenuComplete = &build(canvas, "MenuComplete", settings);
    p.MenuFailed = &build(canvas, "MenuFailed", settings);
    p.PreFailed = &build(canvas, "PreFailed", settings);
    p.MenuPreGameOver = &build(canvas, "MenuPreGameOver", settings);
    p.MenuPause = &build(canvas, "MenuPause", settings);
    p.Settings = &build(canvas, "Settings", settings);
    p.Daily = &build(canvas, "Daily", settings);
    p.GemsShop = &build(canvas, "GemsShop", settings);
    p.LiveShop = &build(canvas, "LiveShop", settings);
    p.BoostShop = &build(canvas, "BoostShop", settings);
    p.BoostInfo = &build(canvas, "BoostInfo", settings);
    p.Reward = &build(canvas, "Reward", settings);
    p.NoMoreMatches = &build(canvas, "NoMoreMatches", settings);
    p.FailedWord = &build(canvas, "failed", settings);
    // Left out of the returned record, as callers reach the notice through the static
    // Notice::Show.
    buildNotice(canvas);
    // The banner the win sequence shows for 3 s before the result: no controller of its own.
    GameObject& banner = GameObject::create("PreCompleteBanner", &canvas);
    banner.setActive(false);
    auto& rect = banner.addComponent<UIRect>();
    rect.center = {360, 700};
    rect.size = {680, 220};
    // At 195 the banner's panel draws over the words, which are at 190, and under the popups at
    // 200.
    rect.order = popupOrder - 5;
    image(banner, "ui/panel", panelColour);
    text(element(banner, "Text", {360, 700}, {600, 120}), tr("Level complete!"), 64);
    p.PreCompleteBanner = &banner;
    return p;
}

GameObject& buildHud(GameObject& parent) {
    // Over the top bar, under every popup: a popup's backdrop dims the counters like the rest.
    OrderBase base(kHudOrder);
    GameObject& hud = GameObject::create("Hud", &parent);
    counterLabel(hud, "Score", {520, layout::kScoreY});
    counterLabel(hud, "Limit", {150, layout::kLimitY}, 60);
    // What each number is, for a player who has not learnt the bar yet: "Level 1" across the
    // middle, "Moves" (or "Time") and "Score" over their numbers, a star before the first star's score.
    const Color caption{0.78f, 0.74f, 0.92f, 1};
    // A counter, since its word depends on the kind of limit; the score's caption never changes
    // and is a plain label.
    counterLabel(hud, "LimitCaption", {150, layout::kLimitY + 48}, 22).getComponent<UIText>()->color = caption;
    label(hud, "ScoreCaption", {520, layout::kScoreY + 44}, tr("Score"), 22).getComponent<UIText>()->color = caption;
    // The label's 400 wide box is centred on 154, so it ends at x 354, and the number's box starts
    // at 366. Aligned towards each other, the word and the number keep a gap of 12 around the
    // middle however long either gets.
    auto& levelCaption =
        *label(hud, "LevelCaption", {360 - 6 - 200, layout::kLevelY}, tr("Level"), 28).getComponent<UIText>();
    levelCaption.align = UIText::Align::Right;
    counterLabel(hud, "Level", {360 + 6 + 200, layout::kLevelY}, 28).getComponent<UIText>()->align =
        UIText::Align::Left;
    image(element(hud, "TargetStar", {360 - 20, layout::kTargetScoreY}, {28, 28}), "ui/star", {1, 0.84f, 0.3f, 1});
    // The 400 wide box starts at x 358, just right of the star, whose edge is at 354; left
    // alignment keeps the number beside it.
    counterLabel(hud, "TargetScore", {360 - 2 + 200, layout::kTargetScoreY}, 28).getComponent<UIText>()->align =
        UIText::Align::Left;
    // The track the score fills, seen before the first point.
    image(element(hud, "ProgressTrack", {360, layout::kScoreBarY}, {608, 30}, 4), "ui/bar", {0.12f, 0.08f, 0.22f, 1});
    // Explicit orders stack the bar: the track at 4, the fill at 5, the star marks at 6 and the
    // awarded stars at 7. The labels come out at the base + 2, which is 8.
    GameObject& bar = element(hud, "ProgressBar", {360, layout::kScoreBarY}, {600, 24}, 5);
    auto& barImage = image(bar, "ui/bar", {1, 0.78f, 0.2f, 1});
    auto& progress = hud.addComponent<ProgressBarScript>();
    progress.slider = &barImage;
    // The marks are all made at the middle of the bar and handed to ProgressBarScript by index, 0
    // for the first star. Nothing here spreads them along the bar.
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& mark = element(hud, fmt::format("StarMark{}", i + 1), {360, layout::kScoreBarY}, {40, 40}, 6);
        image(mark, "ui/star/empty");
        // The full star lies over the empty one as its child, so awarding it only means showing
        // this object.
        image(element(mark, "Awarded", {360, layout::kScoreBarY}, {40, 40}, 7), "ui/star")
            .gameObject()
            .setActive(false);
        progress.stars[i] = &mark;
    }
    return hud;
}

// The picture, the text and Counter_ all sit on the holder itself, so "Lifes" is the name the
// counter goes by, the same as in the life shop.
GameObject& buildLivesCounter(GameObject& parent) {
    // The number is drawn in white on a red heart (a picture meant to be tinted).
    GameObject& holder = element(parent, "Lifes", {140, layout::kMapBarY}, {84, 76}, 5);
    image(holder, "ui/heart", heartColour);
    holder.addComponent<UIText>().fontSize = 36;
    holder.addComponent<Counter_>();
    GameObject& timer = element(holder, "LifeTimer", {140, layout::kMapBarY - 60}, {220, 50}, 6);
    auto& timerText = text(timer, "", 30);
    // More than a display: this component also gives the lives back as time passes, so taking the
    // label away would stop that as well.
    timer.addComponent<LIFESAddCounter>().text = &timerText;
    return holder;
}

// Put together without button, whose orders come from popupOrder. Outside an OrderBase scope that
// is 200, so the button would draw among the popups instead of at 8 under them.
GameObject& buildPauseButton(GameObject& parent) {
    GameObject& holder = GameObject::create("PauseButton", &parent);
    auto& events = holder.addComponent<GUIEvents>();
    Handle<GUIEvents> h(&events);
    // Below the top bar, beside the targets: the top of the screen may hold a banner.
    GameObject& pause = element(holder, "Pause", {652, layout::kTargetsY + 2}, {76, 76}, 8);
    image(pause, "ui/button", {0.45f, 0.35f, 0.75f, 1}).raycastTarget = true;
    image(element(pause, "Icon", {652, layout::kTargetsY + 4}, {40, 40}, 9), "ui/pause");
    pause.addComponent<UIButton>().onClick.push_back([h] {
        if (h) h->Pause();
    });
    return holder;
}

GameObject& buildMapBar(GameObject& parent) {
    GameObject& bar = GameObject::create("MapBar", &parent);
    auto& events = bar.addComponent<GUIEvents>();
    constexpr float y = layout::kMapBarY;
    // The bar under the counters takes the taps that land on it, so that none reaches a level
    // of the map behind it, and hides the map scrolled under it.
    constexpr float barHeight = layout::kScreenHeight - layout::kMapBarBottom;
    // The height runs from the bar's lower edge to the top of the screen, and the centre lies half
    // of it higher, so the panel fills exactly that strip. With a lower edge of 1100 on a 1280
    // high screen it would be 180 high, centred on 1190.
    GameObject& back = element(bar, "Bar", {360, layout::kMapBarBottom + barHeight / 2}, {720, barHeight}, 4);
    image(back, "ui/panel", {0.16f, 0.11f, 0.31f, 1}).raycastTarget = true;
    GameObject& balance = element(bar, "Balance", {420, y}, {240, 70}, 5);
    image(balance, "ui/panel", {0.24f, 0.17f, 0.42f, 0.9f});
    image(element(balance, "Icon", {330, y}, {48, 48}, 6), "ui/gem", {0.45f, 0.85f, 1, 1});
    // The order is passed in because the default, popupOrder + 2, would be 202 here and put the
    // number over open popups.
    counterLabel(balance, "Gems", {445, y}, 36, 7).getComponent<UIRect>()->size = {170, 60};
    Handle<GUIEvents> h(&events);
    GameObject& settings = element(bar, "SettingsButton", {640, y}, {76, 76}, 8);
    image(settings, "ui/button", {0.45f, 0.35f, 0.75f, 1}).raycastTarget = true;
    image(element(settings, "Icon", {640, y + 2}, {44, 44}, 9), "ui/gear");
    // The handle points at the GUIEvents on the bar, so a tap does nothing once the bar is gone.
    settings.addComponent<UIButton>().onClick.push_back([h] {
        if (h) h->Settings();
    });
    return bar;
}

}  // namespace orv::popups
