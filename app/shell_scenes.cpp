/*
 * Builds the shell's UI trees in code: the splash scene, the start screen's exit, connectivity and
 * wallet panels, and the tournament countdown. A builder makes objects with the ui helpers, adds
 * components to them and points the components' fields at the objects they drive. Clicks come back
 * through lambdas that hold a Handle and test it before use. Where a component must not be enabled
 * with empty fields, its object is made inactive first and activated once they are set. Positions
 * are logical pixels on a 720 by 1280 screen, for children too, and a higher order lies in front.
 */
#include "app/shell_scenes.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "app/ui_build.h"
#include "core/level_manager.h"
#include "gui/animation_event_manager.h"
#include "gui/gui_events.h"
#include "gui/landscape_layout.h"
#include "gui/screen_layout.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/texts.h"
#include "platform/ui_widgets.h"
#include "platform/world.h"
#include "shell/check_internet_connection.h"
#include "shell/level_icon_selection.h"
#include "shell/loading_splash.h"
#include "shell/root_device_check.h"
#include "shell/share_button.h"
#include "shell/shell_settings.h"
#include "shell/timed_panels.h"
#include "wallet/marul_wallet_manager.h"
#include "wallet/satoshi_counter.h"
#include "wallet/withdraw.h"

namespace orv {
namespace {

// Red, green, blue and alpha, each from 0 to 1. kShade's alpha of 0.85 keeps a little of the
// screen visible behind a modal cover, while kPanel is almost solid.
constexpr Color kDim{0.85f, 0.8f, 1, 1};
constexpr Color kPanel{0.24f, 0.17f, 0.42f, 0.97f};
constexpr Color kShade{0.05f, 0.03f, 0.1f, 0.85f};
constexpr Color kGreen{0.25f, 0.78f, 0.35f, 1};
constexpr Color kBlue{0.3f, 0.5f, 0.9f, 1};
constexpr Color kRed{0.85f, 0.3f, 0.3f, 1};
constexpr Color kGold{1, 0.78f, 0.2f, 1};

// A full-screen cover that takes every touch, with a panel on it.
GameObject& modal(GameObject* parent, std::string name, Vec2 panelSize, int order) {
    // Centre {360, 640} and size {720, 1280} span the whole logical screen.
    GameObject& cover = ui::element(parent, std::move(name), {360, 640}, {720, 1280}, order);
    // Without this flag, touches beside the panel could reach the buttons under the cover.
    ui::image(cover, "ui/panel", kShade).raycastTarget = true;
    GameObject& panel = ui::element(&cover, "Panel", {360, 640}, panelSize, order + 1);
    ui::image(panel, "ui/panel", kPanel);
    // Returns the cover, not the panel, so that hiding the result hides everything. Callers
    // therefore attach their content to the cover, as the panel's sibling, and must give it at
    // least order + 2 to lie in front of the panel at order + 1.
    return cover;
}

// Returns the text component rather than its object, so that callers can store it straight in a
// component's field and have the text changed later.
UIText& label(GameObject* parent, std::string name, std::string text, Vec2 at, Vec2 size, int fontSize, int order,
              Color colour = Color::white()) {
    GameObject& obj = ui::element(parent, std::move(name), at, size, order);
    return ui::text(obj, std::move(text), fontSize, colour);
}

// An input field or a dropdown: a box with a "Text" child that shows its content.
GameObject& box(GameObject* parent, std::string name, Vec2 at, Vec2 size, int order) {
    GameObject& obj = ui::element(parent, std::move(name), at, size, order);
    ui::image(obj, "ui/bar", {0.08f, 0.05f, 0.16f, 1});
    // The child has the same centre because positions are on the screen, not relative to the
    // parent. Taking 20 off the width leaves 10 pixels free at each side: a box 220 wide gets a
    // text 200 wide.
    GameObject& text = ui::element(&obj, "Text", at, size - Vec2{20, 0}, order + 1);
    ui::text(text, "", 34);
    return obj;
}

// The panel is built once and left hidden. Stay only hides it again, Quit goes through the hub's
// exitFunction, and the hub gets the panel in its ExitPanel field.
void buildExitPanel(GameObject& canvas, GUIEvents& hub) {
    GameObject& exit = modal(&canvas, "ExitPanel", {560, 360}, 300);
    label(&exit, "Title", tr("Leave the game?"), {360, 730}, {520, 70}, 44, 302);
    Handle<GameObject> self = exit;
    ui::labelledButton(
        &exit, "Stay", tr("Stay"), {240, 570}, {200, 90}, kBlue,
        [self] {
            if (self) self->setActive(false);
        },
        303);
    Handle<GUIEvents> events = hub;
    ui::labelledButton(
        &exit, "Quit", tr("Quit"), {480, 570}, {200, 90}, kRed,
        [events] {
            if (events) events->exitFunction();
        },
        303);
    exit.setActive(false);
    hub.ExitPanel = exit;
}

// Orders 390 and up put these parts in front of the wallet screen (from 200) and the exit panel
// (from 300). The cover at 400 also lies in front of the retry button at 391, so the button cannot
// be tapped again while the cover is up.
void buildConnectivityPanel(GameObject& canvas, const ShellSettings& settings) {
    GameObject& root = GameObject::create("InternetCheck", &canvas);
    // The check starts when its object is first enabled: that comes once the address is set.
    root.setActive(false);
    GameObject& loading = modal(&root, "LoadingPanel", {520, 200}, 400);
    label(&loading, "Text", tr("Checking the connection..."), {360, 640}, {500, 80}, 34, 402);
    GameObject& error = ui::element(&root, "ConnectionErrorText", {360, 160}, {680, 50}, 390);
    ui::text(error, tr("No internet connection"), 32, kRed);
    auto& check = root.addComponent<CheckInternetConnection>();
    Handle<CheckInternetConnection> component = check;
    GameObject& retry = ui::labelledButton(
        &root, "InternetCheckButton", tr("Try again"), {360, 85}, {380, 80}, kBlue,
        [component] {
            if (component) component->TryAgain();
        },
        391);
    // The first check runs behind the start screen; the cover shows only while a retry runs.
    loading.setActive(false);
    error.setActive(false);
    retry.setActive(false);
    check.ConnectionErrorText = error;
    check.InternetCheckButton = retry;
    check.LoadingPanel = loading;
    check.ProbeUrl = settings.ProbeUrl;
    check.RequestTimeout = settings.RequestTimeout;
    check.MaxAnswerBytes = static_cast<std::size_t>(settings.ProbeMaxBytes);
    root.setActive(true);
}

// Builds five coin buttons, each with a marker that shows the chosen one. The arrays below run in
// parallel: index i gives a button's symbol, colour, handler and marker field, so a coin must be
// moved or changed at the same place in all of them.
void buildCoinChoice(GameObject& screen, TurnOnToasterScript& toaster) {
    auto& choice = screen.addComponent<LevelIconSelectionScript>();
    Handle<LevelIconSelectionScript> self = choice;
    Handle<TurnOnToasterScript> toast = toaster;
    const std::array<const char*, 5> symbols{"BTC", "BNB", "ETH", "SHIB", "SOL"};
    const std::array<Color, 5> colours{{{0.97f, 0.6f, 0.1f, 1},
                                        {0.95f, 0.75f, 0.1f, 1},
                                        {0.45f, 0.5f, 0.9f, 1},
                                        {0.9f, 0.45f, 0.2f, 1},
                                        {0.6f, 0.3f, 0.95f, 1}}};
    const std::array<void (LevelIconSelectionScript::*)(), 5> pick{
        &LevelIconSelectionScript::icon1selected, &LevelIconSelectionScript::icon2selected,
        &LevelIconSelectionScript::icon3selected, &LevelIconSelectionScript::icon4selected,
        &LevelIconSelectionScript::icon5selected};
    // Pointers to the component's own fields, so that the loop can fill level1IconImage to
    // level5IconImage by index.
    std::array<Handle<GameObject>*, 5> images{&choice.level1IconImage, &choice.level2IconImage, &choice.level3IconImage,
                                              &choice.level4IconImage, &choice.level5IconImage};
    label(&screen, "CoinTitle", tr("Your coin"), {360, 960}, {400, 50}, 30, 212, kDim);
    for (std::size_t i = 0; i < 5; ++i) {
        // Centres fall at 120, 240, 360, 480 and 600. With buttons 104 wide, that leaves 16 pixels
        // between neighbours.
        const float x = 120 + 120 * static_cast<float>(i);
        // Copied so that the lambda can capture it by value: the pick array is gone by the time a
        // button is pressed.
        auto what = pick[i];
        GameObject& button = ui::labelledButton(
            &screen, fmt::format("Coin{}", i + 1), symbols[i], {x, 900}, {104, 70}, colours[i],
            [self, toast, what] {
                // The choice is made first and the toast, which says that the coin is saved, comes
                // after it.
                if (self) ((*self).*what)();
                if (toast) toast->turnontoaster();
            },
            212);
        GameObject& chosen = ui::element(&button, "Chosen", {x, 850}, {40, 40}, 214);
        ui::image(chosen, "ui/gem", colours[i]);
        // Just the first coin starts out marked; after that the markers are in the hands of the
        // selection component, through the fields filled here.
        chosen.setActive(i == 0);
        *images[i] = chosen;
    }
}

// Builds the whole wallet as one modal, with its components on the cover or on the two inner
// panels. Within it the order numbers form layers: general content at 202, the withdraw panel from
// 205, the install panel from 220, Back at 230 and the toast from 260. New parts should keep to
// these bands.
void buildWalletScreen(GameObject& canvas, const ShellSettings& settings) {
    GameObject& screen = modal(&canvas, "CryptoWalletPanel", {680, 1140}, 200);
    auto& theme = screen.addComponent<MarulWalletManager>();
    theme.CryptoWalletPanel = screen;
    // The same client id is also given to Withdraw and WithdrawPanelProperties below; all three
    // take it from the settings, so it is changed there and not here.
    theme.ClientId = settings.WalletClientId;
    theme.BGColor = {0.2f, 0.14f, 0.36f, 1};
    theme.OneColor = {0.3f, 0.22f, 0.5f, 1};
    theme.BtnOuterColor = kGold;
    theme.BtnCenterColor = kGreen;
    label(&screen, "Title", tr("Wallet"), {360, 1140}, {600, 90}, 64, 202);

    // The balance.
    auto& counter = screen.addComponent<SatoshiCounter>();
    label(&screen, "PointsCaption", tr("Points"), {360, 1070}, {600, 40}, 28, 202, kDim);
    counter.Stoshitxt = label(&screen, "Stoshitxt", "0", {360, 1030}, {600, 60}, 48, 202, kGold);
    counter.PlomixPointText = label(&screen, "PlomixPointText", "0", {610, 1140}, {130, 40}, 26, 202, kDim);
    label(&screen, "AmountCaption", tr("Balance (BTC)"), {360, 790}, {600, 40}, 28, 202, kDim);
    counter.txt = label(&screen, "txt", "", {360, 745}, {600, 60}, 46, 202);

    auto& toaster = screen.addComponent<TurnOnToasterScript>();
    GameObject& toast = ui::element(&screen, "Toaster", {360, 120}, {520, 70}, 260);
    ui::image(toast, "ui/panel", kShade);
    label(&toast, "Text", tr("Coin saved"), {360, 120}, {500, 60}, 30, 261);
    toast.setActive(false);
    toaster.Toaster = toast;
    buildCoinChoice(screen, toaster);

    // The withdraw panel: currency, amount, and the button the amount check unlocks.
    auto& withdraw = screen.addComponent<Withdraw>();
    withdraw.clientId = settings.WalletClientId;
    GameObject& panel = ui::element(&screen, "WithdrawPanel", {360, 500}, {620, 420}, 205);
    // Reads the theme's colour at once, so the theme's fields have to be set before this point.
    ui::image(panel, "ui/panel", theme.OneColor);
    auto& panelLook = panel.addComponent<WithdrawPanelProperties>();
    panelLook.clientId = settings.WalletClientId;
    auto& panelUi = panel.addComponent<WithdrawPanelUI>();
    label(&panel, "Hint", tr("Type the whole balance to withdraw"), {360, 670}, {600, 40}, 26, 207, kDim);
    GameObject& dropdownBox = box(&panel, "Dropdown", {190, 600}, {220, 70}, 207);
    auto& dropdown = dropdownBox.addComponent<UIDropdown>();
    dropdown.options = {"SATS"};
    GameObject& amountBox = box(&panel, "AmountInput", {440, 600}, {340, 70}, 207);
    auto& amount = amountBox.addComponent<UIInputField>();
    amount.placeholder = "0.00000000000";
    counter.errorMessage = label(&panel, "ErrorMessage", "", {360, 535}, {600, 40}, 28, 207, kRed);
    counter.EmptyField2 = label(&panel, "EmptyField2", "", {360, 505}, {600, 30}, 22, 207, kDim);
    Handle<Withdraw> hand = withdraw;
    GameObject& button = ui::labelledButton(
        &panel, "WithdrawBtn", tr("Withdraw"), {360, 420}, {320, 100}, kGreen,
        [hand] {
            if (hand) hand->WithdrawBTN();
        },
        209);
    auto& withdrawButton = *button.getComponent<UIButton>();
    // The counter gets this button and the input field below, and each change of the typed text
    // runs its checkForNegativeAmount.
    withdrawButton.interactable = false;  // until the typed amount is the balance
    counter.withDrawButton = withdrawButton;
    counter.amountInput = amount;
    Handle<SatoshiCounter> check = counter;
    amount.onValueChanged.push_back([check](const std::string&) {
        if (check) check->checkForNegativeAmount();
    });
    panelUi.dropdown = dropdown;
    panelUi.inputField = amount;
    panelUi.WithdrawBtn = withdrawButton;
    panelLook.BGPanel = panel;
    // The withdraw component holds both panels: this one, and the install panel that is assigned
    // once it has been built.
    withdraw.WithdrawPanel = panel;

    // The install panel, in the theme's colours.
    GameObject& install = ui::element(&screen, "InstallPanel", {360, 500}, {620, 420}, 220);
    ui::image(install, "ui/panel");
    auto& look = install.addComponent<InstallPanelProperties>();
    GameObject& inner = ui::element(&install, "One", {360, 520}, {580, 340}, 221);
    ui::image(inner, "ui/panel");
    label(&install, "Title", tr("Marul Wallet is not installed"), {360, 640}, {560, 50}, 34, 223);
    label(&install, "Body", tr("Install it to withdraw your balance."), {360, 580}, {560, 40}, 28, 223, kDim);
    // The outer button is a rim behind the OK button: 330 by 104 against 310 by 88 leaves 10
    // pixels at the sides and 8 above and below. It has no click handler of its own.
    GameObject& outer = ui::element(&install, "OuterBtn", {360, 440}, {330, 104}, 222);
    ui::image(outer, "ui/button");
    // OK swaps the panels, hiding the install panel and showing the withdraw panel. Both cover the
    // same rectangle, so they are meant to be seen one at a time.
    Handle<GameObject> installHandle = install, panelHandle = panel;
    GameObject& ok = ui::labelledButton(
        &install, "CenterBtn", tr("OK"), {360, 440}, {310, 88}, Color::white(),
        [installHandle, panelHandle] {
            if (installHandle) installHandle->setActive(false);
            if (panelHandle) panelHandle->setActive(true);
        },
        223);
    look.BGInstallPanel = install;
    look.OneInstallPanel = inner;
    // Despite their names, these two fields take the button objects and not colours.
    look.BtnInstallOuterColor = outer;
    look.BtnInstallCenterColor = ok;
    install.setActive(false);
    withdraw.InstallPanel = install;

    // Back hides the screen without destroying it, so the next opening shows the same objects
    // again.
    Handle<GameObject> self = screen;
    ui::labelledButton(
        &screen, "Close", tr("Back"), {360, 210}, {260, 90}, kBlue,
        [self] {
            if (self) self->setActive(false);
        },
        230);
    // Runs after the last child has been added, since it is given nothing but the finished screen
    // to work on. A part added after this call would miss the landscape layout.
    landscape::layOutWallet(screen);
    screen.setActive(false);
}

}  // namespace

void buildSplashScene(Scene&) {
    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().setLocalPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = {0.14f, 0.09f, 0.27f, 1};
    GameObject& canvas = GameObject::create("Canvas");
    canvas.setActive(false);  // the splash's first enable comes once its references are set
    label(&canvas, "Title", "Orvanta", {360, 760}, {680, 140}, 110, 0);
    // The back is 520 by 44 and the bar 512 by 36, which leaves a border of 4 pixels all round
    // when the bar is full.
    GameObject& back = ui::element(&canvas, "BarBack", {360, 420}, {520, 44}, 1);
    ui::image(back, "ui/bar", {0.08f, 0.05f, 0.16f, 1});
    GameObject& bar = ui::element(&canvas, "Bar", {360, 420}, {512, 36}, 2);
    auto& splash = canvas.addComponent<LoadingSplash>();
    splash.bar = ui::image(bar, "ui/bar", kGold);
    splash.barText = label(&canvas, "BarText", "%", {360, 360}, {300, 50}, 34, 3);
    splash.sceneName = "main";
    splash.loadDelay = ShellSettings::load().LoadDelay;
    // Order 500 puts the overlay in front of the progress bar and its text, which use orders up to
    // 3.
    GameObject& overlay = modal(&canvas, "LoadingPanel", {520, 200}, 500);
    label(&overlay, "Text", tr("Loading..."), {360, 640}, {500, 80}, 36, 502);
    overlay.setActive(false);
    canvas.addComponent<loadingScript>().loadingPanel = overlay;
    landscape::layOutSplash(canvas);
    canvas.setActive(true);
}

void addTournamentPanel(GameObject& canvas, LevelManager& controller) {
    GameObject& root = ui::element(&canvas, "Tournament", {110, layout::kTargetsY}, {170, 70}, 30);
    // Inactive before the components are added and left so at the end. The completion panel is
    // hidden separately below, so activating this root shows the countdown alone.
    root.setActive(false);
    ui::image(root, "ui/panel", kShade);
    auto& timer = root.addComponent<Timer>();
    timer.timerText = label(&root, "Timer", "02:00", {110, layout::kTargetsY}, {160, 60}, 40, 31, kGold);
    auto& menu = root.addComponent<AnimationEventManager>();
    GameObject& done = modal(&root, "TournamentComplete", {560, 420}, 320);
    label(&done, "Title", tr("Round over"), {360, 760}, {520, 70}, 48, 322);
    label(&done, "Caption", tr("Your score"), {360, 680}, {520, 40}, 30, 322, kDim);
    GameObject& score = ui::element(&done, "Score", {360, 630}, {520, 60}, 322);
    score.addComponent<ShowScoreScript>().ScoreText = ui::text(score, "0", 48, kGold);
    Handle<AnimationEventManager> submit = menu;
    ui::labelledButton(
        &done, "Submit", tr("Submit score"), {360, 520}, {400, 90}, kGreen,
        [submit] {
            if (submit) submit->OnSubmitScore();
        },
        323);
    done.setActive(false);
    timer.com = done;
    // Captures nothing and looks the timer up at each call, so the hook keeps no reference to a
    // scene that may be gone. It returns true only after it has shown the panel.
    controller.hooks.showTournamentComplete = [] {
        Timer* countdown = Timer::instance;
        GameObject* completion = countdown ? countdown->com.get() : nullptr;
        // The order of the tests matters: with no timer, completion is null too, so countdown is
        // not dereferenced. The panel is a child of the countdown's object and could not appear
        // while that is inactive, hence the false.
        if (!completion || !countdown->gameObject().activeInHierarchy()) return false;
        completion->setActive(true);
        return true;
    };
}

// Share and Wallet keep the default order of 10, so an open modal covers them. The hub is added
// first because the exit panel needs it.
void addShellToStartScreen(GameObject& canvas) {
    const ShellSettings settings = ShellSettings::load();
    auto& hub = canvas.addComponent<GUIEvents>();
    canvas.addComponent<RootDeviceCheck>();
    auto& share = canvas.addComponent<ShareButton>();
    share.body = settings.StoreUrl;
    Handle<ShareButton> sharing = share;
    ui::labelledButton(&canvas, "Share", tr("Share"), {540, 260}, {300, 90}, kBlue, [sharing] {
        if (sharing) sharing->OnAndroidTextSharingClick();
    });
    buildWalletScreen(canvas, settings);
    // The wallet builder returns nothing, so its screen is found by name. The name must match the
    // one given there, and the lookup must follow the build.
    Handle<GameObject> wallet = canvas.find("CryptoWalletPanel");
    ui::labelledButton(&canvas, "Wallet", tr("Wallet"), {180, 260}, {300, 90}, kGold, [wallet] {
        if (wallet) wallet->setActive(true);
    });
    buildExitPanel(canvas, hub);
    buildConnectivityPanel(canvas, settings);
}

}  // namespace orv
