// Small helpers for the menus' writes to the preference store: additions that stop at the ends of
// the 32-bit range instead of wrapping (saturatingAdd), and the record of the last transaction.
// Saves go through Prefs::save(), which logs a failure and keeps the writes for the next save.
#pragma once

#include <string>

#include "platform/math.h"  // saturatingAdd

namespace orv {

// The record of the last spend or gain: "server" := 0 then `amount`; "type" := "" then `kind`.
// Nothing in the game reads it back; the store's next save commits it.
void recordTransaction(int amount, const std::string& kind);

}  // namespace orv
