// The date the lives counter measures regeneration against. ServerTime asks a remote time
// service for the current date when it is enabled; an empty answer means the device clock. One
// frame after the answer `dateReceived` is set and `OnDateReceived` fires. Dates are kept as
// seconds and written as "YYYY-MM-DD HH:MM:SS" (UTC) in the preference store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"
#include "play/game_state_events.h"

namespace orv {

// Seconds since 1970-01-01 00:00:00 UTC; the zero date (0001-01-01) is a large negative value.
using DateTime = std::int64_t;

[[nodiscard]] std::string dateTimeText(DateTime date);
// Nothing when the text is not a date-time written as dateTimeText writes it.
[[nodiscard]] std::optional<DateTime> parseDateTime(std::string_view text);
// The text of the zero date-time, "0001-01-01 00:00:00": what an unset date reads as.
[[nodiscard]] const std::string& zeroDateTimeText();
[[nodiscard]] DateTime zeroDateTime();
[[nodiscard]] DateTime deviceClockNow();

// Where the current date comes from. The answer is a date-time text, or empty when the service
// has none; it is delivered on the main thread, possibly later.
class RemoteTimeService {
public:
    virtual ~RemoteTimeService() = default;
    virtual void requestDate(std::function<void(std::string answer)> answer) = 0;
};

// Answers at once with a date a test (or the headless game) sets and moves on.
class SettableTimeService : public RemoteTimeService {
public:
    explicit SettableTimeService(DateTime start = 0) : now(start) {}
    DateTime now;
    bool answerEmpty = false;  // answer with nothing, as an unreachable service does
    int requests = 0;
    void requestDate(std::function<void(std::string)> answer) override {
        ++requests;
        answer(answerEmpty ? std::string() : dateTimeText(now));
    }
};

// Asks a configured web address for the date (a "YYYY-MM-DD HH:MM:SS" text) through the web
// service of the thread. No address, no web service or a failed request: an empty answer.
class WebTimeService : public Component, public RemoteTimeService {
public:
    std::string url;
    double timeoutSeconds = 10;
    std::size_t maxAnswerBytes = 1024;  // a date is 19 characters; anything much longer is not one
    void requestDate(std::function<void(std::string)> answer) override;
};

class ServerTime : public Component {
public:
    ServerTime();
    ~ServerTime() override;
    static thread_local ServerTime* THIS;

    DateTime serverTime = zeroDateTime();
    bool dateReceived = false;
    std::string TestDate;  // when set, replaces whatever the service answers
    GameStateEvents OnDateReceived;
    // Non-owning; without one the device clock is used.
    RemoteTimeService* service = nullptr;

    // The received date moved on by the real seconds since it came; the zero date before that.
    [[nodiscard]] DateTime now() const;
    [[nodiscard]] std::string nowText() const { return dateTimeText(now()); }

protected:
    void onEnable() override;

private:
    void receive(const std::string& answer);
    Routine announce();
    double receivedAt_ = 0;
    bool answered_ = false;
};

}  // namespace orv
