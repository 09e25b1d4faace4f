// The web requests of a window: libcurl on a worker thread per request. A library of its own,
// so that the command that needs no network (help, the store's listing, headless runs and the
// bot, which answer locally) links no network library.
#include <algorithm>
#include <cmath>
#include <mutex>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/web.h"
#include "platform/world.h"

namespace orv {

namespace {

// Has to run on the thread that asks: the current world is kept per thread, so a worker would find
// none.
std::shared_ptr<MainThreadQueue> currentQueue() {
    World* world = World::currentOrNull();
    return world ? world->mainThread() : nullptr;
}

// What `appendBody` fills during a transfer. The body never grows past `limit`, so the subtraction
// there cannot wrap.
struct Answer {
    std::string body;
    std::size_t limit = kDefaultWebAnswerLimit;
    bool tooLong = false;
};

// Returning less than was handed stops the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* into) {
    auto& answer = *static_cast<Answer*>(into);
    const std::size_t n = size * count;
    // Compares with the room left, as adding to the size could overflow. With a limit of 100 and
    // 90 bytes held, 10 more fit and 11 stop the transfer.
    if (n > answer.limit - answer.body.size()) {
        answer.tooLong = true;
        return 0;
    }
    answer.body.append(data, n);
    return n;
}

// libcurl calls this even while no data arrives, and a nonzero result aborts the transfer, so a
// stalled request still notices the stop.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// Blocks its worker until the transfer ends. Failures come back as `error` text with `ok` left
// false.
WebResponse fetch(const std::string& url, double timeoutSeconds, std::size_t maxAnswerBytes,
                  std::atomic<bool>& stopping) {
    WebResponse response;
    Answer answer{.body = {}, .limit = maxAnswerBytes, .tooLong = false};
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the web library could not start a request";
        return response;
    }
    const long limitMs = webTimeLimitMs(timeoutSeconds);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
    // Set as well because libcurl's own connect limit would otherwise cut a longer time limit
    // short.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals do not mix with worker threads
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    // An announced length over the limit fails before any of it comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(maxAnswerBytes, INT64_MAX)));
    // libcurl skips the progress callback unless this is turned off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    // Tested first, since `appendBody` stopping the transfer would otherwise be reported as a
    // plain write error.
    if (answer.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = webAnswerTooLong(maxAnswerBytes);
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (response.status >= 400) {
        response.error = fmt::format("HTTP status {}", response.status);
    } else {
        response.ok = true;
    }
    // Other failures keep what arrived, such as the page sent with a 404.
    if (!answer.tooLong && code != CURLE_FILESIZE_EXCEEDED) response.body = std::move(answer.body);
    return response;
}

}  // namespace

CurlWebRequests::CurlWebRequests() {
    // libcurl's global setup is done once per process, however many services are made, and before
    // a worker can use it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlWebRequests::~CurlWebRequests() {
    // Set before joining, so running transfers abort instead of holding the destructor until their
    // time limits.
    stopping_->store(true);
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.join();
}

void CurlWebRequests::reapFinished() {
    std::erase_if(workers_, [](Worker& w) {
        if (!w.finished->load()) return false;
        // The flag is the worker's last act, so this join hardly waits. It must come before the
        // erase: destroying a joinable thread ends the program.
        w.thread.join();
        return true;
    });
}

void CurlWebRequests::get(const std::string& url, double timeoutSeconds, std::size_t maxAnswerBytes, WebCallback done) {
    reapFinished();
    auto queue = currentQueue();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The worker holds copies and shared pointers, nothing of this object or of the caller's
    // arguments, which may be gone before it ends.
    std::thread thread(
        [url, timeoutSeconds, maxAnswerBytes, done = std::move(done), queue, finished, stopping = stopping_]() mutable {
            WebResponse response = fetch(url, timeoutSeconds, maxAnswerBytes, *stopping);
            // Checked again after the fetch, so a request aborted by the destructor does not
            // report back.
            if (queue && !stopping->load())
                queue->post([done = std::move(done), response = std::move(response)] { done(response); });
            finished->store(true);
        });
    workers_.push_back({std::move(thread), std::move(finished)});
}

}  // namespace orv
