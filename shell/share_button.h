// The share button: on Android the system's share sheet with a short plain-text message carrying
// the app's store link; on iOS nothing; and a quit control.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class ShareButton : public Component {
public:
    std::string subject = "Orvanta: Earn Real Bitcoin";
    std::string body;  // the store link (a setting), unless the scene sets another text

    void OnAndroidTextSharingClick();
    void OniOSTextSharingClick() {}
    // Quits the application at once.
    void exitGame();

private:
    Routine ShareAndroidText();
};

}  // namespace orv
