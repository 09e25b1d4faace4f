// The start screen's back key and the start-up check of the game's files against the checksums
// made at build time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "gui/gui_events.h"
#include "platform/android.h"
#include "platform/input.h"
#include "platform/integrity.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "shell/root_device_check.h"
#include "support/test_world.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

// Sets the platform for one scope. The destructor goes back to Android and not to the earlier
// value, and Android is what the tests without a scope count on, such as the one for a further
// press.
struct PlatformScope {
    explicit PlatformScope(RuntimePlatform p) { setRunningPlatform(p); }
    ~PlatformScope() { setRunningPlatform(RuntimePlatform::Android); }
};

// Loads a scene under a given name with the component under test on its canvas. Without the hub,
// exitPanel stays null, so a test that leaves the hub out must not read it.
struct StartScreen {
    testing::TestWorld tw;
    GameObject* exitPanel = nullptr;

    explicit StartScreen(const std::string& sceneName, bool withHub = true) {
        // The scene is built inside this callback, which writes exitPanel through the captured
        // pointer. The hub and its panel are in place before the RootDeviceCheck component is
        // added.
        tw.world.registerScene(sceneName, [this, withHub](Scene&) {
            GameObject& canvas = GameObject::create("Canvas");
            if (withHub) {
                auto& hub = canvas.addComponent<GUIEvents>();
                exitPanel = &GameObject::create("ExitPanel", &canvas);
                exitPanel->setActive(false);
                hub.ExitPanel = exitPanel;
            }
            canvas.addComponent<RootDeviceCheck>();
        });
        tw.world.loadScene(sceneName);
        // After this frame the scene and the start-up check have run, so tests may look at the
        // panel and at the quit request straight away.
        tw.frame();
    }
    // Press and release each get their own frame, so two calls count as two separate presses and
    // not as one key held down.
    void back() {
        tw.world.input().keyDown(Key::Escape);
        tw.frame();
        tw.world.input().keyUp(Key::Escape);
        tw.frame();
    }
};

