/*
 * Carries out the game's phone calls with what a desktop has. An action is matched against a table
 * of apps, the first match with a runnable program is spawned, and its process id stays in
 * children_ until the process is reaped. Ended programs are collected at the next start or on
 * destruction, while waitForStarted blocks until the running ones are done too. Shared text goes
 * to the clipboard registered on this thread, and a toast built in the current world reports it.
 */
#include "platform/android.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/world.h"

extern char** environ;

namespace orv {

namespace {
// One value per thread: a platform set on one thread does not change what the others report.
thread_local RuntimePlatform platformKind = RuntimePlatform::Android;
}  // namespace

RuntimePlatform runningPlatform() { return platformKind; }
void setRunningPlatform(RuntimePlatform platform) { platformKind = platform; }

// ---- the desktop stand-in ----

DesktopAndroid::~DesktopAndroid() { reapEnded(); }

// The error_code overload makes a missing path answer false instead of throwing. The file type is
// tested as well as X_OK because directories usually carry the execute permission too.
bool DesktopAndroid::runnable(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// Checks the program again on each call, so one deleted after the settings were read counts as not
// installed. Both failures throw the same type and differ only in the message.
std::string DesktopAndroid::getPackageInfo(const std::string& packageName) {
    auto it = apps_.find(packageName);
    if (it == apps_.end()) throw PackageNotFound(fmt::format("{}: no handler program is configured", packageName));
    if (!runnable(it->second.handler))
        throw PackageNotFound(
            fmt::format("{}: the handler program {} is missing or not executable", packageName, it->second.handler));
    return fmt::format("PackageInfo{{{} handled by {}}}", packageName, it->second.handler);
}

// Tries the apps in package order, as the map sorts them: of two that take the action, "a.mail"
// wins over "b.mail" unless its program cannot run. A failed spawn returns false without trying
// the next app.
bool DesktopAndroid::startActivity(const std::string& action, const std::string& uri) {
    reapEnded();
    for (const auto& [package, app] : apps_) {
        if (std::find(app.actions.begin(), app.actions.end(), action) == app.actions.end()) continue;
        if (!runnable(app.handler)) continue;
        // The link is one argument of its own: no shell ever sees it.
        std::vector<std::string> args{app.handler, action, uri};
        // argv points into the strings of args, so args must be complete before this loop and stay
        // alive until posix_spawn has returned. The closing null pointer marks the end of the
        // list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Only standard input, output and error go to the handler: whatever else the game has
        // open (fonts a library opened without close-on-exec, the store) stays the game's.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
#ifndef __EMSCRIPTEN__  // a page starts no program: its posix_spawn fails, and that is logged below
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
        pid_t pid = 0;
        // posix_spawn returns the error number instead of setting errno, so strerror gets the
        // result itself.
        int error = posix_spawn(&pid, app.handler.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            Log::errorf("could not start {} for {}: {}", app.handler, action, std::strerror(error));
            return false;
        }
        // Kept so that the child can be waited for; until then an ended child remains as a zombie.
        children_.push_back(pid);
        return true;
    }
    Log::errorf("no installed activity takes the action {}", action);
    return false;
}

void DesktopAndroid::share(const ShareRequest& request) {
    // Subject "Hi" and text "Play" become two lines; without a subject the text stands alone, with
    // no empty first line.
    std::string text = request.subject.empty() ? request.text : request.subject + "\n" + request.text;
    if (Clipboard* clipboard = Clipboard::instance()) {
        clipboard->setText(text);
        showToast(fmt::format("{}: copied to the clipboard", request.chooserTitle));
    } else {
        Log::errorf("{}: there is no clipboard to share through", request.chooserTitle);
    }
}

void DesktopAndroid::reapEnded() {
    // With WNOHANG, waitpid returns at once: 0 while the child runs, its pid once it has ended, -1
    // when there is no such child to wait for. The last two both drop the entry.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

void DesktopAndroid::waitForStarted() {
    for (pid_t pid : children_) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    // A pid that has been waited for can be given to another process, so none may stay in the
    // list.
    children_.clear();
}

std::map<std::string, DesktopApp> DesktopAndroid::appsFromSettings() {
    // Declared outside the try, so a ContentError in one entry keeps the apps read before it; the
    // entries after it are not read.
    std::map<std::string, DesktopApp> apps;
    Resources& resources = Resources::current();
    const std::string path = "Scriptable/AndroidApps";
    if (!resources.exists(path)) return apps;
    try {
        ContentReader record(resources.loadJson(path), path + ".json");
        const nlohmann::json& all = record.object("apps").raw();
        for (const auto& [package, entry] : all.items()) {
            ContentReader app(entry, path + ".json", "apps." + package);
            DesktopApp desktop;
            desktop.handler = app.getString("handler", "");
            // An empty handler stays empty and is later refused by runnable; joined to the root it
            // would name the folder. With the root "assets", "bin/mail" becomes "assets/bin/mail".
            if (!desktop.handler.empty() && std::filesystem::path(desktop.handler).is_relative())
                desktop.handler = (resources.root() / desktop.handler).string();
            desktop.actions = app.has("actions") ? app.strings("actions") : std::vector<std::string>{};
            apps[package] = std::move(desktop);
        }
    } catch (const ContentError& e) {
        Log::error(e.what());
    }
    return apps;
}

// ---- the toast ----

namespace {

class ToastTimer : public Component {
public:
    float seconds = 2;

protected:
    void update() override {
        // Counts unscaled time, so the toast still goes away while the game's time is stopped.
        seconds -= Time::unscaledDeltaTime();
        if (seconds <= 0) orv::destroy(&gameObject());
    }
};

}  // namespace

void showToast(const std::string& text, float seconds) {
    // Without a world on hand the message is dropped silently; share has already filled the
    // clipboard by then.
    World* world = World::currentOrNull();
    if (!world) return;
    GameObject& toast = GameObject::create("Toast", &world->persistentRoot());
    auto& rect = toast.addComponent<UIRect>();
    rect.center = {360, 170};
    rect.size = {660, 84};
    rect.order = 2000;
    auto& back = toast.addComponent<UIImage>();
    back.sprite = "ui/panel";
    back.color = {0.05f, 0.03f, 0.1f, 0.9f};
    toast.addComponent<ToastTimer>().seconds = seconds;
    GameObject& label = GameObject::create("Text", &toast);
    auto& labelRect = label.addComponent<UIRect>();
    labelRect.center = rect.center;
    labelRect.size = {620, 70};
    labelRect.order = 2001;
    auto& t = label.addComponent<UIText>();
    t.text = text;
    t.fontSize = 28;
}

}  // namespace orv
