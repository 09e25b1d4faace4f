// Sharing on the desktop: the subject and the store link go to the clipboard at the end of the
// frame, a toast says so, and every press shares once.
#include <gtest/gtest.h>

#include "platform/android.h"
#include "platform/render.h"
#include "shell/share_button.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Keeps a copy of each share request so a test can count them and read their fields. Both other
// calls answer as on a device that has nothing to offer: every package lookup throws and every
// activity start is refused.
class RecordingAndroid : public AndroidBridge {
public:
    std::vector<ShareRequest> shared;
    std::string getPackageInfo(const std::string& name) override { throw PackageNotFound(name); }
    bool startActivity(const std::string&, const std::string&) override { return false; }
    void share(const ShareRequest& r) override { shared.push_back(r); }
};

TEST(ShareButton, SharesTheSubjectAndTheStoreLinkAsPlainText) {
    testing::TestWorld tw;
    RecordingAndroid android;
    auto& share = GameObject::create("Share").addComponent<ShareButton>();
    share.body = "https://store.example/store/apps/details?id=com.plomix.orvanta";
    share.OnAndroidTextSharingClick();
    share.OnAndroidTextSharingClick();
    // This check has to come before the frame is run. A press only queues the share, and a version
    // that called the bridge at once would pass the count of two below just the same.
    EXPECT_TRUE(android.shared.empty()) << "the sheet opens at the end of the frame";
    tw.frame();
    ASSERT_EQ(android.shared.size(), 2u) << "two presses in one frame open it twice";
    EXPECT_EQ(android.shared[0].chooserTitle, "Share Via");
    EXPECT_EQ(android.shared[0].type, "text/plain");
    EXPECT_EQ(android.shared[0].subject, "Orvanta: Earn Real Bitcoin");
    EXPECT_EQ(android.shared[0].text, share.body);
    // The frame after this press gives a queued share time to arrive, so the unchanged count of 2
    // shows that the iOS handler never reaches the Android bridge.
    share.OniOSTextSharingClick();
    tw.frame();
    EXPECT_EQ(android.shared.size(), 2u);
}

TEST(ShareButton, TheDesktopCopiesTheMessageAndShowsAShortToast) {
    testing::TestWorld tw;
    RecordingClipboard clipboard;
    DesktopAndroid android;
    auto& share = GameObject::create("Share").addComponent<ShareButton>();
    share.body = "https://store.example/app";
    share.OnAndroidTextSharingClick();
    tw.frame();
    // Comparing the whole list checks the text, with one newline between subject and link, and
    // also that a single press copies exactly once.
    EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"Orvanta: Earn Real Bitcoin\nhttps://store.example/app"}));
    GameObject* toast = tw.world.findActive("Toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->find("Text")->getComponent<UIText>()->text.find("clipboard"), std::string::npos);
    // The toast has to be gone after 2.1 seconds on the virtual clock.
    tw.runFor(2.1);
    EXPECT_EQ(tw.world.findActive("Toast"), nullptr);
}

TEST(ShareButton, ExitQuitsTheApplication) {
    testing::TestWorld tw;
    auto& share = GameObject::create("Share").addComponent<ShareButton>();
    share.exitGame();
    EXPECT_TRUE(tw.world.quitRequested());
    EXPECT_EQ(tw.world.exitStatus(), 0);
}

}  // namespace
}  // namespace orv
