// The first screen and the loading overlay. LoadingSplash fills its bar over `fillDuration`
// seconds of frame time and prints the percentage; on a timetable of its own it offers the
// app-open ad after `loadDelay` seconds and starts loading `sceneName` 2 s later, whether the bar
// is full or not. loadingScript shows its overlay for 3 s when a control asks.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace orv {

// The percentage text of a fill amount: "%" alone below 0.005, "100%" when full.
[[nodiscard]] std::string percentText(float fill);

class LoadingSplash : public Component {
public:
    Handle<UIImage> bar;
    Handle<UIText> barText;
    std::string sceneName;
    int loadDelay = 0;  // seconds before the app-open ad is offered
    float fillDuration = 2;
    float fillAmount = 0;  // may pass 1 on the last step
    float fillSpeed = 0;

protected:
    void onEnable() override;
    void update() override;

private:
    Routine Load();
    Routine FillImage();
    bool begun_ = false;
    // The percent the text was last written for (it is formatted again only when it changes).
    double shownPercent_ = -1;
    std::string shownText_;
};

class loadingScript : public Component {
public:
    Handle<GameObject> loadingPanel;

    // The cached overlay, or an active one of the loaded scenes (then cached); nullptr if none.
    [[nodiscard]] static loadingScript* instance();
    // Shows the overlay; it hides 3 s later (a second call meanwhile does not extend that).
    void turnOnLoading();

private:
    Routine hideLater();
};

}  // namespace orv
