/*
 * Runs the connectivity check as a routine that sends one web request, suspends until the answer
 * is in, and then sets the panel, the error text and the retry button from it. The first enable
 * starts one check and each TryAgain() another; every run has its own answer, and they meet only
 * in the objects they show or hide.
 */
#include "shell/check_internet_connection.h"

#include <memory>
#include <optional>

#include "platform/cached_instance.h"
#include "platform/log.h"
#include "platform/web.h"
#include "platform/world.h"

namespace orv {

namespace {
thread_local Handle<CheckInternetConnection> cachedCheck;

void show(const Handle<GameObject>& obj, bool visible) {
    if (GameObject* o = obj.get()) o->setActive(visible);
}
}  // namespace

CheckInternetConnection* CheckInternetConnection::instance() { return cachedInstance(cachedCheck); }

void CheckInternetConnection::onEnable() {
    // Enabling the component again starts no second check; after the first, only TryAgain() does.
    if (begun_) return;
    begun_ = true;
    startRoutine(CheckForInternetConnection());
}

void CheckInternetConnection::TryAgain() {
    startRoutine(CheckForInternetConnection());
    show(LoadingPanel, true);
    show(ConnectionErrorText, false);
}

Routine CheckInternetConnection::CheckForInternetConnection() {
    // Shared with the callback, which holds its own reference: an answer that comes after the
    // routine is gone still has somewhere to be written.
    auto answer = std::make_shared<std::optional<WebResponse>>();
    if (WebRequests* web = WebRequests::instance()) {
        web->get(ProbeUrl, RequestTimeout, MaxAnswerBytes, [answer](const WebResponse& r) { *answer = r; });
    } else {
        *answer = WebResponse{.ok = false, .status = 0, .body = {}, .error = "this device has no web access"};
    }
    // The bare pointer is enough here, since the routine's own `answer` keeps the value alive
    // during the wait.
    co_await until([result = answer.get()] { return result->has_value(); });
    const WebResponse& r = **answer;
    if (!r.ok) {
        Log::errorf("no internet connection: {} ({})", r.error, ProbeUrl);
        show(InternetCheckButton, true);
        show(ConnectionErrorText, true);
        show(LoadingPanel, false);
    } else {
        show(LoadingPanel, false);
        show(InternetCheckButton, false);
        show(ConnectionErrorText, false);
    }
}

}  // namespace orv
