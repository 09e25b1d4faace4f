#include "gui/popup_builders.h"

#include <functional>

#include <fmt/format.h>

#include "core/boost_icon.h"
#include "gui/animation_event_manager.h"
#include "gui/counter.h"
#include "gui/level_hud.h"
#include "gui/lifes_add_counter.h"
#include "gui/menu_settings.h"
#include "gui/pre_failed.h"
#include "gui/progress_bar_script.h"
#include "gui/reward_icon.h"
#include "gui/boost_shop.h"
#include "gui/fondelli_packs.h"
#include "gui/life_shop.h"
#include "platform/render.h"

namespace orv::popups {

namespace {

constexpr Color panelColour{0.24f, 0.17f, 0.42f, 0.97f};
constexpr Color buttonColour{0.25f, 0.78f, 0.35f, 1};
constexpr Color closeColour{0.85f, 0.3f, 0.35f, 1};
constexpr int popupOrder = 200;

GameObject& element(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, int order = popupOrder + 1) {
    GameObject& obj = GameObject::create(name, &parent);
    auto& rect = obj.addComponent<UIRect>();
    rect.center = center;
    rect.size = size;
    rect.order = order;
    return obj;
}

UIImage& image(GameObject& obj, const std::string& sprite, Color colour = Color::white()) {
    auto& img = obj.addComponent<UIImage>();
    img.sprite = sprite;
    img.color = colour;
    return img;
}

UIText& text(GameObject& obj, const std::string& value, int fontSize = 36) {
    auto& t = obj.addComponent<UIText>();
    t.text = value;
    t.fontSize = fontSize;
    return t;
}

// A button with a picture and a label child "Text"; `onClick` gets the button's object.
GameObject& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 center, Vec2 size,
                   Color colour, std::function<void(GameObject&)> onClick) {
    GameObject& obj = element(parent, name, center, size, popupOrder + 2);
    image(obj, "ui/button", colour).raycastTarget = true;
    Handle<GameObject> self(&obj);
    obj.addComponent<UIButton>().onClick.push_back([self, onClick] {
        if (self) onClick(*self);
    });
    if (!label.empty()) text(element(obj, "Text", center, size, popupOrder + 3), label, 34);
    return obj;
}

// The popup root: hidden, with its panel "Image", its controller and its opening animation.
GameObject& popupRoot(GameObject& canvas, const std::string& name, AnimationEventManager*& menu,
                      bool opening = true, float openingLength = openingSeconds) {
    GameObject& root = GameObject::create(name, &canvas);
    root.setActive(false);
    auto& rect = root.addComponent<UIRect>();
    rect.size = {720, 1280};
    rect.order = popupOrder;
    if (opening) root.addComponent<Animation>().addClip(openingClip(openingLength));
    menu = &root.addComponent<AnimationEventManager>();
    image(element(root, "Image", {360, 640}, {620, 820}, popupOrder), "ui/panel", panelColour);
    return root;
}

// Calls `op` on the popup's controller when the button is clicked.
std::function<void(GameObject&)> call(AnimationEventManager* menu, void (AnimationEventManager::*op)()) {
    Handle<AnimationEventManager> h(menu);
    return [h, op](GameObject&) {
        if (h) (h.get()->*op)();
    };
}

std::function<void(GameObject&)> callWith(AnimationEventManager* menu, void (AnimationEventManager::*op)(GameObject*)) {
    Handle<AnimationEventManager> h(menu);
    return [h, op](GameObject& self) {
        if (h) (h.get()->*op)(&self);
    };
}

GameObject& closeButton(GameObject& panel, AnimationEventManager* menu) {
    return button(panel, "Close", "X", {620, 1000}, {80, 80}, closeColour, call(menu, &AnimationEventManager::CloseMenu));
}

GameObject& label(GameObject& parent, const std::string& name, Vec2 center, const std::string& value = "", int fontSize = 36) {
    GameObject& obj = element(parent, name, center, {400, 60}, popupOrder + 2);
    text(obj, value, fontSize);
    return obj;
}

GameObject& counterLabel(GameObject& parent, const std::string& name, Vec2 center, int fontSize = 40) {
    GameObject& obj = label(parent, name, center, "", fontSize);
    obj.addComponent<Counter_>();
    return obj;
}

// A sound or music switch: "Sound/Sound" (the switch's picture) with its "SoundOff" marker.
void audioSwitch(GameObject& panel, const std::string& kind, float y, AnimationEventManager* menu,
                 void (AnimationEventManager::*op)(GameObject*)) {
    GameObject& holder = element(panel, kind, {360, y}, {300, 90});
    GameObject& picture = element(holder, kind, {360, y}, {90, 90}, popupOrder + 2);
    image(picture, "ui/" + fmt::format("{}", kind == "Sound" ? "sound" : "music")).raycastTarget = true;
    GameObject& off = element(picture, kind + "Off", {360, y}, {90, 90}, popupOrder + 3);
    image(off, "ui/off");
    Handle<GameObject> marker(&off);
    Handle<AnimationEventManager> h(menu);
    picture.addComponent<UIButton>().onClick.push_back([h, marker, op] {
        if (h && marker) (h.get()->*op)(marker.get());
    });
}

void boostSlot(GameObject& boosters, int n, BoostType type) {
    const float x = 160.0f + 200.0f * static_cast<float>(n - 1);
    boostButton(boosters, fmt::format("Boost{}", n), type, {x, 560}, 150, popupOrder + 1);
}

GameObject& buildMenuPlay(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuPlay", menu);
    GameObject& panel = *root.find("Image");
    counterLabel(panel, "Level", {360, 960}, 56);
    counterLabel(panel, "TargetScore", {360, 860});
    buildTargets(panel, {360, 720}, 100, popupOrder + 1, false);
    GameObject& boosters = element(panel, "Boosters", {360, 560}, {600, 160});
    boostSlot(boosters, 1, BoostType::Packages);
    boostSlot(boosters, 2, BoostType::Stripes);
    boostSlot(boosters, 3, BoostType::MulticolorCandy);
    button(panel, "Play", "Play", {360, 330}, {300, 110}, buttonColour, call(menu, &AnimationEventManager::Play));
    closeButton(panel, menu);
    return root;
}

GameObject& buildPrePlay(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "PrePlay", menu, true, prePlaySeconds);
    // Not a "Limit" label: that one also runs the clock, which only the board's label may do.
    counterLabel(*root.find("Image"), "TargetScore", {360, 640}, 60);
    return root;
}

