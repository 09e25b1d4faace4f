// The install panel takes its colours from the wallet theme above it, every frame.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/test_world.h"
#include "wallet/marul_wallet_manager.h"

namespace orv {
namespace {

// Checks that the four images of an install panel take their colours from a theme holder higher up
// in the scene when a frame runs. Themed builds and wires the objects, and each test then runs a
// frame before reading colours. The images keep the order background, one, outer button, centre
// button, which the wiring and the checks both rely on.
struct Themed {
    testing::TestWorld tw;
    MarulWalletManager* theme;
    std::array<UIImage*, 4> images{};

    Themed() {
        GameObject& root = GameObject::create("CryptoWalletPanel");
        theme = &root.addComponent<MarulWalletManager>();
        // The object in between makes the panel a grandchild of the holder, so looking at the
        // direct parent alone would not find it.
        GameObject& install = GameObject::create("InstallPanel", &GameObject::create("Panels", &root));
        auto& look = install.addComponent<InstallPanelProperties>();
        const char* names[] = {"BG", "One", "OuterBtn", "CenterBtn"};
        for (std::size_t i = 0; i < 4; ++i) {
            GameObject& obj = GameObject::create(names[i], &install);
            images[i] = &obj.addComponent<UIImage>();
            // Not white, so the test of the defaults passes only if the colour was really written.
            images[i]->color = {0.1f, 0.2f, 0.3f, 1};
        }
        look.BGInstallPanel = images[0]->gameObject();
        look.OneInstallPanel = images[1]->gameObject();
        look.BtnInstallOuterColor = images[2]->gameObject();
        look.BtnInstallCenterColor = images[3]->gameObject();
    }
};

TEST(WalletTheme, InstallPanelImagesAreWhiteWithTheDefaults) {
    Themed t;
    t.tw.frame();
    for (UIImage* image : t.images) EXPECT_EQ(image->color, Color::white());
}

TEST(WalletTheme, AColourChangedOnTheHolderShowsTheNextFrame) {
    Themed t;
    t.tw.frame();
    // Four different colours reveal a mix-up between fields, and the half-transparent grey shows
    // that alpha is taken over too.
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 0.5f};
    t.theme->BGColor = red;
    t.theme->OneColor = green;
    t.theme->BtnOuterColor = blue;
    t.theme->BtnCenterColor = grey;
    t.tw.frame();
    EXPECT_EQ(t.images[0]->color, red);
    EXPECT_EQ(t.images[1]->color, green);
    EXPECT_EQ(t.images[2]->color, blue);
    EXPECT_EQ(t.images[3]->color, grey);
}

}  // namespace
}  // namespace orv
