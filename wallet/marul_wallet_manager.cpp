/*
 * Finds the wallet theme by walking up the object tree and copies four of its colours into the
 * install panel's images. The image handles and the theme are looked up anew each frame, and a
 * missing object, image or theme is skipped without an error.
 */
#include "wallet/marul_wallet_manager.h"

namespace orv {

MarulWalletManager* walletThemeAbove(const GameObject& obj) {
    // The search starts at the object itself, so a holder on the panel wins over one further up.
    for (const GameObject* at = &obj; at; at = at->parent())
        if (auto* theme = at->getComponent<MarulWalletManager>()) return theme;
    return nullptr;
}

namespace {
UIImage* imageOf(const Handle<GameObject>& obj) { return obj ? obj->getComponent<UIImage>() : nullptr; }
void paint(const Handle<UIImage>& image, Color colour) {
    if (UIImage* i = image.get()) i->color = colour;
}
}  // namespace

void InstallPanelProperties::awake() { walletManager = walletThemeAbove(gameObject()); }

void InstallPanelProperties::update() {
    BG = imageOf(BGInstallPanel);
    One = imageOf(OneInstallPanel);
    OuterBtn = imageOf(BtnInstallOuterColor);
    CenterBtn = imageOf(BtnInstallCenterColor);
    // Looked up again each frame: the panel may have moved under another holder.
    MarulWalletManager* theme = walletThemeAbove(gameObject());
    walletManager = theme;
    // Without a holder the images keep the colours they last had.
    if (!theme) return;
    paint(BG, theme->BGColor);
    paint(One, theme->OneColor);
    paint(OuterBtn, theme->BtnOuterColor);
    paint(CenterBtn, theme->BtnCenterColor);
}

thread_local WithdrawPanelProperties* WithdrawPanelProperties::instance = nullptr;

WithdrawPanelProperties::WithdrawPanelProperties() { instance = this; }

WithdrawPanelProperties::~WithdrawPanelProperties() {
    // A newer panel may have taken the slot already, and destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

}  // namespace orv
