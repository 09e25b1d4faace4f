// Web GETs on libcurl against a server the test starts: the answer comes back on the main thread
// during a frame, HTTP error statuses and silent servers are failures, and the time limit holds.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "platform/web.h"
#include "support/local_http_server.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::LocalHttpServer;
using testing::Route;

// One route on the local server and the outcome expected for it. A status of 0 means no HTTP
// answer arrived, which is how the silent server differs from a 404 or 503.
struct WebCase {
    const char* name;
    Route route;
    bool ok;
    long status;
};

// The callback records the thread and the frame it runs in. Comparing them with the test's own
// thread and a frame count above 0 shows that the answer is handed over during a frame, whatever
// thread did the transfer.
TEST(WebRequests, AnswersComeOnTheMainThreadWithTheirOutcome) {
    const WebCase cases[] = {
        {"ok", {.status = 200, .body = "hello", .delaySeconds = 0, .silent = false}, true, 200},
        {"not found", {.status = 404, .body = "", .delaySeconds = 0, .silent = false}, false, 404},
        {"server error", {.status = 503, .body = "", .delaySeconds = 0, .silent = false}, false, 503},
        {"silent", {.status = 200, .body = "", .delaySeconds = 0, .silent = true}, false, 0},
    };
    for (const WebCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server({{"/probe", c.route}});
        testing::TestWorld tw;
        // Constructing the service makes it the one that WebRequests::instance() returns. It is
        // declared after the world, so it is destroyed before it.
        CurlWebRequests web;
        ASSERT_EQ(WebRequests::instance(), &web);
        std::optional<WebResponse> got;
        std::thread::id answeredOn;
        long answeredInFrame = -1;
        const auto started = std::chrono::steady_clock::now();
        // The limit of 0.4 s matters for the silent route, where nothing else would end the
        // request. The other routes answer without delay.
        web.get(server.url("/probe"), 0.4, [&](const WebResponse& r) {
            got = r;
            answeredOn = std::this_thread::get_id();
            answeredInFrame = tw.world.time().frameCount;
        });
        EXPECT_FALSE(got) << "never inside the call";
        // Frames have to keep running while the transfer goes on in real time, because the
        // callback only comes from a frame. The wait gives up after 5 s.
        ASSERT_TRUE(testing::stepUntilReal([&] { tw.frame(); }, [&] { return got.has_value(); }, 5));
        EXPECT_EQ(got->ok, c.ok);
        EXPECT_EQ(got->status, c.status);
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
        EXPECT_GT(answeredInFrame, 0);
        if (c.ok) EXPECT_EQ(got->body, "hello");
        if (!c.ok) EXPECT_FALSE(got->error.empty());
        if (c.route.silent)
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "the time limit holds";
    }
}

// A file address must fail through the usual callback and bring no content, so a local file can't
// be read by way of a web request.
TEST(WebRequests, OnlyWebAddressesAreFetched) {
    testing::TestWorld tw;
    CurlWebRequests web;
    std::optional<WebResponse> got;
    web.get("file:///etc/passwd", 1, [&](const WebResponse& r) { got = r; });
    ASSERT_TRUE(testing::stepUntilReal([&] { tw.frame(); }, [&] { return got.has_value(); }, 5));
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->body.empty());
}

