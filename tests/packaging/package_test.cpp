// The game as a distribution ships it: `cmake --install` into a prefix laid out as the build's
// install settings say (the ci preset lays it out as Debian does for games: /usr/games,
// /usr/lib/games/orvanta, /usr/share/games/orvanta), the .deb that CPack makes of it and what
// Debian's and the desktop's checkers say of both, the programs' versions and binaries that hold no
// folder of the machine that built them.
#include <gtest/gtest.h>

#include "support/run_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = ORVANTA_BINARY_DIR;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("orvanta-package-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool installed(const char* tool) { return run(std::string("command -v ") + tool).status == 0; }

// A checker that is not installed skips the check on a developer's machine; CI installs them all
// (scripts/install-deps), so there a missing one is a failure.
#define REQUIRE_TOOLS(...)                                                                   \
    for (const char* tool : {__VA_ARGS__}) {                                                 \
        if (installed(tool)) continue;                                                       \
        if (std::getenv("CI")) FAIL() << tool << " is not installed (scripts/install-deps)"; \
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps)";                  \
    }

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The programs a player or a level author types, with where the build keeps them.
struct Program {
    const char* name;
    fs::path built;
};
const Program kPrograms[] = {
    {"orvanta", kBuild / "app/orvanta"},
    {"orvanta-lint", kBuild / "tools/orvanta-lint"},
    {"orvanta-sim", kBuild / "tools/orvanta-sim"},
};

