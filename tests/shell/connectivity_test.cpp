// The connectivity check against a server the test starts: what the screen shows after a check that
// succeeds, one that meets an HTTP error status, one the server never answers (the time limit), and
// two retries whose checks end in the other order.
#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/web.h"
#include "shell/check_internet_connection.h"
#include "support/local_http_server.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::LocalHttpServer;
using testing::Route;

// Builds the connection screen by hand, lets its check run against a local server and compares
// which panels are on. The constructor wires the panels, the probe address and the time limit
// while the root is inactive, and activating the root lets the check begin. After that settle()
// steps frames in real time until a condition holds, and shown() turns the panels' states into one
// string. Further checks are started by changing ProbeUrl and calling TryAgain. The last test does
// without Screen, because it must have no web service.
struct Screen {
    testing::TestWorld tw;
    CurlWebRequests web;
    GameObject* root;
    GameObject* error;
    GameObject* retry;
    GameObject* loading;
    CheckInternetConnection* check;

    // The scene shows the loading panel and hides the rest, as the first screen does.
    explicit Screen(const std::string& probe, double timeout = 0.5) {
        root = &GameObject::create("InternetCheck");
        // The root stays inactive until its component is wired; otherwise the check could start
        // with empty handles and without the probe address.
        root->setActive(false);
        error = &GameObject::create("ConnectionErrorText", root);
        retry = &GameObject::create("InternetCheckButton", root);
        loading = &GameObject::create("LoadingPanel", root);
        error->setActive(false);
        retry->setActive(false);
        check = &root->addComponent<CheckInternetConnection>();
        check->ConnectionErrorText = error;
        check->InternetCheckButton = retry;
        check->LoadingPanel = loading;
        check->ProbeUrl = probe;
        check->RequestTimeout = timeout;
        root->setActive(true);
    }
    bool settle(const std::function<bool()>& done) {
        return testing::stepUntilReal([&] { tw.frame(); }, done, 5);
    }
    [[nodiscard]] std::string shown() const {
        std::string s;
        // activeSelf reads a panel's own flag, whatever its parent's state. The first two words
        // carry a trailing space, so a lone loading panel reads "loading " and the failure screen
        // "error retry".
        if (loading->activeSelf()) s += "loading ";
        if (error->activeSelf()) s += "error ";
        if (retry->activeSelf()) s += "retry";
        return s;
    }
};

TEST(Connectivity, AFirstCheckEndsShowingNothingOrTheErrorAndRetry) {
    struct Case {
        const char* name;
        Route route;
        const char* shown;
    };
    const Case cases[] = {
        {"answered", {.status = 200, .body = "ok", .delaySeconds = 0, .silent = false}, ""},
        {"HTTP error", {.status = 500, .body = "", .delaySeconds = 0, .silent = false}, "error retry"},
        {"never answers", {.status = 200, .body = "", .delaySeconds = 0, .silent = true}, "error retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server({{"/probe", c.route}});
        Screen s(server.url("/probe"));
        // No frame has run since the root was activated, so the screen must still look as the
        // scene set it up.
        EXPECT_EQ(s.shown(), "loading ");
        // The loading panel goes off on success and on failure alike, which makes it the sign that
        // a check has ended.
        ASSERT_TRUE(s.settle([&] { return !s.loading->activeSelf(); })) << "the loading panel never stays up";
        EXPECT_EQ(s.shown(), c.shown);
    }
}

TEST(Connectivity, RetryCoversTheScreenUntilItsCheckEnds) {
    // The first check fails at once and brings up the retry button; the second succeeds after 0.3
    // s, inside the screen's default limit of 0.5 s, which leaves time to look at the screen in
    // between.
    LocalHttpServer server({{"/down", {.status = 503, .body = "", .delaySeconds = 0, .silent = false}},
                            {"/slow", {.status = 200, .body = "", .delaySeconds = 0.3, .silent = false}}});
    Screen s(server.url("/down"));
    ASSERT_TRUE(s.settle([&] { return !s.loading->activeSelf(); }));
    ASSERT_EQ(s.shown(), "error retry");

    s.check->ProbeUrl = server.url("/slow");
    s.check->TryAgain();
    EXPECT_EQ(s.shown(), "loading retry") << "the error goes, the retry button stays until the check ends";
    // Two frames take far less real time than the 0.3 s the server waits, so the check is still
    // open here.
    s.tw.runFrames(2);
    EXPECT_EQ(s.shown(), "loading retry");
    ASSERT_TRUE(s.settle([&] { return !s.loading->activeSelf(); }));
    EXPECT_EQ(s.shown(), "");
}

TEST(Connectivity, OfTwoRetriesTheCheckThatEndsLastDecides) {
    LocalHttpServer server({{"/down", {.status = 503, .body = "", .delaySeconds = 0, .silent = false}},
                            {"/slow", {.status = 200, .body = "", .delaySeconds = 0.4, .silent = false}}});
    Screen s(server.url("/down"));
    ASSERT_TRUE(s.settle([&] { return !s.loading->activeSelf(); }));

    // A check uses the address that is set when TryAgain is called. Both calls come without a
    // frame between them, so the first keeps /slow although ProbeUrl changes right after it.
    s.check->ProbeUrl = server.url("/slow");  // ends second, with success
    s.check->TryAgain();
    s.check->ProbeUrl = server.url("/down");  // ends first, with the error
    s.check->TryAgain();
    // /down answers first and shows the error. /slow follows after 0.4 s, just inside the 0.5 s
    // limit, and its success must take the error away again.
    ASSERT_TRUE(s.settle([&] { return s.error->activeSelf(); }));
    EXPECT_EQ(s.shown(), "error retry");
    // Three requests are the first check plus the two retries; the count makes sure that none of
    // them was dropped or merged with another.
    ASSERT_TRUE(s.settle([&] { return server.requests() == 3 && !s.error->activeSelf(); }));
    EXPECT_EQ(s.shown(), "");
}

TEST(Connectivity, WithoutAWebServiceTheCheckFails) {
    testing::TestWorld tw;
    GameObject& root = GameObject::create("InternetCheck");
    GameObject& error = GameObject::create("ConnectionErrorText", &root);
    error.setActive(false);
    auto& check = root.addComponent<CheckInternetConnection>();
    // Only the error text is wired. The retry and loading handles stay empty, and the failing
    // check has to get by without them.
    check.ConnectionErrorText = error;
    tw.runFrames(2);
    // The text was switched off above, so the check itself must have turned it on.
    EXPECT_TRUE(error.activeSelf());
    EXPECT_EQ(CheckInternetConnection::instance(), &check);
}

}  // namespace
}  // namespace orv
