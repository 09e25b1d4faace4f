// The balance on the wallet screen. SatoshiCounter reads the stored points ("scorecount") every
// frame and shows them as points (abbreviated with "K" above 999) and as a crypto amount with
// eleven decimals (10^11 points make one unit). Its amount check lets the withdraw button work
// only when the typed amount is the shown amount, character for character.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/number_format.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui_widgets.h"

namespace orv {

// 10^11 points make one unit of the displayed amount.
inline constexpr double kPointsPerCoin = 100000000000.0;

// The points as the labels show them: "999", "1K", "1.5K", "-3000".
[[nodiscard]] std::string pointsText(int points, NumberCulture culture = kInvariantCulture);
// The amount as the labels show it: 1234 points are "0.00000001234".
[[nodiscard]] std::string coinAmountText(int points, NumberCulture culture = kInvariantCulture);

class SatoshiCounter : public Component {
public:
    Handle<UIButton> withDrawButton;
    // Lists of transactions, leaderboard and payouts: kept for the scene, not filled.
    Handle<GameObject> templateForTrans, containerForTrans;
    Handle<GameObject> templateForLeaderboard, containerForLeaderboard;
    Handle<GameObject> templateForPayout, containerForPayout;
    std::string finalVal;  // the amount text of the last frame
    double stoshi = 0;
    Handle<UIText> textMesh;
    Handle<UIText> txt;
    Handle<UIText> dollarText;
    Handle<UIText> Stoshitxt;
    Handle<UIText> Stoshitxt2;
    Handle<UIText> errorMessage;
    Handle<UIText> EmptyField2;
    Handle<UIInputField> amountInput;
    Handle<UIInputField> addressInput;
    Handle<UIText> PlomixPointText;
    NumberCulture culture = kInvariantCulture;

    // The counter of the loaded scenes, found on first use and cached; nullptr when there is none.
    [[nodiscard]] static SatoshiCounter* Instance();

    // Enables the withdraw button when the typed amount is the shown one; otherwise shows
    // "*Invalid Amount" for 2 s and leaves the button disabled.
    void checkForNegativeAmount();

    void dataFillInTable(const std::string&, const std::string&, const std::string&, const std::string&, int) {}
    void LbEntriesInTable(const std::string&, const std::string&, int) {}
    void PayoutEntriesInTable(const std::string&, const std::string&, const std::string&, const std::string&, int) {}

protected:
    void update() override;

private:
    Routine hideError();
};

}  // namespace orv
