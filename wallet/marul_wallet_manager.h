// The wallet screens' theme. MarulWalletManager holds the colours (and fonts) of the withdraw and
// install panels as scene settings; the install panel paints four of its images with them every
// frame, so a colour changed on the holder shows at once.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

class MarulWalletManager : public Component {
public:
    Handle<GameObject> CryptoWalletPanel;
    std::string ClientId;  // kept for the scene; the hand-off uses its own setting
    Color BGColor = Color::white();
    Color OneColor = Color::white();
    Color BtnOuterColor = Color::white();
    Color BtnCenterColor = Color::white();
    std::string PanelFont;  // font names: not applied
    std::string ButtonFont;
    Color PanelTitleTextColor = Color::white();
    Color PanelBodyTextColor = Color::white();
    Color ButtonTextColor = Color::white();
};

// The nearest theme holder on `obj` or above it; nullptr when there is none.
[[nodiscard]] MarulWalletManager* walletThemeAbove(const GameObject& obj);

class InstallPanelProperties : public Component {
public:
    Handle<MarulWalletManager> walletManager;
    Handle<GameObject> BGInstallPanel, OneInstallPanel, BtnInstallOuterColor, BtnInstallCenterColor;
    Handle<UIImage> BG, One, OuterBtn, CenterBtn;

protected:
    void awake() override;
    void update() override;
};

class WithdrawPanelProperties : public Component {
public:
    WithdrawPanelProperties();
    ~WithdrawPanelProperties() override;
    static thread_local WithdrawPanelProperties* instance;

    Handle<MarulWalletManager> walletManager;
    Handle<GameObject> BGPanel, OnePanel, BtnOuterColor, BtnCenterColor;
    Handle<UIImage> BG, One, OuterBtn, CenterBtn;
    Handle<UIText> PanelTitle, BodyText, ButtonText;
    std::string clientId;
};

}  // namespace orv
