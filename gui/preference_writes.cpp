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

void recordTransaction(int amount, const std::string& kind) {
    Prefs::setInt("server", 0);
    Prefs::setInt("server", amount);
    Prefs::setString("type", "");
    Prefs::setString("type", kind);
}

}  // namespace orv
