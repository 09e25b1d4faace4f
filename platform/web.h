// Web requests: a GET with a time limit, run off the main thread, its result handed back on the
// main thread in a later frame of the world that asked. The game reaches the registered service of
// its thread through `WebRequests::instance()`; the window uses libcurl (CurlWebRequests), headless
// runs and tests a local stand-in (LocalWebRequests) that never touches the network.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread_registered.h"

namespace orv {

class MainThreadQueue;

struct WebResponse {
    bool ok = false;  // a response came and its status was not an HTTP error
    long status = 0;  // HTTP status, 0 when none came
    std::string body;
    std::string error;  // what went wrong, for the log; empty when ok
};

using WebCallback = std::function<void(const WebResponse&)>;

// The most bytes an answer may carry unless its request says otherwise: an answer that grows past
// its request's limit is stopped there and fails, so no server can fill the game's memory.
inline constexpr std::size_t kDefaultWebAnswerLimit = 64 * 1024;

// The time limit libcurl is given for `seconds`: at least 1 ms, at most a day, and a day for an
// endless or not-a-number limit, so no setting wraps into a limit of nothing.
[[nodiscard]] long webTimeLimitMs(double seconds);

// The error of an answer stopped at its request's limit.
[[nodiscard]] std::string webAnswerTooLong(std::size_t maxAnswerBytes);

class WebRequests : public ThreadRegistered<WebRequests> {
public:
    virtual ~WebRequests() = default;

    // Starts a GET of `url` that gives up after `timeoutSeconds` or once its answer passes
    // `maxAnswerBytes`. `done` runs on the main thread of the current world, never inside this call;
    // a request still running when its world goes away is dropped.
    virtual void get(const std::string& url, double timeoutSeconds, std::size_t maxAnswerBytes, WebCallback done) = 0;
    void get(const std::string& url, double timeoutSeconds, WebCallback done) {
        get(url, timeoutSeconds, kDefaultWebAnswerLimit, std::move(done));
    }

    // The service registered on this thread, or nullptr.
    [[nodiscard]] static WebRequests* instance() { return registered(); }
};

// libcurl, one worker thread per request; only http and https addresses are fetched.
class CurlWebRequests : public WebRequests {
public:
    CurlWebRequests();
    // Running requests are aborted and their workers joined.
    ~CurlWebRequests() override;
    using WebRequests::get;
    void get(const std::string& url, double timeoutSeconds, std::size_t maxAnswerBytes, WebCallback done) override;

private:
    void reapFinished();
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<Worker> workers_;
};

// The stand-in: answers from a table of addresses, else with `fallback`, on the next frame; an
// address that is not http or https, or an answer longer than the request's limit, fails as it
// would on the network. It records every address asked.
class LocalWebRequests : public WebRequests {
public:
    using WebRequests::get;
    void get(const std::string& url, double timeoutSeconds, std::size_t maxAnswerBytes, WebCallback done) override;
    std::map<std::string, WebResponse> answers;
    WebResponse fallback{.ok = true, .status = 200, .body = {}, .error = {}};
    std::vector<std::string> requested;
};

}  // namespace orv
