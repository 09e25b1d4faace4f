#include "gui/preference_writes.h"

#include <cstdint>
#include <limits>

#include "platform/log.h"
#include "platform/prefs.h"

namespace orv {

void savePreferences() {
    try {
        Prefs::save();
    } catch (const std::exception& e) {
        Log::errorf("preferences not saved: {}", e.what());
    }
}

int saturatingAdd(int a, int b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void recordTransaction(int amount, const std::string& kind) {
    Prefs::setInt("server", 0);
    Prefs::setInt("server", amount);
    Prefs::setString("type", "");
    Prefs::setString("type", kind);
}

}  // namespace orv
