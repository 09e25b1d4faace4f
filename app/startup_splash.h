// The first screen: fills its progress bar over `fillDuration` seconds, shows the percentage, and
// starts loading `sceneName` in the background `loadAfter` seconds after it starts.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

class StartupSplash : public Component {
public:
    Handle<UIImage> bar;
    Handle<UIText> barText;
    std::string sceneName = "main";
    float fillDuration = 2;
    float loadAfter = 2;

protected:
    void start() override;
    void update() override;

private:
    float elapsed_ = 0;
    bool loading_ = false;
};

}  // namespace orv