GameObject& buildMenuComplete(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuComplete", menu);
    GameObject& panel = *root.find("Image");
    for (int i = 1; i <= 3; ++i) {
        GameObject& star = element(panel, fmt::format("Star{}", i), {160.0f + 200.0f * static_cast<float>(i - 1), 880}, {150, 150});
        image(star, "ui/star");
        star.setActive(false);
    }
    label(panel, "Score", {360, 640}, "0", 64);
    button(panel, "Next", "Next", {360, 330}, {300, 110}, buttonColour, call(menu, &AnimationEventManager::Next));
    return root;
}

GameObject& buildMenuFailed(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuFailed", menu);
    GameObject& panel = *root.find("Image");
    for (int i = 1; i <= 3; ++i) {
        Vec2 at{360, 900.0f - 90.0f * static_cast<float>(i - 1)};
        image(element(panel, fmt::format("TargetCheck{}", i), at, {60, 60}), "ui/check").gameObject().setActive(false);
        image(element(panel, fmt::format("TargetUnCheck{}", i), at, {60, 60}), "ui/uncheck");
    }
    counterLabel(panel, "FailedDescription", {360, 620});
    button(panel, "Again", "Retry", {360, 420}, {300, 110}, buttonColour, call(menu, &AnimationEventManager::Again));
    button(panel, "Map", "Map", {360, 290}, {300, 100}, closeColour, call(menu, &AnimationEventManager::Play));
    return root;
}

