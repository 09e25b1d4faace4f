// The one controller component of every popup (start, win, loss, continue offer, pause,
// settings, the shops, info and reward popups, the words over the board). It knows which popup
// it serves only from its object's name, and its operations, bound to the popup's buttons and
// animation events, do the work of that popup: state changes of the level controller,
// purchases through the economy holder, the sound switches, interstitial requests and scene
// loads.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "play/boost_type.h"

namespace orv {

class AnimationEventManager : public Component, public AnimationEventReceiver {
public:
    AnimationEventManager();
    ~AnimationEventManager() override;

    bool PlayOnEnable = true;
    bool WaitForPickupFriends = false;
    Handle<GameObject> LoadingScreen;
    bool WaitForAksFriends = false;
    std::map<std::string, std::string> parameters;

    // The first menu controller of the scene, found on first use.
    [[nodiscard]] static AnimationEventManager* Instance();

    // Opens the store page for rating; the app installs its link opener, else the link is logged.
    inline static thread_local std::function<void(const std::string&)> openURL;

    // ---- Button and event operations ----
    void CloseMenu();
    void Play();
    void Next();
    void Again();
    void BackToMap();
    void backtoMap();
    void mainmenu();
    void OnSubmitScore();
    void PlayTutorial();
    void Play1();
    void GoRate();
    void Info();
    void OpneMenu(GameObject* menu);
    void ShowInfo();
    void SwishSound();
    void WaitForGiveUp();
    void GoOnFailed();
    void GiveUp();
    void BuyFailed(GameObject* button);
    void BuyLifeShop();
    void BuyLife(GameObject* button);
    void BuyBoost(BoostType boostType, int price, int count, std::function<void()> callback);
    void Buy(GameObject* pack);
    void SoundOff(GameObject* Off);
    void MusicOff(GameObject* Off);
    void addscores();
    void ShowAds(GameObject* button);
    void ShowRewardedAd();
    void PlaySoundButton();
    void BuyGems();
    Routine Close();
    Routine Load();
    // The popup's opening animation ended.
    void OnFinished();

    bool receiveAnimationEvent(const AnimationEvent& event) override;

    // How long the overlay covers the switch back to the map before the map scene loads again:
    // a short cover, not a wait (the map scene is built within a frame).
    inline static constexpr double openMapSeconds = 0.3;

    // The scene the map lives in: "gameStatic" when "Scriptable/MapSwitcher" says staticMap, else "game".
    [[nodiscard]] static std::string mapSceneName();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // What the player calls the boost: the shop's name for it ("Colour bomb"), else its type's.
    [[nodiscard]] std::string boostName(BoostType type) const;
    Routine MenuComplete();
    Routine MenuCompleteScoring();
    // Run on the level controller, so that hiding the popup does not stop it.
    static Routine OpenMap(Handle<GameObject> overlayParent);
    void startOpenMap();
    void TargetCheck(bool check, int n);
    void ShowGameOver();
    void fillGemsShop();
    [[nodiscard]] bool named(const char* popup) const { return gameObject().name == popup; }
    [[nodiscard]] bool escapeReleased();

    // On the reward popup: the complete popup it hid when it opened over it, shown again when the
    // reward is closed, so that the two come one after the other.
    Handle<GameObject> waitingForReward_;
};

}  // namespace orv
