/*
 * Writes two preference keys twice each, a neutral value first, so the second write stands.
 */
#include "gui/preference_writes.h"

#include "platform/prefs.h"

namespace orv {

void recordTransaction(int amount, const std::string& kind) {
    Prefs::setInt("server", 0);
    Prefs::setInt("server", amount);
    Prefs::setString("type", "");
    Prefs::setString("type", kind);
}

}  // namespace orv
