// What the page that runs the browser build tells the game: whether this tab holds the game's
// lock (a second tab is refused as a second game on the data folder is), and whether the browser
// says it is online. Only the browser build has these; natively the callers use the machine's own.
#pragma once

#ifdef __EMSCRIPTEN__
namespace orv {

class Preferences;

// Whether this tab was given the game's lock before the game started (the page asks the
// browser for it; a second tab is not given it while the first is open).
[[nodiscard]] bool pageHoldsGameLock();
// The browser's own view of the network (navigator.onLine).
[[nodiscard]] bool browserOnline();
// Copies the store into the browser's storage when it was saved since the last call (the copy is
// one transaction of the browser's database, done after this returns); call it once a frame.
void keepInBrowser(const Preferences& store);
// Copies the store's folder into the browser's storage now (for a run that ends).
void persistBrowserStore();

}  // namespace orv
#endif
