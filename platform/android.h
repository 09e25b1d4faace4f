// Android, as far as the game uses it: the package query, starting an activity with an action and a
// data link, and the share sheet. On the desktop (DesktopAndroid) an app counts as installed when
// the handler program configured for its package exists and is executable; starting an activity
// runs that program with the action and the link as two separate arguments, never through a
// shell; sharing puts the subject and the text on the clipboard and says so in a toast.
#pragma once

#include <sys/types.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/thread_registered.h"

namespace orv {

// What the game runs on. The desktop build stands in for the phone (Escape is its back key), so it
// reports Android unless a test says otherwise.
enum class RuntimePlatform { Android, WindowsEditor, Desktop, IPhone };
[[nodiscard]] RuntimePlatform runningPlatform();
void setRunningPlatform(RuntimePlatform platform);

// What the package manager throws for a package it does not know.
class PackageNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a share asks the system to show.
struct ShareRequest {
    std::string chooserTitle;  // "Share Via"
    std::string type;          // "text/plain"
    std::string subject;
    std::string text;
};

class AndroidBridge : public ThreadRegistered<AndroidBridge> {
public:
    virtual ~AndroidBridge() = default;

    // A description of the installed package; throws PackageNotFound when it is not installed.
    [[nodiscard]] virtual std::string getPackageInfo(const std::string& packageName) = 0;
    // Starts the activity that takes `action` with the data link `uri`; nothing waits for it.
    // Returns false (and logs why) when no installed activity takes the action.
    virtual bool startActivity(const std::string& action, const std::string& uri) = 0;
    virtual void share(const ShareRequest& request) = 0;

    // The bridge registered on this thread, or nullptr.
    [[nodiscard]] static AndroidBridge* instance() { return registered(); }
};

// One app the desktop knows: the program that stands for it and the actions it takes.
struct DesktopApp {
    std::string handler;               // path of the program
    std::vector<std::string> actions;  // intent actions it accepts
};

class DesktopAndroid : public AndroidBridge {
public:
    DesktopAndroid() = default;
    explicit DesktopAndroid(std::map<std::string, DesktopApp> apps) : apps_(std::move(apps)) {}
    // Waits for the programs it started.
    ~DesktopAndroid() override;

    [[nodiscard]] std::string getPackageInfo(const std::string& packageName) override;
    bool startActivity(const std::string& action, const std::string& uri) override;
    void share(const ShareRequest& request) override;

    // Waits until every started program has ended (tests read what a handler wrote).
    void waitForStarted();

    // The apps of the settings record "Scriptable/AndroidApps": {"apps": {package: {"handler",
    // "actions"}}}; a relative handler path is taken from the assets folder. No record: no apps.
    static std::map<std::string, DesktopApp> appsFromSettings();

private:
    [[nodiscard]] static bool runnable(const std::string& path);
    void reapEnded();
    std::map<std::string, DesktopApp> apps_;
    std::vector<pid_t> children_;
};

// The clipboard of the window, or a recording one when there is no window.
class Clipboard : public ThreadRegistered<Clipboard> {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
    [[nodiscard]] static Clipboard* instance() { return registered(); }
};

class RecordingClipboard : public Clipboard {
public:
    void setText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// A short message at the bottom of the screen that goes away by itself ("Toast").
void showToast(const std::string& text, float seconds = 2);

}  // namespace orv
