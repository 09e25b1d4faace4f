#include "gui/init_script.h"

#include <algorithm>
#include <cmath>

#include "ads/google_admob_controller_single.h"
#include "board/loading_manager.h"
#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/preference_writes.h"
#include "gui/reward_icon.h"
#include "gui/server_time.h"
#include "gui/sound_base.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "play/preference_keys.h"

namespace orv {

thread_local InitScript* InitScript::Instance = nullptr;
thread_local int InitScript::openLevel = 0;
thread_local float InitScript::RestLifeTimer = 0;
thread_local std::string InitScript::DateOfExit;
thread_local int InitScript::lifes = 0;
thread_local int InitScript::waitedPurchaseGems = 0;

namespace {

// The server date as text; the zero date while none has been received.
std::string serverTimeText() { return ServerTime::THIS ? ServerTime::THIS->nowText() : zeroDateTimeText(); }

}  // namespace

// Set here as well as in awake, so that the holder can be found while its object is still
// inactive.
InitScript::InitScript() { Instance = this; }

InitScript::~InitScript() {
    // A newer holder may have taken the pointer already, and the old one's end must not clear it.
    if (Instance == this) Instance = nullptr;
}

int InitScript::Gems() { return pref::Gems.get(); }

void InitScript::writeBalance(int value) {
    // The balance and its copy in one save: a game ended between two saves would leave them apart.
    pref::Gems.set(value);
    pref::ServerScore.set(value);
    Prefs::save();
}

void InitScript::awake() {
    // The frame rate is the backend's (60 frames per second in both backends).
    Instance = this;
    readStores();
    if (pref::Launched.get() == 0) firstLaunch();
    if (MenuReference::THIS && MenuReference::THIS->Reward) {
        // Shown and hidden at once so that it is initialised before its first real use.
        MenuReference::THIS->Reward->setActive(true);
        MenuReference::THIS->Reward->setActive(false);
    }
    if (CrosssceneData::totalLevels == 0) CrosssceneData::totalLevels = LoadingManager::LastLevel(Resources::current());
}

void InitScript::readStores() {
    RestLifeTimer = pref::RestLifeTimer.get();
    if (!std::isfinite(RestLifeTimer) || RestLifeTimer < 0) {
        // The regeneration restarts from a full period, as after a life was given.
        Log::errorf("stored \"RestLifeTimer\" {} is not a time left; read as 0", RestLifeTimer);
        RestLifeTimer = 0;
    } else if (const float period = regenerationPeriod(); period > 0 && RestLifeTimer > period) {
        Log::errorf("stored \"RestLifeTimer\" {} is longer than a period of {} s; read as {}", RestLifeTimer, period,
                    period);
        RestLifeTimer = period;
    }
    DateOfExit = pref::DateOfExit.get();
    if (DateOfExit.empty() || DateOfExit == zeroDateTimeText()) DateOfExit = serverTimeText();
    lifes = pref::Lives.get();
    if (lifes < 0) {
        Log::errorf("stored \"Lifes\" {} is below 0; read as 0", lifes);
        lifes = 0;
    }
}

void InitScript::firstLaunch() {
    lifes = CapOfLife;
    pref::Lives.set(lifes);
    // Whatever is already in the balance (a first-install bonus granted earlier) is kept.
    const int balance = saturatingAdd(Gems(), FirstGems);
    pref::Gems.set(balance);
    pref::ServerScore.set(balance);
    pref::MusicVolume.set(1);
    pref::SoundVolume.set(1);
    pref::Launched.set(1);
    // One save: a game killed part way through its first launch gives the first gems once, not twice.
    Prefs::save();
}

void InitScript::onDestroy() {
    if (Instance == this) {
        // Leaving the scene: the next holder reads the timer and the date back.
        storeOnLeave();
        Instance = nullptr;
    }
}

void InitScript::SpendGems(int count) {
    playSound(Sound::cash);
    writeBalance(saturatingAdd(Gems(), -count));
}

void InitScript::AddGems(int count) { writeBalance(saturatingAdd(Gems(), count)); }

void InitScript::SetGems(int count) { writeBalance(count); }

void InitScript::ShowGemsReward(int amount) {
    if (MenuReference::THIS && MenuReference::show(MenuReference::THIS->Reward)) {
        GameObject& popup = *MenuReference::THIS->Reward;
        if (auto* icon = popup.getComponentInChildren<RewardIcon>(true)) icon->SetIconSprite(0);
        if (GameObject* label = popup.find("Image/Amount"))
            if (auto* text = label->getComponent<UIText>()) text->text = trnf("+{} gem", "+{} gems", amount, amount);
    }
    AddGems(amount);
}

void InitScript::PurchaseSucceded() {
    playSound(Sound::cash);
    AddGems(waitedPurchaseGems);
    waitedPurchaseGems = 0;
}

void InitScript::RestoreLifes() {
    lifes = CapOfLife;
    pref::Lives.set(lifes);
    Prefs::save();
}

void InitScript::AddLife(int count) {
    lifes = std::min(saturatingAdd(lifes, count), CapOfLife);
    pref::Lives.set(lifes);
    Prefs::save();
}

int InitScript::GetLife() {
    if (lifes > CapOfLife) {
        lifes = CapOfLife;
        pref::Lives.set(lifes);
        Prefs::save();
    }
    return lifes;
}

int InitScript::boostCount(BoostType boostType) { return pref::BoostCount(boostType).get(); }

void InitScript::BuyBoost(BoostType boostType, int /*price*/, int count) {
    const PrefKey<int> key = pref::BoostCount(boostType);
    key.set(saturatingAdd(key.get(), count));
    Prefs::save();
}

void InitScript::SpendBoost(BoostType boostType) {
    const PrefKey<int> key = pref::BoostCount(boostType);
    key.set(saturatingAdd(key.get(), -1));
    Prefs::save();
}

void InitScript::PauseGame() {
    if (auto* ads = GoogleAdMobController_Single::instance) ads->ShowInterstitialAd();
    Time::setTimeScale(0);
}

void InitScript::ResumeGame() {
    if (LevelManager::THIS) LevelManager::THIS->gameStatus(GameState::Playing);
    Time::setTimeScale(1);
}

float InitScript::regenerationPeriod() const {
    // With the defaults of 0 hours, 15 minutes and 60 seconds this is 900 + 60 = 960 seconds.
    return TotalTimeForRestLifeHours * 3600 + TotalTimeForRestLifeMin * 60 + TotalTimeForRestLifeSec;
}

void InitScript::OnApplicationPause(bool paused) {
    if (paused) storeOnLeave();
}

void InitScript::OnApplicationQuit() { storeOnLeave(); }

void InitScript::storeOnLeave() {
    if (RestLifeTimer > 0) pref::RestLifeTimer.set(RestLifeTimer);
    pref::Lives.set(lifes);
    pref::DateOfExit.set(serverTimeText());
    Prefs::save();
}

}  // namespace orv