// Both conditions have to hold: the scene is named "main", and the platform is Android or the
// Windows editor. The failing rows break one of them at a time.
TEST(BackKey, OpensTheExitPanelOnlyOnTheStartScreenOfAPhone) {
    struct Case {
        const char* scene;
        RuntimePlatform platform;
        bool opens;
    };
    const Case cases[] = {
        {"main", RuntimePlatform::Android, true},  {"main", RuntimePlatform::WindowsEditor, true},
        {"game", RuntimePlatform::Android, false}, {"splash", RuntimePlatform::Android, false},
        {"main", RuntimePlatform::Desktop, false}, {"main", RuntimePlatform::IPhone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set before the screen is made, so the platform already holds while the scene loads and
        // the component starts.
        PlatformScope platform(c.platform);
        StartScreen s(c.scene);
        ASSERT_FALSE(s.tw.world.quitRequested()) << "the project's files pass the check";
        s.back();
        EXPECT_EQ(s.exitPanel->activeSelf(), c.opens);
    }
}

// The second press must not toggle the panel shut. On a screen without the hub, the key must
// neither fail nor ask the game to quit.
TEST(BackKey, AFurtherPressLeavesThePanelOpenAndNoHubMeansNothing) {
    StartScreen s("main");
    s.back();
    s.back();
    EXPECT_TRUE(s.exitPanel->activeSelf());
    StartScreen bare("main", false);
    bare.back();  // nothing to open, nothing breaks
    EXPECT_FALSE(bare.tw.world.quitRequested());
}

// A folder of its own for each case. mkdtemp replaces the X's in the buffer it is given, so the
// template has to be a writable array and not a pointer to a literal.
struct TempDir {
    fs::path path;
    TempDir() {
        char tmpl[] = "/tmp/orvanta-files-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Creates missing folders and replaces a file that is already there. The stream is a temporary
// that closes at the end of the statement, so the full text can be hashed right after the call.
// Binary mode keeps the bytes exactly as given.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Each case starts from two good files and a matching manifest and then spoils one thing. Any
// mismatch must ask the game to quit with a nonzero status and log what was wrong.
TEST(StartUpCheck, TheGamesFilesMustMatchTheirChecksums) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& assets, const fs::path& manifest)> damage;
        const char* named;  // what the error names; nullptr: the check passes
    };
    // The last row has 64 digits, the length of a SHA-256 in hex, so the line is well formed and
    // is refused for its path. The empty manifest must fail too, or clearing it would switch the
    // check off.
    const Case cases[] = {
        {"untouched", [](const fs::path&, const fs::path&) {}, nullptr},
        {"a file changed", [](const fs::path& a, const fs::path&) { write(a / "Levels/Level_1.json", "{}"); },
         "Levels/Level_1.json: changed"},
        {"a file missing", [](const fs::path& a, const fs::path&) { fs::remove(a / "Scriptable/Menu.json"); },
         "Scriptable/Menu.json: missing"},
        {"no manifest", [](const fs::path&, const fs::path& m) { fs::remove(m); }, "cannot be read"},
        {"empty manifest", [](const fs::path&, const fs::path& m) { write(m, ""); }, "lists no files"},
        {"a path outside",
         [](const fs::path&, const fs::path& m) { write(m, std::string(64, '0') + "  ../../etc/passwd\n"); },
         "outside the game's folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path assets = dir.path / "assets", manifest = dir.path / "assets.sha256";
        write(assets / "Levels/Level_1.json", R"({"rows": 9})");
        write(assets / "Scriptable/Menu.json", R"({"cost": 3})");
        // One line per file: the hex checksum, two spaces and the path relative to the assets
        // folder, the layout sha256sum prints.
        write(manifest, *fileSha256(assets / "Levels/Level_1.json") + "  Levels/Level_1.json\n" +
                            *fileSha256(assets / "Scriptable/Menu.json") + "  Scriptable/Menu.json\n");
        // Comes after the manifest was written, so its checksums describe the undamaged files.
        c.damage(assets, manifest);

        WorldConfig config;
        config.assetsDir = assets.string();
        testing::TestWorld tw(config);
        // Has to exist before the object is activated, because the check logs its error as the
        // component starts.
        LogCapture log;
        GameObject& obj = GameObject::create("Canvas");
        // Inactive until the manifest path is set; otherwise the check could run against another
        // manifest.
        obj.setActive(false);
        obj.addComponent<RootDeviceCheck>().manifest = manifest;
        obj.setActive(true);
        tw.frame();
        EXPECT_EQ(tw.world.quitRequested(), c.named != nullptr);
        if (c.named) {
            EXPECT_NE(tw.world.exitStatus(), 0);
            EXPECT_TRUE(log.contains(c.named)) << (log.lines().empty() ? "" : log.lines().back().text);
        }
    }
}

// The pictures and sounds are hashed only by a run that draws or plays them: a headless start stays
// cheap, and a window or a screenshot still finds a damaged sheet.
TEST(StartUpCheck, PicturesAndSoundsAreCheckedByTheRunsThatUseThem) {
    TempDir dir;
    const fs::path assets = dir.path / "assets", manifest = dir.path / "assets.sha256";
    write(assets / "Levels/Level_1.json", R"({"rows": 9})");
    write(assets / "pictures/sprites@1x.png", "sheet");
    write(assets / "sounds/click.wav", "click");
    write(manifest, *fileSha256(assets / "Levels/Level_1.json") + "  Levels/Level_1.json\n" +
                        *fileSha256(assets / "pictures/sprites@1x.png") + "  pictures/sprites@1x.png\n" +
                        *fileSha256(assets / "sounds/click.wav") + "  sounds/click.wav\n");
    // The last argument says whether pictures and sounds are hashed too. With everything intact,
    // even the full check finds nothing.
    EXPECT_EQ(DamagedGameFiles(assets, manifest, true), std::nullopt);
    for (const char* file : {"pictures/sprites@1x.png", "sounds/click.wav"}) {
        SCOPED_TRACE(file);
        write(assets / file, "changed");
        // The damaged file goes unnoticed here because the short check leaves pictures and sounds
        // out; the full check just below must name it.
        EXPECT_EQ(DamagedGameFiles(assets, manifest, false), std::nullopt);
        const auto damaged = DamagedGameFiles(assets, manifest, true);
        ASSERT_TRUE(damaged);
        EXPECT_NE(damaged->find(std::string(file) + ": changed"), std::string::npos) << *damaged;
        // Puts the original bytes back, so that the next round has a single damaged file and the
        // last check sees only the level file changed.
        write(assets / file, fs::path(file).parent_path() == "pictures" ? "sheet" : "click");
    }
    write(assets / "Levels/Level_1.json", "{}");
    // Level files belong to the short check as well, so damage there is found with either setting.
    EXPECT_TRUE(DamagedGameFiles(assets, manifest, false));
}

// Runs on the real assets and the manifest made for them. Matching checksums alone would not
// reveal a file that was never listed, so the manifest's text is searched for the picture and
// sound entries too.
TEST(StartUpCheck, TheBuildsManifestCoversTheProjectsContent) {
    EXPECT_EQ(verifyManifest(Resources::defaultRoot(), defaultManifest(Resources::defaultRoot())), std::nullopt);
    std::ifstream in(defaultManifest(Resources::defaultRoot()));
    const std::string listed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The leading spaces and the line end make an entry match from the start or to the end of its
    // path, so a longer file name can't pass for it.
    for (const char* file : {"  pictures/sprites.json\n", "@1x.png\n", "@2x.png\n", "  sounds/click.wav\n"})
        EXPECT_NE(listed.find(file), std::string::npos) << file;
    // Reading /dev/null gives no bytes, so an empty file must yield a checksum and not count as
    // unreadable.
    EXPECT_EQ(fileSha256("/dev/null"), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace orv
