/*
 * Obtains a date each time the component is enabled and counts real seconds on from it. onEnable
 * asks the service, or calls receive with an empty answer when there is none; receive settles on a
 * date, notes when it came and starts announce, which tells the listeners. The text functions
 * convert between seconds and the fixed 19-character form that the service's answer and TestDate
 * share.
 */
#include "gui/server_time.h"

#include <fmt/format.h>
#include <chrono>
#include <cstdio>

#include "platform/handle.h"
#include "platform/log.h"
#include "platform/web.h"
#include "platform/world.h"

namespace orv {

thread_local ServerTime* ServerTime::THIS = nullptr;

namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

}  // namespace

std::string dateTimeText(DateTime date) {
    const sys_seconds at{seconds{date}};
    // floor rounds towards the past, which dates before 1970 need: second -1 becomes 1969-12-31
    // 23:59:59, where truncation would give 1970-01-01 and a negative time of day.
    const sys_days day = std::chrono::floor<days>(at);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss time{at - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // Exactly "YYYY-MM-DD HH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // Accepts digits alone, so a sign or a space inside a field fails. "05" runs through 0 and
    // then 5; with at most four digits the int cannot overflow.
    auto number = [&](std::size_t at, std::size_t len, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
        !number(17, 2, s))
        return std::nullopt;
    // A day the month does not have (2024-02-31, 2023-02-29) is no date, not a day of the next month.
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    // Year 0 is refused, which makes the zero date the earliest one that parses. A leap second
    // written as 60 is refused too.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const sys_seconds at = sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} + seconds{s};
    return at.time_since_epoch().count();
}

const std::string& zeroDateTimeText() {
    static const std::string text = "0001-01-01 00:00:00";
    return text;
}

DateTime zeroDateTime() {
    using namespace std::chrono;
    return sys_seconds{sys_days{year{1} / January / 1}}.time_since_epoch().count();
}

DateTime deviceClockNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WebTimeService::requestDate(std::function<void(std::string)> answer) {
    WebRequests* web = WebRequests::instance();
    // In this case the callback runs before requestDate returns, so callers must be ready for an
    // answer inside the call.
    if (url.empty() || !web) {
        answer({});
        return;
    }
    // Captures the callback and a copy of the address but not `this`, so a late response needs
    // nothing from this component.
    web->get(url, timeoutSeconds, maxAnswerBytes, [answer = std::move(answer), where = url](const WebResponse& r) {
        if (!r.ok) Log::errorf("the time service {} did not answer: {}", where, r.error);
        // Line ends and spaces at the end are cut because parseDateTime wants exactly 19
        // characters: a date followed by a newline has 20.
        std::string text = r.ok ? r.body : std::string();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        answer(text);
    });
}

// ---- the component ----

ServerTime::ServerTime() { THIS = this; }

ServerTime::~ServerTime() {
    if (THIS == this) THIS = nullptr;
}

DateTime ServerTime::now() const {
    if (!answered_) return serverTime;
    double since = World::current().time().unscaledTime - receivedAt_;
    // The cast drops the fraction: 2.9 seconds after the answer the date has moved on by 2.
    return serverTime + static_cast<DateTime>(since);
}

void ServerTime::onEnable() {
    if (!service) {
        receive({});
        return;
    }
    // The answer may arrive after this component is destroyed; the handle then tests false and the
    // answer is dropped.
    Handle<ServerTime> self(this);
    service->requestDate([self](const std::string& answer) {
        if (self) self->receive(answer);
    });
}

void ServerTime::receive(const std::string& answer) {
    // Later sources win: the device clock is the fallback, a readable answer replaces it, and a
    // readable TestDate replaces both.
    DateTime date = deviceClockNow();
    if (!answer.empty()) {
        if (auto parsed = parseDateTime(answer)) date = *parsed;
        else Log::errorf("time service answered \"{}\", which is not a date; using the device clock", logQuote(answer));
    }
    if (!TestDate.empty())
        if (auto test = parseDateTime(TestDate)) date = *test;
    serverTime = date;
    receivedAt_ = World::current().time().unscaledTime;
    answered_ = true;
    // If the component was disabled while waiting, the date is kept and now() works, but no event
    // follows; the next enabling asks again.
    if (isActiveAndEnabled()) startRoutine(announce());
}

Routine ServerTime::announce() {
    co_await nextFrame();
    // Set before the event is raised, so a listener that checks the flag finds it true.
    dateReceived = true;
    OnDateReceived.raise();
}

}  // namespace orv
