/*
 * Starts from a record of defaults and lays the fields of the content's JSON over it, each read
 * falling back to the value already there. Waits beyond their limits are held there and logged,
 * while a content error throws away everything read so far.
 */
#include "shell/shell_settings.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/resources.h"

namespace orv {

ShellSettings ShellSettings::load() {
    ShellSettings s;
    const std::string path = "Scriptable/ShellSettings";
    Resources& resources = Resources::current();
    if (!resources.exists(path)) return s;
    try {
        ContentReader r(resources.loadJson(path), path + ".json");
        s.ProbeUrl = r.getString("ProbeUrl", s.ProbeUrl);
        s.RequestTimeout = r.getFloat("RequestTimeout", static_cast<float>(s.RequestTimeout));
        // Zero or less rejects the whole record, whereas a wait that is too long is only cut to
        // the limit: 7200 becomes 3600.
        if (s.RequestTimeout <= 0) r.fail("RequestTimeout", "expected a positive number of seconds");
        if (s.RequestTimeout > kMaxRequestTimeout) {
            Log::errorf("{}.json: RequestTimeout: {:g} s is longer than a request may wait; {:g} s is used", path,
                        s.RequestTimeout, kMaxRequestTimeout);
            s.RequestTimeout = kMaxRequestTimeout;
        }
        s.ProbeMaxBytes = r.getInt("ProbeMaxBytes", s.ProbeMaxBytes, {1, 64 * 1024 * 1024});
        s.TimeServiceMaxBytes = r.getInt("TimeServiceMaxBytes", s.TimeServiceMaxBytes, {19, 64 * 1024 * 1024});
        s.TimeServiceUrl = r.getString("TimeServiceUrl", s.TimeServiceUrl);
        s.StoreUrl = r.getString("StoreUrl", s.StoreUrl);
        s.WalletClientId = r.getString("WalletClientId", s.WalletClientId);
        s.LoadDelay = r.getInt("LoadDelay", s.LoadDelay);
        if (s.LoadDelay < 0 || s.LoadDelay > kMaxLoadDelay) {
            // Kept apart from the field so that the log can name both the value read and the one
            // used, such as 90 and 60.
            const int held = std::clamp(s.LoadDelay, 0, kMaxLoadDelay);
            Log::errorf("{}.json: LoadDelay: {} s is outside 0 to {} s; {} s is used", path, s.LoadDelay, kMaxLoadDelay,
                        held);
            s.LoadDelay = held;
        }
    } catch (const ContentError& e) {
        Log::error(e.what());
        // Fields read before the error go too: a malformed LoadDelay also undoes a good ProbeUrl.
        s = ShellSettings{};
    }
    return s;
}

}  // namespace orv
