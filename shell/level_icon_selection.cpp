/*
 * Keeps the stored choice and the image on show in step: a pick stores the number and its symbol
 * and shows that image, and start() shows it again from the store.
 */
#include "shell/level_icon_selection.h"
#include "play/preference_keys.h"

#include "platform/prefs.h"

namespace orv {

namespace {
// In the order of the images: icon 3 is level4IconImage and "SHIB".
constexpr std::array<const char*, 5> kSymbols{"BTC", "BNB", "ETH", "SHIB", "SOL"};
}

void LevelIconSelectionScript::start() {
    // With nothing stored this reads 0, so the first image is shown.
    const int icon = pref::Icon.get();
    if (icon >= 0 && icon < 5) showOnly(icon);
}

void LevelIconSelectionScript::showOnly(int icon) {
    const std::array<GameObject*, 5> images{level1IconImage.get(), level2IconImage.get(), level3IconImage.get(),
                                            level4IconImage.get(), level5IconImage.get()};
    for (int i = 0; i < 5; ++i)
        if (images[static_cast<std::size_t>(i)]) images[static_cast<std::size_t>(i)]->setActive(i == icon);
}

// `icon` indexes the symbols unchecked and must be 0 to 4, as the five callers pass it.
void LevelIconSelectionScript::select(int icon) {
    pref::Icon.set(icon);
    showOnly(icon);
    pref::Symbol.set("");
    pref::Symbol.set(kSymbols[static_cast<std::size_t>(icon)]);
}

}  // namespace orv
