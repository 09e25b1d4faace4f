// The economy holder of the map/board scene: lives, the balance (gems) and the owned boosts.
// It reads the stores when it is created, sets the first-launch values, offers the spend and
// gain operations the menus use, and stores the life timer and the exit date when the game is
// paused or left. The balance itself is the stored "scorecount": `Gems()` reads it, so that the
// level win, the paid continue and the first-install bonus, which write the store directly, are
// always seen by the next purchase.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "play/boost_type.h"

namespace orv {

enum class RewardsType : int { GetLifes = 0, GetGems = 1, GetGoOn = 2, FreeAction = 3 };

class InitScript : public Component {
public:
    InitScript();
    ~InitScript() override;

    static thread_local InitScript* Instance;
    static thread_local int openLevel;
    static thread_local float RestLifeTimer;
    static thread_local std::string DateOfExit;
    RewardsType currentReward = RewardsType::GetLifes;
    static thread_local int lifes;
    int CapOfLife = 5;
    float TotalTimeForRestLifeHours = 0;
    float TotalTimeForRestLifeMin = 15;
    float TotalTimeForRestLifeSec = 60;
    int FirstGems = 20;
    static thread_local int waitedPurchaseGems;
    int ShowRateEvery = 0;
    std::string RateURL;
    std::string RateURLIOS;
    int rewardedGems = 5;
    bool losingLifeEveryGame = false;
    Handle<GameObject> DailyMenu;
    bool checkLevel1 = false;

    // The balance: the stored "scorecount".
    [[nodiscard]] static int Gems();

    // Spends without checking (the menus check first); plays the cash sound.
    void SpendGems(int count);
    void AddGems(int count);
    void SetGems(int count);
    void ShowGemsReward(int amount);
    void PurchaseSucceded();
    void RestoreLifes();
    void AddLife(int count);
    [[nodiscard]] int GetLife();
    // Adds `count` owned boosts of the type; the price is the menus' business.
    void BuyBoost(BoostType boostType, int price, int count);
    void SpendBoost(BoostType boostType);
    [[nodiscard]] static int boostCount(BoostType boostType);
    void PauseGame();
    void ResumeGame();

    // The regeneration period in seconds.
    [[nodiscard]] float regenerationPeriod() const;
    // The backend tells of the app going to the background (true) and back, and of quitting.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

protected:
    void awake() override;
    void onDestroy() override;

private:
    // The stored lives, timer and exit date; values no game writes are logged and read as 0.
    void readStores();
    void firstLaunch();
    void storeOnLeave();
    static void writeBalance(int value);
};

}  // namespace orv
