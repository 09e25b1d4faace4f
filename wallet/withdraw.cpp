/*
 * Hands a typed amount and a chosen symbol to the wallet app as an encoded link, or swaps the
 * withdraw panel for the install panel when the package lookup fails. WithdrawBTN() drives this:
 * it reads the controls through WithdrawPanelUI::instance, which the panel's constructor and
 * destructor keep per thread, then looks up the package, then starts the activity. The number
 * parsers serve the log only. Without an AndroidBridge the lookup answers false, so the install
 * panel appears.
 */
#include "wallet/withdraw.h"

#include <cctype>
#include <charconv>
#include <climits>

#include <fmt/format.h>

#include "platform/android.h"
#include "platform/char_conv.h"
#include "platform/log.h"
#include "platform/number_format.h"

namespace orv {

namespace {

std::string_view trimmed(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    std::size_t first = s.find_first_not_of(space);
    // Blank text has no first character to keep, and substr would throw if given npos.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A whole number with an optional sign and surrounding white space, within 32 bits.
bool parseInt32(std::string_view text, int& out) {
    std::string_view s = trimmed(text);
    // from_chars accepts a leading minus but no plus, so one plus is dropped by hand: "+12" gives
    // 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12.5" stops at the point and fails, and "3000000000" fails
    // as out of range.
    return ec == std::errc() && end == s.data() + s.size();
}

// A decimal number, as a float: sign, digits with "," group separators, a point, an exponent.
bool parseFloat(std::string_view text, float& out) {
    std::string s(trimmed(text));
    // from_chars would stop at a separator, so "1,234.5" is reduced to "1234.5" in a copy first.
    std::erase(s, ',');
    std::string_view v(s);
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // Requiring a digit or point here turns away "inf" and "nan", which from_chars would read as
    // numbers.
    if (v.empty() || !(std::isdigit(static_cast<unsigned char>(v.front())) || v.front() == '.')) return false;
    auto [end, ec] = fromChars(v.data(), v.data() + v.size(), out, std::chars_format::general);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if (negative) out = -out;
    return true;
}

}  // namespace

std::string encodeQueryValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // A plain char may be negative, which isalnum must not be given. Bytes from 0x80 up are
        // escaped whatever the locale says, so a UTF-8 "é" becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        if ((std::isalnum(byte) && byte < 0x80) || c == '-' || c == '.' || c == '_' || c == '~') out += c;
        else out += fmt::format("%{:02X}", byte);
    }
    return out;
}

std::string withdrawLink(std::string_view amount, std::string_view symbol, std::string_view clientId) {
    return std::string(kWalletLinkPrefix) + encodeQueryValue(amount) + "&symbol=" + encodeQueryValue(symbol) +
           "&clientId=" + encodeQueryValue(clientId);
}

void logAmountDiagnostic(std::string_view symbol, std::string_view amount) {
    if (symbol != "SATS" || amount.empty()) return;
    int whole = 0;
    float decimal = 0;
    // The whole number is tried first because parseFloat would accept "12" too. "1,000" is logged
    // as a decimal, since only parseFloat drops the comma.
    if (parseInt32(amount, whole)) Log::infof("Input is an integer: {}", whole);
    else if (parseFloat(amount, decimal)) Log::errorf("Input is a decimal: {}", formatGeneral(decimal));
    else Log::error("Invalid input");
}

// ---- the panel ----

thread_local WithdrawPanelUI* WithdrawPanelUI::instance = nullptr;

WithdrawPanelUI::WithdrawPanelUI() { instance = this; }

WithdrawPanelUI::~WithdrawPanelUI() {
    // A newer panel may have registered itself before this one is destroyed; its registration must
    // survive.
    if (instance == this) instance = nullptr;
}

void WithdrawPanelUI::start() {
    if (UIDropdown* d = dropdown.get()) {
        // The callback holds a handle and tests it on each call, instead of keeping the raw
        // pointer.
        Handle<UIDropdown> self = d;
        d->onValueChanged.push_back([self](int) {
            if (self) Log::infof("Selected: {}", self->selectedText());
        });
    }
}

// ---- the hand-off ----

void Withdraw::WithdrawBTN() {
    WithdrawPanelUI* panel = WithdrawPanelUI::instance;
    // A missing panel or control gives an empty text, and the hand-off still goes on with it.
    const std::string symbol = panel && panel->dropdown ? panel->dropdown->selectedText() : std::string();
    const std::string amount = panel && panel->inputField ? panel->inputField->text() : std::string();
    logAmountDiagnostic(symbol, amount);
    const bool firstAnswer = IsAppInstalledAndroid(kWalletPackage);
    Log::infof("Package response: {}", firstAnswer ? "True" : "False");
    Log::infof("Symbol: {}, amount: {}", symbol, amount);
    // The second answer decides: the app may have come or gone since the first.
    if (IsAppInstalledAndroid(kWalletPackage)) {
        OpenURL(kWalletWithdrawAction, withdrawLink(amount, symbol, clientId));
        return;
    }
    if (GameObject* install = InstallPanel.get()) install->setActive(true);
    if (GameObject* withdraw = WithdrawPanel.get()) withdraw->setActive(false);
}

void Withdraw::OpenURL(const std::string& action, const std::string& uri) {
    AndroidBridge* android = AndroidBridge::instance();
    if (!android) {
        Log::errorf("cannot start {}: this device has no activities", action);
        return;
    }
    android->startActivity(action, uri);
}

bool Withdraw::IsAppInstalledAndroid(const std::string& packageName) {
    AndroidBridge* android = AndroidBridge::instance();
    if (!android) {
        Log::errorf("{} is not installed: this device has no package manager", packageName);
        return false;
    }
    // A missing package arrives as an exception, which is the false answer here; other exception
    // types pass through to the caller.
    try {
        Log::info(android->getPackageInfo(packageName));
        return true;
    } catch (const PackageNotFound& e) {
        Log::errorf("package not found: {}", e.what());
        return false;
    }
}

}  // namespace orv
