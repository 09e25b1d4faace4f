// The lives counter's date from the remote time service through the web: a date answered, and the
// device clock when the service fails or is not configured.
#include <gtest/gtest.h>

#include "gui/server_time.h"
#include "platform/log.h"
#include "platform/web.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Each case runs the whole path from ServerTime through WebTimeService to the web request.
// dateReceived must become true within a second whether or not the service gave a usable date, so
// the outcome shows only in the time that is stored.
TEST(WebTimeService, TheServersDateOrTheDeviceClock) {
    struct Case {
        const char* name;
        const char* url;
        WebResponse answer;
        bool serverDate;
    };
    // The failed answer carries a readable date, so a refusal can only come from its failure. The
    // February case succeeds and has the right form, but even in the leap year 2024 that month
    // ends on the 29th. The last case has a good answer ready that must not be fetched.
    const Case cases[] = {
        {"answered",
         "https://time.example/now",
         {.ok = true, .status = 200, .body = "2031-05-06 07:08:09\n", .error = {}},
         true},
        {"failed",
         "https://time.example/now",
         {.ok = false, .status = 503, .body = "2031-05-06 07:08:09", .error = "x"},
         false},
        {"a day February does not have",
         "https://time.example/now",
         {.ok = true, .status = 200, .body = "2024-02-31 07:08:09", .error = {}},
         false},
        {"not configured", "", {.ok = true, .status = 200, .body = "2031-05-06 07:08:09", .error = {}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld tw;
        LocalWebRequests web;
        web.fallback = c.answer;
        GameObject& obj = GameObject::create("InitScript");
        // Kept inactive until the url and the service are set, so that neither component starts
        // with them missing.
        obj.setActive(false);
        auto& service = obj.addComponent<WebTimeService>();
        service.url = c.url;
        auto& time = obj.addComponent<ServerTime>();
        time.service = &service;
        obj.setActive(true);
        ASSERT_TRUE(tw.runUntil([&] { return time.dateReceived; }, 1));
        // A server date must match exactly; the device clock is read again here, later than the
        // service read it, so five seconds of difference are allowed.
        if (c.serverDate) EXPECT_EQ(time.serverTime, *parseDateTime("2031-05-06 07:08:09"));
        else EXPECT_NEAR(static_cast<double>(time.serverTime), static_cast<double>(deviceClockNow()), 5);
        // An empty url starts with the terminating zero, so no request is expected; otherwise
        // there is exactly one, which also rules out a retry after a failure.
        EXPECT_EQ(web.requested.size(), *c.url ? 1u : 0u);
    }
}

TEST(WebTimeService, ALongAnswerIsRefusedAndTheLogQuotesLittleOfIt) {
    struct Case {
        const char* name;
        // The sizes lie on both sides of the 1024-byte limit: 1000 bytes are read and found not to
        // be a date, 50 MiB are refused for length.
        std::size_t bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"under the limit, not a date", 1000, "which is not a date"},
        {"over the limit", 50u * 1024 * 1024, "longer than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld tw;
        LogCapture log;
        LocalWebRequests web;
        web.fallback = {.ok = true, .status = 200, .body = std::string(c.bytes, 'x'), .error = {}};
        GameObject& obj = GameObject::create("InitScript");
        obj.setActive(false);
        auto& service = obj.addComponent<WebTimeService>();
        service.url = "https://time.example/now";
        auto& time = obj.addComponent<ServerTime>();
        time.service = &service;
        obj.setActive(true);
        ASSERT_TRUE(tw.runUntil([&] { return time.dateReceived; }, 1));
        EXPECT_NEAR(static_cast<double>(time.serverTime), static_cast<double>(deviceClockNow()), 5);
        EXPECT_TRUE(log.contains(c.logged));
        // The limit of 400 is below even the shorter body's 1000 bytes, so neither answer can be
        // logged whole; a failure prints just the first 100 characters.
        for (const LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 100);
    }
}

}  // namespace
}  // namespace orv
