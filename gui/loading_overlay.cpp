/*
 * Builds a full-screen opaque panel with a translated label on it, as one object tree whose root
 * is returned.
 */
#include "gui/loading_overlay.h"

#include "platform/object.h"
#include "platform/render.h"
#include "platform/texts.h"

namespace orv {

GameObject& buildLoadingOverlay(GameObject* parent) {
    GameObject& overlay = GameObject::create("Loading", parent);
    auto& rect = overlay.addComponent<UIRect>();
    rect.center = {360, 640};
    rect.size = {720, 1280};
    // Far above the popups (200 and 300) and the notices (400), so none of them draws over the
    // cover; the label takes 1001.
    rect.order = 1000;
    auto& image = overlay.addComponent<UIImage>();
    image.sprite = "ui/panel";
    image.color = {0.08f, 0.05f, 0.16f, 1};
    image.raycastTarget = true;  // nothing under it takes a touch while it shows
    GameObject& label = GameObject::create("Text", &overlay);
    auto& labelRect = label.addComponent<UIRect>();
    labelRect.center = {360, 640};
    labelRect.size = {600, 80};
    labelRect.order = 1001;
    label.addComponent<UIText>().text = tr("Loading...");
    return overlay;
}

}  // namespace orv
