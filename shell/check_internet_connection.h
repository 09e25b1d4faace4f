// The connectivity check: when its screen starts it fetches a page that is always available and,
// if that fails (no connection, an HTTP error status, or no answer within the time limit), shows
// an error text and a retry button. A loading panel covers the screen while a retry runs.
#pragma once

#include <cstddef>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace orv {

class CheckInternetConnection : public Component {
public:
    Handle<GameObject> ConnectionErrorText;
    Handle<GameObject> InternetCheckButton;
    Handle<GameObject> LoadingPanel;
    // Settings: the page fetched, and how long a check may take before it counts as failed.
    std::string ProbeUrl;
    double RequestTimeout = 10;
    std::size_t MaxAnswerBytes = 1024 * 1024;  // a longer page stops the check as a failure

    [[nodiscard]] static CheckInternetConnection* instance();
    // Starts another check; the one that ends last sets what the screen shows.
    void TryAgain();

protected:
    void onEnable() override;

private:
    Routine CheckForInternetConnection();
    bool begun_ = false;
};

}  // namespace orv