// The request may run for 30 s, yet the whole block must end within 5 s, so destroying the service
// has to abort the transfer and not wait for it.
TEST(WebRequests, ARequestStillRunningWhenTheServiceGoesIsAbortedAndNeverAnswers) {
    LocalHttpServer server({{"/silent", {.status = 200, .body = "", .delaySeconds = 0, .silent = true}}});
    testing::TestWorld tw;
    // Declared outside the block so that the callback's reference would still be valid if an
    // answer did come in the frames after the service is gone.
    bool answered = false;
    const auto started = std::chrono::steady_clock::now();
    {
        CurlWebRequests web;
        web.get(server.url("/silent"), 30, [&](const WebResponse&) { answered = true; });
        // Gives the request time to get under way, so that the destructor meets a running transfer
        // and not one that is still waiting to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    tw.runFrames(3);
    EXPECT_FALSE(answered);
}

// The limit is inclusive: 1000 bytes pass and 1001 fail. The cases cover a body whose length is
// known up front and bodies that never end, with a good status and with an error status.
TEST(WebRequests, AnAnswerLongerThanItsLimitIsStoppedThereAndFails) {
    struct Case {
        const char* name;
        Route route;
        std::size_t limit;
        bool ok;
    };
    const std::string kilobyte(1000, 'k');
    const Case cases[] = {
        {"at the limit", {.status = 200, .body = kilobyte, .delaySeconds = 0, .silent = false}, 1000, true},
        {"a byte over, announced",
         {.status = 200, .body = kilobyte + "!", .delaySeconds = 0, .silent = false},
         1000,
         false},
        {"endless, never announced",
         {.status = 200, .body = "spam", .delaySeconds = 0, .silent = false, .endless = true},
         1000,
         false},
        {"an endless error page",
         {.status = 500, .body = "oops", .delaySeconds = 0, .silent = false, .endless = true},
         1000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server({{"/big", c.route}});
        testing::TestWorld tw;
        CurlWebRequests web;
        std::optional<WebResponse> got;
        // The time limit of 20 s is longer than the 10 s wait below, so an endless answer can only
        // finish in time if the size limit stops it.
        web.get(server.url("/big"), 20, c.limit, [&](const WebResponse& r) { got = r; });
        ASSERT_TRUE(testing::stepUntilReal([&] { tw.frame(); }, [&] { return got.has_value(); }, 10))
            << "an endless answer ends at its limit, not at the time limit";
        EXPECT_EQ(got->ok, c.ok);
        // Holds for the failures as well: what is kept of a cut-off body never exceeds the limit.
        EXPECT_LE(got->body.size(), c.limit);
        if (c.ok) EXPECT_EQ(got->body, kilobyte);
        if (!c.ok) EXPECT_NE(got->error.find("longer than 1000 bytes"), std::string::npos) << got->error;
        // The bound is far above 1000 bytes because the server can have sent data that the client
        // never took in; it only has to show that sending came to an end.
        if (c.route.endless) EXPECT_LT(server.endlessBytesSent(), 64LL * 1024 * 1024) << "the transfer was stopped";
    }
}

// Seconds become whole milliseconds held between 1 and one day, 86,400,000. Zero, negative and
// tiny values must not end up as 0, since libcurl takes a timeout of 0 as no limit at all. Huge
// values, infinity and NaN get the day, which avoids an overflowing conversion.
TEST(WebRequests, TimeLimitsOfAnySizeBecomeALimitCurlCanKeep) {
    const long day = 24L * 3600 * 1000;
    const std::pair<double, long> cases[] = {
        {0.4, 400}, {10, 10000}, {0, 1}, {-5, 1}, {1e-9, 1}, {1e30, day}, {INFINITY, day}, {-INFINITY, 1}, {NAN, day},
    };
    for (auto [seconds, ms] : cases) EXPECT_EQ(webTimeLimitMs(seconds), ms) << seconds << " s";
}

// The first address has its own entry in the table and fails; the second falls back to the default
// answer and succeeds. The empty address fails, and the fourth gets 26 characters against a limit
// of 25. Every address is still recorded in the order asked, the empty one included.
TEST(WebRequests, TheLocalStandInAnswersFromItsTableOnTheNextFrame) {
    testing::TestWorld tw;
    LocalWebRequests web;
    web.answers["https://down.example/"] = {.ok = false, .status = 0, .body = {}, .error = "offline"};
    std::vector<bool> outcomes;
    web.get("https://down.example/", 1, [&](const WebResponse& r) { outcomes.push_back(r.ok); });
    web.get("https://other.example/", 1, [&](const WebResponse& r) { outcomes.push_back(r.ok); });
    web.get("", 1, [&](const WebResponse& r) { outcomes.push_back(r.ok); });  // no address: never fetched
    web.fallback.body = "an answer of 26 characters";
    web.get("https://long.example/", 1, 25, [&](const WebResponse& r) { outcomes.push_back(r.ok); });
    EXPECT_TRUE(outcomes.empty());
    tw.frame();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true, false, false})) << "the fourth answer is over its limit";
    EXPECT_EQ(web.requested, (std::vector<std::string>{"https://down.example/", "https://other.example/", "",
                                                       "https://long.example/"}));
}

}  // namespace
}  // namespace orv
