// The withdraw hand-off. The game pays nothing out itself: the withdraw panel collects a currency
// symbol and an amount and hands them, as a deep link, to the companion wallet app on the same
// device. When the wallet app is not installed, the install panel replaces the withdraw panel.
#pragma once

#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"

namespace orv {

inline constexpr const char* kWalletPackage = "com.tarnwick.marulwallet";
inline constexpr const char* kWalletWithdrawAction = "com.tarnwick.marulwallet.WITHDRAW";
inline constexpr const char* kWalletLinkPrefix = "android-app://com.tarnwick.marulwallet/withdraw?amount=";

// Percent-encodes a URI query value: everything but letters, digits and "-._~" becomes %XX, so a
// typed "&" or "=" can never start another query key.
[[nodiscard]] std::string encodeQueryValue(std::string_view value);
// The hand-off link: prefix, amount, "&symbol=", symbol, "&clientId=", client id, values encoded.
[[nodiscard]] std::string withdrawLink(std::string_view amount, std::string_view symbol, std::string_view clientId);
// Logs what the typed amount is when the symbol is "SATS"; it never blocks the hand-off.
void logAmountDiagnostic(std::string_view symbol, std::string_view amount);

// The panel's controls: its currency dropdown and amount field.
class WithdrawPanelUI : public Component {
public:
    WithdrawPanelUI();
    ~WithdrawPanelUI() override;
    static thread_local WithdrawPanelUI* instance;

    Handle<GameObject> LogoImage;
    Handle<UIButton> WithdrawBtn;
    Handle<UIDropdown> dropdown;
    Handle<UIInputField> inputField;

protected:
    void start() override;
};

class Withdraw : public Component {
public:
    Handle<GameObject> InstallPanel;
    Handle<GameObject> WithdrawPanel;
    // The game's client identifier at the wallet app (a setting).
    std::string clientId;

    // The withdraw button: hands the amount and the symbol to the wallet app, or shows the install
    // panel when the app is missing.
    void WithdrawBTN();
    void OpenURL(const std::string& action, const std::string& uri);
    [[nodiscard]] bool IsAppInstalledAndroid(const std::string& packageName);
    void CheckSATSValue() {}
};

// Checks a symbol and an amount before a withdrawal; the game has none and asks none.
class Validator : public Component {
public:
    [[nodiscard]] virtual bool Validate(const std::string& symbol, const std::string& amount) = 0;
};

class CryptoMarulManager : public Component {
public:
    Handle<Validator> validator;
};

// Answers of the wallet service, kept for the records' shape; the game constructs neither.
struct ResponseDataWithdraw {
    ResponseDataWithdraw(std::string type_, bool success_, std::string data_)
        : type(std::move(type_)), success(success_), data(std::move(data_)) {}
    std::string type;
    bool success;
    std::string data;
};

struct ResponseGetMarul {
    ResponseGetMarul(std::string type_, bool success_, float data_)
        : type(std::move(type_)), success(success_), data(data_) {}
    std::string type;
    bool success;
    float data;
};

}  // namespace orv
