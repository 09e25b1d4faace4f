/*
 * Builds the menus of a scene and ties the level controller to them through callbacks. The hooks
 * hold no menu object: they look it up when called, so they can be filled in before the popups and
 * the economy exist, and those that find nothing do nothing or fall back. Installing loads one
 * settings record and applies it in turn to the controller, the popups and the economy, which is
 * woken last.
 */
#include "gui/game_menus.h"

#include "core/boosts.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/boost_icons.h"
#include "gui/boost_shop.h"
#include "gui/gui_utils.h"
#include "gui/init_script.h"
#include "gui/menu_settings.h"
#include "gui/music_base.h"
#include "gui/pre_failed.h"
#include "gui/progress_bar_script.h"
#include "gui/server_time.h"
#include "gui/sound_base.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace orv {

namespace {

// Null when the scene has no menu reference or no continue popup; the failure hooks then do
// nothing.
PreFailed* offer() {
    if (!MenuReference::THIS || !MenuReference::THIS->PreFailed) return nullptr;
    return MenuReference::THIS->PreFailed->getComponent<PreFailed>();
}

// The boost shop for the button's boost; after a purchase the tap is made again, now with one owned.
void openBoostShopFor(BoostIcon& button) {
    if (!MenuReference::THIS || !MenuReference::THIS->BoostShop) return;
    auto* shop = MenuReference::THIS->BoostShop->getComponent<BoostShop>();
    if (!shop) return;
    // The first product of the button's type is shown. If the list has none, no shop opens and the
    // tap has no effect.
    for (const BoostProduct& product : shop->boostProducts)
        if (product.boostType == button.type) {
            // The purchase may come much later, when the button or the level is gone. The handle
            // lets the callback notice that, where a captured reference would dangle.
            Handle<BoostIcon> again(&button);
            shop->SetBoost(product, [again] {
                if (!again || !LevelManager::THIS) return;
                Boosts::Tap(*LevelManager::THIS, *again);
                // The button shows what is owned now and that it is chosen, not the plus of none.
                InitBoost(*again);
            });
            return;
        }
}

}  // namespace

void connectLevelHooks(LevelManager& controller) {
    LevelHooks& hooks = controller.hooks;
    hooks.setFailed = [] {
        if (PreFailed* p = offer()) p->SetFailed();
    };
    hooks.setBombFailed = [] {
        if (PreFailed* p = offer()) p->SetBombFailed();
    };
    hooks.playCompleteSound = [] { playSoundAt(Sound::complete, 1); };
    hooks.showGemsReward = [](int amount) {
        if (InitScript::Instance) InitScript::Instance->ShowGemsReward(amount);
    };
    hooks.initScoreBar = [] {
        if (ProgressBarScript::Instance) ProgressBarScript::Instance->InitBar();
    };
    hooks.storeExitDate = [] {
        // Without a received server date the last stored exit date is left alone, rather than
        // replaced by one that is not known.
        if (ServerTime::THIS && ServerTime::THIS->dateReceived) InitScript::DateOfExit = ServerTime::THIS->nowText();
    };
    hooks.startGameCheck = [] { GUIUtils::StartGame(); };

    hooks.addLifeForWin = [] {
        InitScript* economy = InitScript::Instance;
        // A win gives a life only when the economy does not take one for every game, and only
        // below the cap, so lives never pass it this way.
        if (economy && !economy->losingLifeEveryGame && InitScript::lifes < economy->CapOfLife) economy->AddLife(1);
    };
    hooks.spendBoost = [](BoostType type) {
        // With no economy in the scene the boost is still used up, directly through Boosts.
        if (InitScript::Instance) InitScript::Instance->SpendBoost(type);
        else Boosts::Spend(type);
    };
    hooks.openBoostShop = [](BoostIcon& button) { openBoostShopFor(button); };
    hooks.setOpenLevel = [](int level) { InitScript::openLevel = level; };
}

GameMenus installGameMenus(LevelManager& controller, RemoteTimeService* timeService) {
    GameMenus menus;
    MenuSettingsRecord settings = MenuSettingsRecord::loadOrDefaults();
    settings.applyTo(controller);
    connectLevelHooks(controller);

    // A bank that already exists is kept, so installing the menus again does not make a second
    // one.
    if (!SoundBase::Instance) {
        GameObject& bank = GameObject::create("SoundBase");
        // Held inactive until the audio source and the clips are in place, so that the bank finds
        // both when it wakes.
        bank.setActive(false);
        bank.addComponent<AudioSource>();
        bank.addComponent<SoundBase>().useDefaultClips();
        bank.setActive(true);
    }
    if (!MusicBase::Instance) {
        GameObject& music = GameObject::create("MusicBase");
        music.addComponent<MusicBase>();
    }

    GameObject& canvas = GameObject::create("CanvasGlobal");
    canvas.addComponent<UIRect>().size = {720, 1280};
    menus.canvas = &canvas;
    menus.popups = popups::buildAll(canvas, settings);

    MenuReference* reference = MenuReference::THIS;
    // A reference already in the scene is used again and its fields are pointed at the new popups,
    // so callers going through MenuReference::THIS reach these.
    if (!reference) reference = &canvas.addComponent<MenuReference>();
    reference->PrePlay = menus.popups.PrePlay;
    reference->MenuPlay = menus.popups.MenuPlay;
    reference->MenuComplete = menus.popups.MenuComplete;
    reference->MenuFailed = menus.popups.MenuFailed;
    reference->PreFailed = menus.popups.PreFailed;
    reference->BoostShop = menus.popups.BoostShop;
    reference->LiveShop = menus.popups.LiveShop;
    reference->GemsShop = menus.popups.GemsShop;
    reference->Reward = menus.popups.Reward;
    reference->Settings = menus.popups.Settings;
    reference->Daily = menus.popups.Daily;
    reference->PreCompleteBanner = menus.popups.PreCompleteBanner;
    // Only empty fields are filled; objects the controller was already given stay.
    if (!controller.lifeShop) controller.lifeShop = menus.popups.LiveShop;
    if (!controller.NoMoreMatches) controller.NoMoreMatches = menus.popups.NoMoreMatches;
    if (!controller.FailedWord) controller.FailedWord = menus.popups.FailedWord;

    // The holder reads the stores when it wakes: its settings go on first. Its server date lives
    // on the same object, so that the date is still there when the holder stores it on leaving.
    GameObject& holder = GameObject::create("InitScript");
    holder.setActive(false);
    holder.addComponent<ServerTime>().service = timeService;
    auto& economy = holder.addComponent<InitScript>();
    // Has to stay before the holder is made active, or the economy would wake with its default
    // settings.
    settings.applyTo(economy);
    holder.setActive(true);
    menus.economy = &economy;
    return menus;
}

}  // namespace orv