// Every long option a program's --help lists.
std::set<std::string> optionsIn(const std::string& help) {
    std::set<std::string> options;
    const std::regex option(R"((^|[\s,])(--[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[2].str());
    return options;
}

TEST(Install, DebianStylePrefixStartsTheGameFromAnotherFolder) {
    for (const Program& p : kPrograms) ASSERT_TRUE(fs::exists(p.built)) << "build " << p.name << " first";
    TempDir dir;
    const fs::path prefix = dir.path() / "usr", elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    Process install = run("cmake --install " + quoted(kBuild) + " --prefix " + quoted(prefix));
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path bin = prefix / ORVANTA_INSTALL_BINDIR, data = prefix / ORVANTA_INSTALL_DATADIR;
    const fs::path window = prefix / ORVANTA_INSTALL_HELPERDIR / "orvanta-window";
    for (const fs::path& file :
         {bin / "orvanta", bin / "orvanta-lint", bin / "orvanta-sim", window, data / "assets/Levels/Level_1.json",
          data / "assets.sha256", prefix / "share/doc/orvanta/copyright",
          prefix / "share/doc/orvanta/changelog.Debian.gz"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;

    // The picture is drawn by the window's front end, which the game finds where the install put it.
    const std::string game = "cd " + quoted(elsewhere) +
                             " && env -u ORVANTA_ASSETS_DIR -u ORVANTA_DATA_DIR -u ORVANTA_ASSET_MANIFEST " +
                             quoted(bin / "orvanta");
    Process start = run(game + " --headless --scene game --frames 30 --screenshot map.png");
    EXPECT_EQ(start.status, 0) << start.output;
    EXPECT_NE(start.output.find("assets " + (data / "assets").string()), std::string::npos) << start.output;
    EXPECT_EQ(readFile(elsewhere / "map.png").substr(1, 3), "PNG");
    Process bot = run(game + " --headless --autoplay --level 1 --seed 1");
    EXPECT_EQ(bot.status, 0) << bot.output;
    EXPECT_EQ(bot.output.rfind("win ", 0), 0u) << bot.output;
    Process lint = run(quoted(bin / "orvanta-lint") + " " + quoted(data / "assets"));
    EXPECT_EQ(lint.status, 0) << lint.output;

    // The start screen checks the installed content against the checksums installed beside it.
    Process front = run(game + " --headless --scene main --frames 5");
    EXPECT_EQ(front.status, 0) << front.output;
    std::ofstream(data / "assets/Levels/Level_2.json", std::ios::app) << " ";
    Process damaged = run(game + " --headless --scene main --frames 5");
    EXPECT_EQ(damaged.status, 1) << damaged.output;
    EXPECT_NE(damaged.output.find("Levels/Level_2.json: changed since the game was built"), std::string::npos)
        << damaged.output;

    // Each program's manual page is made from its --help, so it names every option the program has.
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const fs::path page = prefix / "share/man/man6" / (std::string(p.name) + ".6.gz");
        ASSERT_TRUE(fs::exists(page));
        Process manual = run("LC_ALL=C MANWIDTH=200 man --warnings -l " + quoted(page));
        Process help = run(quoted(p.built) + " --help");
        ASSERT_EQ(help.status, 0) << help.output;
        EXPECT_GT(optionsIn(help.output).size(), 1u) << help.output;
        for (const std::string& option : optionsIn(help.output))
            EXPECT_NE(manual.output.find(option), std::string::npos) << option << " is not in " << page;
        EXPECT_EQ(manual.output.find("warning"), std::string::npos) << manual.output;
    }

    // The desktop's own checkers: the entry, and the AppStream metadata with the entry and icons it names.
    const fs::path desktop = prefix / "share/applications/org.orvanta.Orvanta.desktop";
    EXPECT_NE(readFile(desktop).find("\nStartupWMClass=org.orvanta.Orvanta\n"), std::string::npos);
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_EQ(readFile(prefix / "share/icons/hicolor" / size / "apps/org.orvanta.Orvanta.png").substr(1, 3), "PNG")
            << size;
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps/org.orvanta.Orvanta.svg"));
    REQUIRE_TOOLS("desktop-file-validate", "appstreamcli");
    Process entry = run("desktop-file-validate " + quoted(desktop));
    EXPECT_EQ(entry.status, 0) << entry.output;
    EXPECT_EQ(entry.output, "") << "hints or warnings";
    Process metainfo = run("appstreamcli validate-tree --no-net " + quoted(dir.path()));
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
    EXPECT_NE(metainfo.output.find("org.orvanta.Orvanta.metainfo.xml"), std::string::npos) << metainfo.output;
    EXPECT_EQ(metainfo.output.find("W:"), std::string::npos) << metainfo.output;
}

TEST(Install, PackageIsADebThatLintianPasses) {
    ASSERT_TRUE(fs::exists(kBuild / "app/orvanta")) << "build the orvanta target first";
    TempDir dir;
    Process pack = run("cpack -G DEB --config " + quoted(kBuild / "CPackConfig.cmake") + " -B " + quoted(dir.path()));
    ASSERT_EQ(pack.status, 0) << pack.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << pack.output;
    const std::string bin = std::string("./usr/") + ORVANTA_INSTALL_BINDIR;
    const Process files = run("dpkg-deb -c " + quoted(deb));
    for (const std::string& file :
         {bin + "/orvanta", bin + "/orvanta-lint", bin + "/orvanta-sim",
          std::string("./usr/") + ORVANTA_INSTALL_HELPERDIR + "/orvanta-window",
          std::string("./usr/") + ORVANTA_INSTALL_DATADIR + "/assets/Levels/Level_1.json",
          std::string("./usr/share/applications/org.orvanta.Orvanta.desktop"),
          std::string("./usr/share/metainfo/org.orvanta.Orvanta.metainfo.xml"),
          std::string("./usr/share/man/man6/orvanta.6.gz"), std::string("./usr/share/doc/orvanta/copyright"),
          std::string("./usr/share/doc/orvanta/changelog.Debian.gz")})
        EXPECT_NE(files.output.find(file + "\n"), std::string::npos) << file << "\n" << files.output;
    const Process depends = run("dpkg-deb -f " + quoted(deb) + " Depends");
    for (const char* package : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsqlite3-0", "fonts-dejavu-core"})
        EXPECT_NE(depends.output.find(package), std::string::npos) << package << ": " << depends.output;

    REQUIRE_TOOLS("lintian");
    // Every remark lintian makes is an error or a warning here; the few that do not apply are
    // answered in the package's own overrides, each with its reason.
    Process lintian = run("lintian --fail-on error,warning --pedantic " + quoted(deb));
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    for (const char* level : {"E: ", "W: ", "I: ", "P: "})
        EXPECT_EQ(lintian.output.find(level), std::string::npos) << lintian.output;
}

// The version is set once, in CMake's project(); the programs say it, and the changelog and the
// AppStream release list carry it as their newest entry.
TEST(Version, EveryProgramAndTheReleaseNotesCarryTheProjectsVersion) {
    const std::string version = ORVANTA_VERSION;
    for (const Program& p : kPrograms) {
        Process v = run(quoted(p.built) + " --version");
        EXPECT_EQ(v.status, 0) << p.name << ": " << v.output;
        EXPECT_EQ(v.output, std::string(p.name) + " " + version + "\n");
    }
    const Process window = run(quoted(kBuild / "app/orvanta-window") + " --version");
    EXPECT_EQ(window.output, "orvanta " + version + "\n");
    const std::string changelog = readFile(fs::path(ORVANTA_SOURCE_DIR) / "packaging/changelog");
    EXPECT_EQ(changelog.rfind("orvanta (" + version + "-", 0), 0u) << changelog.substr(0, changelog.find('\n'));
    const std::string metainfo = readFile(fs::path(ORVANTA_SOURCE_DIR) / "packaging/org.orvanta.Orvanta.metainfo.xml");
    const std::smatch newest = [&] {
        std::smatch m;
        std::regex_search(metainfo, m, std::regex(R"re(<release version="([^"]*)" date="([^"]*)")re"));
        return m;
    }();
    ASSERT_FALSE(newest.empty()) << "no release in the AppStream metadata";
    EXPECT_EQ(newest[1].str(), version);
}

// What the compiler writes of paths is relative to the sources, and the build tree finds its content
// from the binary's place, so no binary holds a folder of the machine that built it.
TEST(Reproducible, BinariesHoldNoFolderOfTheBuild) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers write the place of each checked line as the compiler found the header, which
    // the prefix maps do not reach; a sanitizer build is for finding faults, never shipped.
    GTEST_SKIP() << "a sanitizer build names its source folders in its checks";
#endif
    std::vector<fs::path> binaries = {kBuild / "app/orvanta-window"};
    for (const Program& p : kPrograms) binaries.push_back(p.built);
    for (const fs::path& binary : binaries) {
        const std::string bytes = readFile(binary);
        ASSERT_FALSE(bytes.empty()) << binary;
        for (const char* folder : {ORVANTA_BINARY_DIR, ORVANTA_SOURCE_DIR})
            EXPECT_EQ(bytes.find(folder), std::string::npos) << binary << " holds " << folder;
    }
}

}  // namespace
}  // namespace orv
