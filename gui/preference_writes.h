// Small helpers for the menus' writes to the preference store: a save that logs instead of
// throwing (the game carries on when the store cannot be written), additions that stop at the
// ends of the 32-bit range instead of wrapping, and the record of the last transaction.
#pragma once

#include <string>

#include "platform/math.h"  // saturatingAdd

namespace orv {

// Saves the store; a failure is logged and the writes stay held for the next save.
void savePreferences();

// The record of the last spend or gain: "server" := 0 then `amount`; "type" := "" then `kind`.
// Nothing in the game reads it back; the store's next save commits it.
void recordTransaction(int amount, const std::string& kind);

}  // namespace orv
