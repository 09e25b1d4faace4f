#include "platform/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/prefs.h"

// The page sets Module.orvantaLockHeld when the browser grants its lock (web/pre.js).
EM_JS(int, orvanta_page_holds_lock, (), { return Module["orvantaLockHeld"] ? 1 : 0; });
EM_JS(int, orvanta_browser_online, (), { return navigator.onLine ? 1 : 0; });

// The page's copy of the data folder into the browser's database (web/pre.js).
EM_JS(void, orvanta_persist_store, (), { Module["orvantaPersist"](); });

namespace orv {

bool pageHoldsGameLock() { return orvanta_page_holds_lock() != 0; }
bool browserOnline() { return orvanta_browser_online() != 0; }

void persistBrowserStore() { orvanta_persist_store(); }

void keepInBrowser(const Preferences& store) {
    static long long copied = 0;
    if (store.commits() == copied) return;
    copied = store.commits();
    persistBrowserStore();
}

}  // namespace orv
#endif