GameObject& buildPreFailed(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = GameObject::create("PreFailed", &canvas);
    root.setActive(false);
    auto& rect = root.addComponent<UIRect>();
    rect.size = {720, 1280};
    rect.order = popupOrder;
    auto& animation = root.addComponent<Animation>();
    animation.playAutomatically = false;  // its controller plays the banner when shown
    animation.addClip(bannerFailedClip());
    menu = &root.addComponent<AnimationEventManager>();
    auto& offer = root.addComponent<PreFailed>();
    GameObject& banner = element(root, "Banner", {360, 640}, {680, 600}, popupOrder);
    image(banner, "ui/panel", panelColour);
    GameObject& outOfMoves = element(banner, "Moves", {360, 780}, {400, 160});
    image(outOfMoves, "ui/failed/moves");
    GameObject& bomb = element(banner, "Bomb", {360, 780}, {400, 160});
    image(bomb, "ui/failed/bomb");
    bomb.setActive(false);
    offer.objects = {Handle<GameObject>(&outOfMoves), Handle<GameObject>(&bomb)};
    counterLabel(banner, "FailedCount", {360, 660}, 56);
    GameObject& buttons = element(banner, "Buttons", {360, 460}, {600, 200});
    GameObject& buy = button(buttons, "Buy", "", {260, 460}, {240, 110}, buttonColour,
                             callWith(menu, &AnimationEventManager::BuyFailed));
    counterLabel(buy, "FailedPrice", {260, 460});
    GameObject& video = button(buttons, "Video", "Watch", {460, 460}, {180, 110}, buttonColour,
                               callWith(menu, &AnimationEventManager::ShowAds));
    video.setActive(false);
    button(buttons, "GiveUp", "Give up", {460, 340}, {220, 90}, closeColour, call(menu, &AnimationEventManager::GiveUp));
    return root;
}

GameObject& buildMenuPreGameOver(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuPreGameOver", menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 900}, "Out of moves", 48);
    button(panel, "Play", "Buy moves (12)", {360, 500}, {360, 110}, buttonColour, call(menu, &AnimationEventManager::Play));
    closeButton(panel, menu);
    return root;
}

GameObject& buildMenuPause(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "MenuPause", menu);
    GameObject& panel = *root.find("Image");
    audioSwitch(root, "Sound", 860, menu, &AnimationEventManager::SoundOff);
    audioSwitch(root, "Music", 740, menu, &AnimationEventManager::MusicOff);
    button(panel, "Play", "Play", {360, 480}, {300, 110}, buttonColour, call(menu, &AnimationEventManager::Play));
    button(panel, "BackToMap", "Map", {360, 340}, {300, 100}, closeColour, call(menu, &AnimationEventManager::BackToMap));
    return root;
}

GameObject& buildSettings(GameObject& canvas) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "Settings", menu);
    audioSwitch(root, "Sound", 860, menu, &AnimationEventManager::SoundOff);
    audioSwitch(root, "Music", 740, menu, &AnimationEventManager::MusicOff);
    GameObject& panel = *root.find("Image");
    button(panel, "Rate", "Rate", {360, 480}, {300, 100}, buttonColour, call(menu, &AnimationEventManager::GoRate));
    closeButton(panel, menu);
    return root;
}

GameObject& buildGemsShop(GameObject& canvas, const MenuSettingsRecord& settings) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "GemsShop", menu);
    GameObject& panel = *root.find("Image");
    auto& packs = root.addComponent<FondelliPacks>();
    GameObject& list = element(panel, "Packs", {360, 640}, {600, 600});
    std::size_t n = std::max<std::size_t>(settings.gemsProducts.size(), 4);
    for (std::size_t i = 0; i < n; ++i) {
        float y = 880.0f - 150.0f * static_cast<float>(i);
        GameObject& pack = element(list, fmt::format("Pack{}", i + 1), {360, y}, {560, 130});
        image(pack, "ui/pack");
        text(element(pack, "Count", {250, y}, {200, 60}), "0", 40);
        GameObject& buy = button(pack, "Buy", "", {500, y}, {200, 90}, buttonColour, [](GameObject&) {});
        text(element(buy, "Price", {500, y}, {200, 60}), "0", 34);
        // The pack's button buys the pack (whose "Count" it reads).
        Handle<GameObject> packHandle(&pack);
        Handle<AnimationEventManager> h(menu);
        buy.getComponent<UIButton>()->onClick = {[h, packHandle] {
            if (h && packHandle) h->Buy(packHandle.get());
        }};
        packs.packs.emplace_back(&pack);
    }
    closeButton(panel, menu);
    return root;
}

