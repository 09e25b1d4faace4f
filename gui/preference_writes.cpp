/*
 * Overwrites the previous transaction's amount and kind, resetting each key just before its new
 * value goes in.
 */
#include "gui/preference_writes.h"

#include "platform/prefs.h"
#include "play/preference_keys.h"

namespace orv {

void recordTransaction(int amount, const std::string& kind) {
    pref::TransactionAmount.set(0);
    pref::TransactionAmount.set(amount);
    pref::TransactionKind.set("");
    pref::TransactionKind.set(kind);
}

}  // namespace orv
