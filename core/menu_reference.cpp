/*
 * Registers the scene's popup holder for global access and opens popups, treating an empty handle
 * as nothing to show.
 */
#include "core/menu_reference.h"

namespace orv {

thread_local MenuReference* MenuReference::THIS = nullptr;

MenuReference::MenuReference() { THIS = this; }

MenuReference::~MenuReference() {
    if (THIS == this) THIS = nullptr;
}

bool MenuReference::show(const Handle<GameObject>& popup) {
    if (!popup) return false;
    popup->setActive(true);
    return true;
}

}  // namespace orv
