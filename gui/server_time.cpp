#include "gui/server_time.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>

#include "platform/handle.h"
#include "platform/log.h"
#include "platform/web.h"
#include "platform/world.h"

namespace orv {

thread_local ServerTime* ServerTime::THIS = nullptr;

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string dateTimeText(DateTime date) {
    std::int64_t days = floorDiv(date, 86400);
    std::int64_t secs = date - days * 86400;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // Exactly "YYYY-MM-DD HH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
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
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s;
}

const std::string& zeroDateTimeText() {
    static const std::string text = "0001-01-01 00:00:00";
    return text;
}

DateTime zeroDateTime() { return daysFromCivil(1, 1, 1) * 86400; }

DateTime deviceClockNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WebTimeService::requestDate(std::function<void(std::string)> answer) {
    WebRequests* web = WebRequests::instance();
    if (url.empty() || !web) {
        answer({});
        return;
    }
    web->get(url, timeoutSeconds, maxAnswerBytes, [answer = std::move(answer), where = url](const WebResponse& r) {
        if (!r.ok) Log::errorf("the time service {} did not answer: {}", where, r.error);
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
    return serverTime + static_cast<DateTime>(since);
}

void ServerTime::onEnable() {
    if (!service) {
        receive({});
        return;
    }
    Handle<ServerTime> self(this);
    service->requestDate([self](std::string answer) {
        if (self) self->receive(answer);
    });
}

void ServerTime::receive(const std::string& answer) {
    DateTime date = deviceClockNow();
    if (!answer.empty()) {
        if (auto parsed = parseDateTime(answer))
            date = *parsed;
        else
            Log::errorf("time service answered \"{}\", which is not a date; using the device clock", logQuote(answer));
    }
    if (!TestDate.empty())
        if (auto test = parseDateTime(TestDate)) date = *test;
    serverTime = date;
    receivedAt_ = World::current().time().unscaledTime;
    answered_ = true;
    if (isActiveAndEnabled()) startRoutine(announce());
}

Routine ServerTime::announce() {
    co_await nextFrame();
    dateReceived = true;
    OnDateReceived.raise();
}

}  // namespace orv