GameObject& buildLiveShop(GameObject& canvas, const MenuSettingsRecord& settings) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "LiveShop", menu);
    root.addComponent<LifeShop>().CostIfRefill = settings.CostIfRefill;
    GameObject& panel = *root.find("Image");
    counterLabel(panel, "Lifes", {360, 860}, 56);
    GameObject& buttons = element(panel, "Buttons", {360, 460}, {600, 200});
    GameObject& buy = button(buttons, "BuyLife", "", {360, 460}, {300, 110}, buttonColour,
                             callWith(menu, &AnimationEventManager::BuyLife));
    text(element(buy, "Price", {360, 460}, {200, 60}), std::to_string(settings.CostIfRefill), 40);
    closeButton(panel, menu);
    return root;
}

GameObject& buildBoostShop(GameObject& canvas, const MenuSettingsRecord& settings) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, "BoostShop", menu);
    auto& shop = root.addComponent<BoostShop>();
    GameObject& panel = *root.find("Image");
    shop.icon = &image(element(panel, "Icon", {360, 860}, {160, 160}), "ui/boost");
    shop.boostName = &text(element(panel, "Name", {360, 980}, {500, 60}), "", 48);
    shop.description = &text(element(panel, "Description", {360, 720}, {560, 120}), "", 30);
    for (const auto& offer : settings.boostProducts) {
        BoostProduct product;
        product.boostType = offer.boostType;
        product.icon = "ui/boost/" + std::string(boostTypeName(offer.boostType));
        product.name = offer.name;
        product.description = offer.description;
        product.count = offer.count;
        product.GemPrices = offer.GemPrices;
        shop.boostProducts.push_back(product);
    }
    Handle<BoostShop> shopHandle(&shop);
    GameObject& buy = button(panel, "BuyBoost", "", {360, 460}, {300, 110}, buttonColour, [shopHandle](GameObject& self) {
        if (shopHandle) shopHandle->BuyBoost(&self);
    });
    text(element(buy, "Count", {300, 460}, {120, 60}), "x1", 36);
    text(element(buy, "Price", {420, 460}, {120, 60}), "0", 36);
    closeButton(panel, menu);
    return root;
}

GameObject& buildSimplePopup(GameObject& canvas, const std::string& name, const std::string& title) {
    AnimationEventManager* menu = nullptr;
    GameObject& root = popupRoot(canvas, name, menu);
    GameObject& panel = *root.find("Image");
    label(panel, "Title", {360, 900}, title, 48);
    if (name == "Reward") {
        auto& icon = root.addComponent<RewardIcon>();
        icon.icon = &image(element(panel, "Icon", {360, 700}, {200, 200}), "ui/reward/gems");
    }
    closeButton(panel, menu);
    return root;
}

GameObject& buildWord(GameObject& canvas, const std::string& name) {
    GameObject& root = GameObject::create(name, &canvas);
    root.setActive(false);
    auto& rect = root.addComponent<UIRect>();
    rect.center = {360, 700};
    rect.size = {600, 160};
    rect.order = popupOrder - 10;
    root.addComponent<Animation>().addClip(openingClip(wordSeconds));
    root.addComponent<AnimationEventManager>();
    text(root, name == "NoMoreMatches" ? "No more matches" : "Sweet!", 72);
    return root;
}

}  // namespace

AnimationClip openingClip(float seconds) {
    AnimationClip clip("open", seconds);
    clip.key("", AnimatedProperty::Scale, 0, 0.6f).key("", AnimatedProperty::Scale, seconds, 1);
    clip.event(seconds, "OnFinished");
    return clip;
}

AnimationClip bannerFailedClip() {
    AnimationClip clip(PreFailed::bannerClip, bannerSeconds);
    clip.key("Banner", AnimatedProperty::PositionX, 0, -720)
        .key("Banner", AnimatedProperty::PositionX, bannerWaitAt, 0)
        .key("Banner", AnimatedProperty::PositionX, bannerSeconds, 720);
    clip.event(bannerWaitAt, "WaitForGiveUp");
    clip.event(bannerSeconds, "OnFinished");
    return clip;
}

