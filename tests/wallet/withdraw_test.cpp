// The withdraw hand-off: the link built field by field with its values encoded, the handler
// program started with the action and the link as its own arguments, the install panel when the
// wallet app is missing, the installed check asked twice, and the diagnostic of a SATS amount.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/android.h"
#include "platform/log.h"
#include "platform/ui_widgets.h"
#include "support/test_world.h"
#include "wallet/withdraw.h"

namespace orv {
namespace {
namespace fs = std::filesystem;

// Letters, digits and - . _ ~ stay as they are, and the other bytes become % and two hex digits.
// An & or = inside a value therefore cannot start a field of its own: the amount "1&clientId=x"
// stays one value, 1%26clientId%3Dx.
TEST(WithdrawLink, IsBuiltFieldByFieldWithEncodedValues) {
    struct Case {
        const char* amount;
        const char* symbol;
        const char* link;
        // Used by the rows that leave the fourth value out; the first row gives its own to test
        // the encoding of this field.
        const char* clientId = "game-7";
    };
    // Ends right after "amount=", so each expected text begins with the encoded amount, and the
    // one for an empty amount begins with &symbol.
    const std::string prefix = "android-app://com.tarnwick.marulwallet/withdraw?amount=";
    // The three bytes E2 82 AC are the euro sign in UTF-8; each byte is encoded by itself, giving
    // %E2%82%AC.
    const Case cases[] = {
        {"5", "SATS", "5&symbol=SATS&clientId=id%26amount%3D9%20x", "id&amount=9 x"},
        {"0.00000001234", "SATS", "0.00000001234&symbol=SATS&clientId=game-7"},
        {"", "SATS", "&symbol=SATS&clientId=game-7"},
        {"1&clientId=x", "SATS", "1%26clientId%3Dx&symbol=SATS&clientId=game-7"},
        {"5", "SATS&amount=9", "5&symbol=SATS%26amount%3D9&clientId=game-7"},
        {"1 000#x", "S/A?T+S", "1%20000%23x&symbol=S%2FA%3FT%2BS&clientId=game-7"},
        {"0,5%", "\xE2\x82\xAC", "0%2C5%25&symbol=%E2%82%AC&clientId=game-7"},
        {"-1e5", "a_b~c", "-1e5&symbol=a_b~c&clientId=game-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(withdrawLink(c.amount, c.symbol, c.clientId), prefix + c.link) << c.amount;
}

// A whole number that fits 32 bits is logged as Info, another number as an Error, and so is text
// that is no number. The number is printed anew, not echoed: " -7 " loses its spaces, 1,234.5 its
// comma, and 0.00000001234 becomes 1.234E-08. An empty amount or a symbol other than SATS logs
// nothing.
TEST(WithdrawLink, TheAmountDiagnosticSaysWhatWasTyped) {
    struct Case {
        const char* symbol;
        const char* amount;
        const char* line;  // nullptr: nothing logged
        // Not looked at when line is nullptr.
        LogLevel level;
    };
    const Case cases[] = {
        {"SATS", "12", "Input is an integer: 12", LogLevel::Info},
        {"SATS", " -7 ", "Input is an integer: -7", LogLevel::Info},
        {"SATS", "0.5", "Input is a decimal: 0.5", LogLevel::Error},
        {"SATS", "0.00000001234", "Input is a decimal: 1.234E-08", LogLevel::Error},
        {"SATS", "99999999999", "Input is a decimal: 1E+11", LogLevel::Error},  // beyond 32 bits
        {"SATS", "1,234.5", "Input is a decimal: 1234.5", LogLevel::Error},
        {"SATS", "abc", "Invalid input", LogLevel::Error},
        {"SATS", "1.2.3", "Invalid input", LogLevel::Error},
        {"SATS", "", nullptr, LogLevel::Info},
        {"BTC", "abc", nullptr, LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        LogCapture log;
        logAmountDiagnostic(c.symbol, c.amount);
        if (!c.line) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        // An ASSERT, because the next lines read the first entry. Its failure ends the whole test,
        // not just this case.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.line);
        EXPECT_EQ(log.lines()[0].level, c.level);
    }
}

// A folder of its own for each test that needs files, removed with its contents when the object
// goes out of scope.
struct TempDir {
    fs::path path;
    TempDir() {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X's.
        char tmpl[] = "/tmp/orvanta-wallet-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The panel as the scene has it: a currency dropdown, an amount field, the withdraw and install panels.
struct Panel {
    testing::TestWorld tw;
    GameObject* install;
    GameObject* withdrawPanel;
    UIDropdown* dropdown;
    UIInputField* amount;
    Withdraw* withdraw;

    Panel() {
        GameObject& screen = GameObject::create("CryptoWalletPanel");
        install = &GameObject::create("InstallPanel", &screen);
        // Hidden at first, so that finding it active later shows that the withdraw button opened
        // it.
        install->setActive(false);
        withdrawPanel = &GameObject::create("WithdrawPanel", &screen);
        auto& ui = withdrawPanel->addComponent<WithdrawPanelUI>();
        dropdown = &GameObject::create("Dropdown", withdrawPanel).addComponent<UIDropdown>();
        // SATS comes first and is what gets sent when a test leaves the dropdown alone.
        dropdown->options = {"SATS", "BTC"};
        amount = &GameObject::create("Amount", withdrawPanel).addComponent<UIInputField>();
        ui.dropdown = dropdown;
        ui.inputField = amount;
        // Sits on the screen and not on the withdraw panel, so hiding that panel does not
        // deactivate the object that carries it.
        withdraw = &screen.addComponent<Withdraw>();
        withdraw->InstallPanel = install;
        withdraw->WithdrawPanel = withdrawPanel;
        withdraw->clientId = "game-7";
        tw.frame();
    }
};

// A handler that writes each argument it gets on a line of its own.
fs::path recordingHandler(const fs::path& dir) {
    // The script writes to "args" beside itself. The quoted "$@" keeps an argument with spaces on
    // one line, so the number of lines tells how many arguments came.
    fs::path script = dir / "wallet-handler";
    // The stream is a temporary, closed at the end of this statement. The script is thus complete,
    // and no longer open for writing, when it is started.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << (dir / "args").string() << "\"\n";
    // Gives the owner the right to execute, which a newly written file does not have.
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WithdrawHandOff, StartsTheWalletHandlerWithTheActionAndTheLinkAsTwoArguments) {
    TempDir dir;
    // Maps a package name to the program that stands for the app and the actions it takes.
    DesktopAndroid android({{kWalletPackage, {recordingHandler(dir.path).string(), {kWalletWithdrawAction}}}});
    Panel p;
    // Text a shell would act on reaches the handler as it was typed, inside the link.
    p.amount->setText("1 $(touch pwned)&clientId=x");
    p.withdraw->WithdrawBTN();
    // The handler is a process of its own, so its output is read only after this wait.
    android.waitForStarted();
    EXPECT_EQ(readFile(dir.path / "args"),
              "com.tarnwick.marulwallet.WITHDRAW\n"
              "android-app://com.tarnwick.marulwallet/withdraw?amount=1%20%24%28touch%20pwned%29%26clientId%3Dx"
              "&symbol=SATS&clientId=game-7\n");
    // A shell expanding the typed text would have run touch and left this file in the working
    // directory.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(p.install->activeSelf());
    EXPECT_TRUE(p.withdrawPanel->activeSelf());
}

// Each way of having no usable handler must end alike: install panel shown, withdraw panel hidden,
// nothing started. The last case has a working program under another package name, so it is the
// package that counts.
TEST(WithdrawHandOff, AMissingWalletAppShowsTheInstallPanelInsteadOfTheWithdrawPanel) {
    TempDir dir;
    const fs::path handler = recordingHandler(dir.path);
    // Left without the right to execute, unlike the recording handler.
    fs::path notExecutable = dir.path / "plain-file";
    std::ofstream(notExecutable) << "#!/bin/sh\n";
    struct Case {
        const char* name;
        std::map<std::string, DesktopApp> apps;
    };
    const Case cases[] = {
        {"no handler configured", {}},
        {"handler program missing", {{kWalletPackage, {(dir.path / "gone").string(), {kWalletWithdrawAction}}}}},
        {"handler not executable", {{kWalletPackage, {notExecutable.string(), {kWalletWithdrawAction}}}}},
        {"another package's handler", {{"com.other.app", {handler.string(), {kWalletWithdrawAction}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopAndroid android(c.apps);
        Panel p;
        p.amount->setText("0.00000001234");
        // Starts after the panel is set up, so the line found below comes from the button press.
        LogCapture log;
        p.withdraw->WithdrawBTN();
        android.waitForStarted();
        EXPECT_TRUE(p.install->activeSelf());
        EXPECT_FALSE(p.withdrawPanel->activeSelf());
        EXPECT_FALSE(fs::exists(dir.path / "args")) << "nothing was started";
        EXPECT_TRUE(log.contains("Package response: False"));
    }
}

// Answers the package query from a script of answers, and counts the questions.
class ScriptedAndroid : public AndroidBridge {
public:
    // One answer for each query, in the order asked; a query beyond the last makes at() throw.
    std::vector<bool> installed;
    int asked = 0;
    std::vector<std::pair<std::string, std::string>> started;
    // A "no" is told by throwing PackageNotFound, not by an empty result. The count goes up before
    // the answer is read, so it includes the queries that throw.
    std::string getPackageInfo(const std::string& name) override {
        bool yes = installed.at(static_cast<std::size_t>(asked++));
        if (!yes) throw PackageNotFound(name);
        return "PackageInfo " + name;
    }
    // Records the action and the link in that order and reports success without starting anything.
    bool startActivity(const std::string& action, const std::string& uri) override {
        started.emplace_back(action, uri);
        return true;
    }
    void share(const ShareRequest&) override {}
};

TEST(WithdrawHandOff, TheInstalledCheckRunsTwiceAndTheSecondAnswerDecides) {
    struct Case {
        std::vector<bool> answers;
        bool handedOff;
    };
    // The mixed rows settle it: yes then no shows the install panel, and no then yes still hands
    // off.
    const Case cases[] = {{{true, true}, true}, {{true, false}, false}, {{false, true}, true}, {{false, false}, false}};
    for (const Case& c : cases) {
        ScriptedAndroid android;
        android.installed = c.answers;
        Panel p;
        p.amount->setText("");  // an empty amount still hands off
        p.withdraw->WithdrawBTN();
        EXPECT_EQ(android.asked, 2);
        EXPECT_EQ(android.started.size(), c.handedOff ? 1u : 0u);
        EXPECT_EQ(p.install->activeSelf(), !c.handedOff);
        if (c.handedOff)
            EXPECT_EQ(android.started[0].second,
                      "android-app://com.tarnwick.marulwallet/withdraw?amount=&symbol=SATS&clientId=game-7");
    }
}

TEST(WithdrawHandOff, TheChosenCurrencyIsLoggedAndSent) {
    ScriptedAndroid android;
    android.installed = {true, true};
    Panel p;
    // Must be in place before setValue, because the choice is logged when it changes and not when
    // the button is pressed.
    LogCapture log;
    p.dropdown->setValue(1);
    EXPECT_TRUE(log.contains("Selected: BTC"));
    p.amount->setText("3");
    p.withdraw->WithdrawBTN();
    ASSERT_EQ(android.started.size(), 1u);
    EXPECT_EQ(android.started[0].first, kWalletWithdrawAction);
    // The & on both sides makes this match the whole value and not just its beginning.
    EXPECT_NE(android.started[0].second.find("&symbol=BTC&"), std::string::npos);
}

}  // namespace
}  // namespace orv
