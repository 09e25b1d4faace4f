/*
 * Show() writes the text, switches the object off and on, and starts a routine that hides it after
 * shownSeconds. The Notice constructed last is the one Show() uses.
 */
#include "gui/notice.h"

#include "platform/render.h"

namespace orv {

thread_local Notice* Notice::THIS = nullptr;

Notice::Notice() { THIS = this; }

Notice::~Notice() {
    if (THIS == this) THIS = nullptr;
}

void Notice::Show(const std::string& text) {
    Notice* notice = THIS;
    if (!notice) return;
    GameObject& obj = notice->gameObject();
    // `true` includes inactive objects: the notice is usually hidden when its label is looked up.
    if (auto* label = obj.getComponentInChildren<UIText>(true)) label->text = text;
    obj.setActive(false);  // a notice already showing starts its time again
    obj.setActive(true);
    notice->startRoutine(notice->hideLater());
}

std::string Notice::text() const {
    auto* label = gameObject().getComponentInChildren<UIText>(true);
    return label ? label->text : std::string();
}

Routine Notice::hideLater() {
    co_await waitUnscaled(shownSeconds);
    gameObject().setActive(false);
}

}  // namespace orv