GameObject& build(GameObject& canvas, const std::string& name, const MenuSettingsRecord& settings) {
    if (name == "MenuPlay") return buildMenuPlay(canvas);
    if (name == "PrePlay") return buildPrePlay(canvas);
    if (name == "MenuComplete") return buildMenuComplete(canvas);
    if (name == "MenuFailed") return buildMenuFailed(canvas);
    if (name == "PreFailed") return buildPreFailed(canvas);
    if (name == "MenuPreGameOver") return buildMenuPreGameOver(canvas);
    if (name == "MenuPause") return buildMenuPause(canvas);
    if (name == "Settings") return buildSettings(canvas);
    if (name == "GemsShop") return buildGemsShop(canvas, settings);
    if (name == "LiveShop") return buildLiveShop(canvas, settings);
    if (name == "BoostShop") return buildBoostShop(canvas, settings);
    if (name == "BoostInfo") return buildSimplePopup(canvas, name, "Boosts");
    if (name == "Reward") return buildSimplePopup(canvas, name, "Reward");
    if (name == "failed") {
        // The failed word sits in a holder that is hidden as a whole when the word is done.
        GameObject& holder = GameObject::create("FailedWord", &canvas);
        holder.setActive(false);
        holder.addComponent<UIRect>().size = {720, 1280};
        buildWord(holder, "failed").setActive(true);  // plays whenever its holder is shown
        return holder;
    }
    return buildWord(canvas, name);
}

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
    p.GemsShop = &build(canvas, "GemsShop", settings);
    p.LiveShop = &build(canvas, "LiveShop", settings);
    p.BoostShop = &build(canvas, "BoostShop", settings);
    p.BoostInfo = &build(canvas, "BoostInfo", settings);
    p.Reward = &build(canvas, "Reward", settings);
    p.NoMoreMatches = &build(canvas, "NoMoreMatches", settings);
    p.FailedWord = &build(canvas, "failed", settings);
    // The banner the win sequence shows for 3 s before the result: no controller of its own.
    GameObject& banner = GameObject::create("PreCompleteBanner", &canvas);
    banner.setActive(false);
    auto& rect = banner.addComponent<UIRect>();
    rect.center = {360, 700};
    rect.size = {680, 220};
    rect.order = popupOrder - 5;
    image(banner, "ui/panel", panelColour);
    text(element(banner, "Text", {360, 700}, {600, 120}), "Level complete!", 64);
    p.PreCompleteBanner = &banner;
    return p;
}

GameObject& buildHud(GameObject& parent) {
    GameObject& hud = GameObject::create("Hud", &parent);
    counterLabel(hud, "Score", {520, 1190});
    counterLabel(hud, "Limit", {150, 1190}, 60);
    counterLabel(hud, "TargetScore", {360, 1140}, 28);
    counterLabel(hud, "Level", {360, 1240}, 28);
    GameObject& bar = element(hud, "ProgressBar", {360, 1090}, {600, 24}, 5);
    auto& barImage = image(bar, "ui/bar", {1, 0.78f, 0.2f, 1});
    auto& progress = hud.addComponent<ProgressBarScript>();
    progress.slider = &barImage;
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& mark = element(hud, fmt::format("StarMark{}", i + 1), {360, 1090}, {40, 40}, 6);
        image(mark, "ui/star/empty");
        image(element(mark, "Awarded", {360, 1090}, {40, 40}, 7), "ui/star").gameObject().setActive(false);
        progress.stars[i] = &mark;
    }
    return hud;
}

GameObject& buildLivesCounter(GameObject& parent) {
    GameObject& holder = element(parent, "Lifes", {140, 1220}, {220, 70}, 5);
    image(holder, "ui/heart");
    holder.addComponent<UIText>().fontSize = 36;
    holder.addComponent<Counter_>();
    GameObject& timer = element(holder, "LifeTimer", {140, 1160}, {220, 50}, 6);
    auto& timerText = text(timer, "", 30);
    timer.addComponent<LIFESAddCounter>().text = &timerText;
    return holder;
}

}  // namespace orv::popups
