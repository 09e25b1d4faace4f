// The scene's popups by role, reached through `MenuReference::THIS`. The level controller opens
// the pre-play, failed and complete popups through it; the menus use the rest. A popup that the
// scene does not have is an empty handle, and every caller skips it.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class MenuReference : public Component {
public:
    MenuReference();
    ~MenuReference() override;

    static thread_local MenuReference* THIS;

    Handle<GameObject> PrePlay;
    Handle<GameObject> PreCompleteBanner;
    Handle<GameObject> MenuPlay;
    Handle<GameObject> MenuComplete;
    Handle<GameObject> MenuFailed;
    Handle<GameObject> PreFailed;
    Handle<GameObject> BonusSpin;
    Handle<GameObject> BoostShop;
    Handle<GameObject> LiveShop;
    Handle<GameObject> GemsShop;
    Handle<GameObject> Reward;
    Handle<GameObject> Daily;
    Handle<GameObject> Tutorials;
    Handle<GameObject> Settings;

    // Activates the popup when the scene has one; says whether it did.
    static bool show(const Handle<GameObject>& popup);
};

}  // namespace orv
