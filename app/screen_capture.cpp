/*
 * Writes a screen to disk as a PNG, as a tab-separated list of what is visible, or as both. The
 * list is gathered straight from the world's components and UI rectangles, so it does not depend
 * on the picture being drawn. The PNG comes first, and when it fails the list is not written.
 */
#include "app/screen_capture.h"

#include <fstream>

#include <fmt/format.h>

#include "platform/render.h"
#include "platform/ui_pointer.h"
#include "platform/world.h"

namespace orv {
namespace {

std::string pathOf(const GameObject& obj) {
    std::string path = obj.name;
    for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Doubling the backslash keeps the escapes unambiguous: a real tab becomes \t, while a backslash
// followed by t in the text becomes \\t.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

}  // namespace

std::vector<std::string> shownObjects(World& world) {
    std::vector<std::string> lines;
    for (Component* c : world.findObjectsOfType<Component>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c); s && s->visible && s->color.a > 0)
            lines.push_back(fmt::format("world\t{}\t", pathOf(s->gameObject())));
        else if (auto* t = dynamic_cast<TextMesh*>(c); t && !t->text.empty() && t->color.a > 0)
            lines.push_back(fmt::format("world\t{}\t{}", pathOf(t->gameObject()), escaped(t->text)));
    }
    for (UIRect* rect : uiRectsInDrawingOrder(world)) {
        auto* image = rect->getComponent<UIImage>();
        auto* label = rect->getComponent<UIText>();
        // A rectangle yields one line even when it has both an image and a label, and the words
        // win; an image filled to 0 or a fully clear colour counts as not drawn.
        const bool pictured = image && image->enabled() && image->fillAmount > 0 && image->color.a > 0;
        const bool worded = label && label->enabled() && !label->text.empty() && label->color.a > 0;
        if (pictured || worded)
            lines.push_back(fmt::format("ui\t{}\t{}", pathOf(rect->gameObject()), worded ? escaped(label->text) : ""));
    }
    return lines;
}

bool captureScreen(World& world, FrontEnd& frontEnd, const RenderSettings& render, const std::filesystem::path& png,
                   const std::filesystem::path& list, std::string& error) {
    if (!png.empty()) {
        try {
            const std::unique_ptr<ScreenPicture> screen =
                frontEnd.picture(world.screenWidth(), world.screenHeight(), render);
            screen->draw(world);
            if (!screen->savePng(png, &error)) return false;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
    if (!list.empty()) {
        std::ofstream file(list, std::ios::binary | std::ios::trunc);
        for (const std::string& line : shownObjects(world)) file << line << '\n';
        // Closing flushes the buffered lines, so the test below also catches a write that fails
        // late, such as on a full disk.
        file.close();
        if (!file) {
            error = fmt::format("Cannot write the list of shown objects {}", list.string());
            return false;
        }
    }
    return true;
}

}  // namespace orv
