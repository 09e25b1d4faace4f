// The app shell's settings record "Scriptable/ShellSettings": the connectivity probe and its time
// limit, the remote time service, the store link that sharing sends, the wallet client identifier
// and the splash's wait before the app-open ad. Absent fields keep the defaults below.
#pragma once

#include <string>

namespace orv {

struct ShellSettings {
    std::string ProbeUrl = "https://www.google.com/";
    double RequestTimeout = 10;  // seconds, for every web request of the shell; at most kMaxRequestTimeout
    // The most bytes each request's answer may carry: the probe fetches a whole page, the time
    // service answers one date.
    int ProbeMaxBytes = 1024 * 1024;
    int TimeServiceMaxBytes = 1024;
    std::string TimeServiceUrl;  // empty: the device clock
    std::string StoreUrl = "https://play.google.com/store/apps/details?id=com.plomix.orvanta";
    std::string WalletClientId;
    int LoadDelay = 0;  // seconds, 0 to kMaxLoadDelay

    static constexpr double kMaxRequestTimeout = 3600;
    static constexpr int kMaxLoadDelay = 60;  // the splash's wait, in seconds

    // The record of the current world's content; a malformed one is logged and the defaults kept.
    [[nodiscard]] static ShellSettings load();
};

}  // namespace orv
