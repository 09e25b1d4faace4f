// The game's texts in each of its languages, as a player meets them: a tour of the real scenes
// (the start screen, the wallet, the exit panel, the daily reward and its wheel, the map, the
// shops, a level's start popup, its tutorial, the level, the pause, the continue offer and the failed popup,
// the settings) collects every text drawn on the way. Each must be a text of the language's
// catalog (its numbers aside), so that a text left out of the catalogs or never looked up shows
// here; and each must fit the box it is drawn in, as the renderer wraps it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/command_line.h"
#include "app/scenes.h"
#include "backends/sdl/sdl_front_end.h"
#include "backends/sdl/sdl_renderer.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/daily_reward.h"
#include "gui/game_language.h"
#include "gui/init_script.h"
#include "gui/play_view.h"
#include "platform/android.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/texts.h"
#include "platform/ui_pointer.h"
#include "platform/ui_widgets.h"
#include "platform/web.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

struct Drawn {
    std::string stop, path, text;
    Vec2 box{};        // the UI element's box; zero for a world text
    int fontSize = 0;  // UI texts
};

std::string pathOf(const GameObject& obj) {
    std::string path = obj.name;
    for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// The tour, in the language in use; every text drawn at each stop.
class Tour {
public:
    Tour(const std::string& language, bool landscape) {
        texts::use(language);
        if (landscape) tw.world.setScreenSize(1280, 720);
        pref::Gems.set(1234);
        // Level 1 won: the map opens the day's reward, and level 2 is open.
        pref::LevelStars(1).set(3);
        pref::ReachedLevel.set(2);
        registerScenes(tw.world);
        tw.world.loadScene("main");
        tw.frame();
    }
    ~Tour() { texts::use("en"); }

    std::vector<Drawn> walk() {
        tw.runFor(1);
        look("start screen");
        tap("Wallet");
        tw.frame();
        look("wallet");
        tap("AmountInput");
        tw.world.input().typeText("1");
        tw.frame();
        look("wallet, a wrong amount");
        tw.world.findActive("AmountInput")->getComponent<UIInputField>()->setText("0.00000001234");
        tw.frame();
        tap("WithdrawBtn");
        look("wallet app missing");
        tap("CenterBtn");
        tap("Close");
        key(Key::Escape);
        look("exit panel");
        tap("Stay");

        tap("Play");
        EXPECT_TRUE(tw.runUntil([&] { return tw.world.findActive("Daily") != nullptr; }, 5));
        tw.runFor(1);
        look("daily reward");
        tap("Claim");
        look("daily reward claimed");
        tw.frame();
        tap("Spin");
        tw.frame();
        tap("Spin");
        if (GameObject* daily = tw.world.findActive("Daily")) {
            DailyPanel& panel = *daily->getComponent<DailyPanel>();
            tw.runFor(panel.spinSeconds + 0.5);
            look("bonus wheel");
            // What the result line says of every sector and every day, in its own box.
            for (const DailyGift& gift : panel.reward->record().wheel) {
                panel.result->text = DailyPanel::WonText(gift);
                look("bonus wheel, every prize");
            }
            for (std::size_t day = 0; day < panel.reward->record().streak.size(); ++day) {
                panel.result->text =
                    DailyPanel::ClaimedText(static_cast<int>(day + 1), panel.reward->record().streak[day]);
                look("daily reward, every day");
            }
        }
        tap("Close");
        tw.runFor(1);
        look("map");

        tapLevel(2);
        tw.runFor(1);
        look("start popup");
        tap("Boost1");  // none owned: the boost's shop
        tw.runFor(1);
        look("boost shop");
        tap("BuyBoost");
        look("boost bought");
        tw.runFor(3);
        tap("Play");
        EXPECT_TRUE(tw.runUntil([&] { return tw.world.findActive("PrePlay") != nullptr; }, 10));
        tw.runFor(0.5);
        look("before play");
        // Level 2 teaches with a hand: each step's text is drawn, and its move starts play.
        EXPECT_TRUE(tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Tutorial; }, 20));
        tw.runFor(1);
        look("tutorial");
        for (int step = 0; step < 4 && LevelManager::THIS->tutorialFrom; ++step) {
            look("tutorial");
            swipe(LevelManager::THIS->tutorialFrom->worldPosition(), LevelManager::THIS->tutorialTo->worldPosition());
            tw.runFor(4);
        }
        EXPECT_TRUE(tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Playing; }, 20));
        tw.runFor(1);
        look("level");
        tap("Pause");
        tw.runFor(1);
        look("pause");
        tap("Play");
        EXPECT_TRUE(tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Playing; }, 10));

        PlayView::setLimit(0);  // out of moves
        LevelManager::THIS->CheckWinLose();
        EXPECT_TRUE(tw.runUntil([&] { return tw.world.findActive("GiveUp") != nullptr; }, 10));
        tw.runFor(0.5);
        look("continue offer");
        tap("GiveUp");
        EXPECT_TRUE(tw.runUntil([&] { return tw.world.findActive("MenuFailed") != nullptr; }, 10));
        tw.runFor(1);
        look("level failed");
        tap("Map");
        EXPECT_TRUE(tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Map; }, 10));
        tw.runFor(2);

        // A won level's gems reward, as the win shows it.
        EXPECT_NE(InitScript::Instance, nullptr);
        if (InitScript::Instance) InitScript::Instance->ShowGemsReward(10);
        tw.runFor(1);
        EXPECT_NE(tw.world.findActive("Reward"), nullptr);
        look("level reward");
        tap("Collect");
        tw.runFor(1);
        for (auto popup : {&MenuReference::GemsShop, &MenuReference::LiveShop}) {
            MenuReference::show(MenuReference::THIS->*popup);
            tw.runFor(1);
            look((MenuReference::THIS->*popup)->name);
            tap("Close");
            tw.runFor(1);
        }
        MenuReference::show(MenuReference::THIS->GemsShop);
        tw.runFor(1);
        tap("Buy");  // the first pack: no store to buy it from
        look("a pack that cannot be bought");
        tw.runFor(3);

        tap("SettingsButton");
        tw.runFor(1);
        look("settings");
        return std::move(seen_);
    }

private:
    void look(const std::string& stop) {
        for (UIText* t : tw.world.findObjectsOfType<UIText>()) {
            if (!t->enabled() || t->text.empty()) continue;
            // What the player typed and the coin chosen are not the game's words.
            if (const GameObject* holder = t->gameObject().parent();
                holder && (holder->getComponent<UIInputField>() || holder->getComponent<UIDropdown>()))
                continue;
            // Where and how large it is drawn on this screen (a landscape one scales groups of them).
            const UIRect* rect = t->getComponent<UIRect>();
            const ScreenRect placed = rect ? rect->onScreen() : ScreenRect{};
            seen_.push_back({stop, pathOf(t->gameObject()), t->text, rect ? placed.size : Vec2{},
                             static_cast<int>(std::lround(static_cast<float>(t->fontSize) * placed.scale))});
        }
        for (TextMesh* t : tw.world.findObjectsOfType<TextMesh>())
            if (t->enabled() && !t->text.empty()) seen_.push_back({stop, pathOf(t->gameObject()), t->text});
    }
    void tap(const std::string& name) {
        GameObject* obj = tw.world.findActive(name);
        ASSERT_NE(obj, nullptr) << name;
        pointer.tap(obj->getComponent<UIRect>()->onScreen().center);
        tw.runFrames(2);  // the release is read before the next press
    }
    void key(Key k) {
        tw.world.input().keyDown(k);
        tw.frame();
        tw.world.input().keyUp(k);
        tw.frame();
    }
    void swipe(Vec3 from, Vec3 to) {
        const Vec2 a = Camera::main()->worldToScreenPoint(from), b = Camera::main()->worldToScreenPoint(to);
        pointer.down(a);
        tw.frame();
        pointer.move(b);
        tw.runFrames(3);
        pointer.up(b);
        tw.runFrames(2);
    }
    void tapLevel(int number) {
        GameObject* button = tw.world.findActive("Level" + std::to_string(number));
        ASSERT_NE(button, nullptr);
        const Vec2 at = Camera::main()->worldToScreenPoint(button->transform().position());
        pointer.down(at);
        tw.frame();
        pointer.move(at);
        tw.frame();
        pointer.up(at);
        tw.runFrames(2);
    }

    testing::TestWorld tw;
    LocalWebRequests web;
    DesktopAndroid android;  // no wallet app installed
    UIPointer pointer{tw.world};
    std::vector<Drawn> seen_;
};

// A catalog's text as a pattern over what is drawn: its placeholders stand for anything.
std::regex patternOf(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t end = text.find('}', i);
            if (end != std::string::npos) {
                out += "(.+)";
                i = end;
                continue;
            }
        }
        if (special.find(text[i]) != std::string::npos) out += '\\';
        out += text[i];
    }
    return std::regex(out);
}

std::vector<std::regex> catalogPatterns(const std::string& language) {
    const MessageCatalog* catalog = language == "en" ? &texts::english() : texts::catalog(language);
    std::vector<std::regex> out;
    for (const MessageCatalog::Entry& e : catalog->entries())
        for (const std::string& s : e.msgstr) out.push_back(patternOf(s));
    return out;
}

// What is no word of a language: numbers with their signs and separators ("+5", "x3", "1.234K",
// "02:30", "0.00000001234"), the close mark, the game's name, the coins' symbols and each
// language's own name on the settings' button.
bool languageFree(const std::string& text) {
    static const std::regex number(R"([-+x]?[0-9]+([.,:][0-9]+)*[K%]?)");
    static const std::set<std::string> names = [] {
        std::set<std::string> n{"X", "Orvanta", "BTC", "BNB", "ETH", "SHIB", "SOL", "SATS"};
        for (const texts::Language& l : texts::languages()) n.insert(l.name);
        return n;
    }();
    return std::regex_match(text, number) || names.count(text) > 0;
}

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A language, on a portrait or a landscape screen.
class Texts : public ::testing::TestWithParam<std::tuple<std::string, bool>> {
protected:
    [[nodiscard]] const std::string& language() const { return std::get<0>(GetParam()); }
    [[nodiscard]] std::vector<Drawn> walk() const { return Tour(language(), std::get<1>(GetParam())).walk(); }
};

TEST_P(Texts, EveryDrawnTextIsATextOfTheLanguagesCatalog) {
    const std::vector<Drawn> drawn = walk();
    const std::vector<std::regex> patterns = catalogPatterns(language());
    std::set<std::string> stops;
    for (const Drawn& d : drawn) stops.insert(d.stop);
    EXPECT_GE(stops.size(), 25u) << "the tour did not reach every stop";
    for (const Drawn& d : drawn) {
        const std::string text = trimmed(d.text);
        if (text.empty() || languageFree(text)) continue;
        const bool known = std::any_of(patterns.begin(), patterns.end(),
                                       [&](const std::regex& p) { return std::regex_match(text, p); });
        EXPECT_TRUE(known) << d.stop << ": " << d.path << " shows \"" << d.text << "\", not a text of the "
                           << language() << " catalog";
    }
}

// The texts' font, opened as the renderer opens it.
class Font {
public:
    Font() {
        TTF_Init();
        path_ = RenderSettings{}.fontPath;
    }
    ~Font() {
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }
    // The size of `text` drawn at `pixels` wrapped at `wrap`, as the renderer's texture has it.
    [[nodiscard]] Vec2 measure(const std::string& text, int pixels, int wrap) {
        TTF_Font*& f = fonts_[pixels];
        if (!f) f = TTF_OpenFont(path_.c_str(), pixels);
        if (!f) return {};
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
        if (!s) return {};
        const Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
        return size;
    }
    [[nodiscard]] int lineHeight(int pixels) {
        TTF_Font*& f = fonts_[pixels];
        if (!f) f = TTF_OpenFont(path_.c_str(), pixels);
        return f ? TTF_FontLineSkip(f) : 0;
    }

private:
    std::string path_;
    std::map<int, TTF_Font*> fonts_;
};

TEST_P(Texts, EveryDrawnTextFitsItsBox) {
    const std::vector<Drawn> drawn = walk();
    Font font;
    ASSERT_GT(font.lineHeight(30), 0) << "the font did not open";
    for (const Drawn& d : drawn) {
        if (d.box.x <= 0) continue;  // world texts (the map's numbers) have no box
        const Vec2 size = font.measure(d.text, d.fontSize, static_cast<int>(d.box.x));
        // No word runs out of the box's sides, and the lines stay within its height (a box lower
        // than one line holds that one line).
        const float height = std::max(d.box.y, static_cast<float>(font.lineHeight(d.fontSize)));
        EXPECT_LE(size.x, d.box.x + 1) << d.stop << ": " << d.path << " \"" << d.text << "\" is wider than its box";
        EXPECT_LE(size.y, height + 1) << d.stop << ": " << d.path << " \"" << d.text << "\" takes "
                                      << size.y / static_cast<float>(font.lineHeight(d.fontSize))
                                      << " lines, more than its box holds";
    }
}

// The texts the scenes are built with, in every popup and panel, shown or not yet (the complete
// popup, the reward, the boosts' info, the buy-moves offer, the words, the connectivity and loading
// panels, the timed round): each fits its box.
TEST_P(Texts, EveryTextTheScenesAreBuiltWithFitsItsBox) {
    texts::use(language());
    Font font;
    for (const char* scene : {"main", "game"}) {
        testing::TestWorld tw;
        if (std::get<1>(GetParam())) tw.world.setScreenSize(1280, 720);
        registerScenes(tw.world);
        tw.world.loadScene(scene);
        tw.runFrames(2);
        int checked = 0;
        for (UIText* t : tw.world.scene().root().getComponentsInChildren<UIText>(true)) {
            const UIRect* rect = t->getComponent<UIRect>();
            if (!rect || t->text.empty()) continue;
            const ScreenRect placed = rect->onScreen();
            const int pixels = static_cast<int>(std::lround(static_cast<float>(t->fontSize) * placed.scale));
            const Vec2 size = font.measure(t->text, pixels, static_cast<int>(placed.size.x));
            const float height = std::max(placed.size.y, static_cast<float>(font.lineHeight(pixels)));
            EXPECT_LE(size.x, placed.size.x + 1)
                << scene << ": " << pathOf(t->gameObject()) << " \"" << t->text << "\"";
            EXPECT_LE(size.y, height + 1) << scene << ": " << pathOf(t->gameObject()) << " \"" << t->text << "\" takes "
                                          << size.y / static_cast<float>(font.lineHeight(pixels)) << " lines";
            ++checked;
        }
        EXPECT_GT(checked, 20) << scene;
    }
    texts::use("en");
}

// Every level's tutorial line, in every language, fits the start popup's box for it.
TEST(LevelTexts, EveryLevelsTutorialLineFitsTheStartPopupInEveryLanguage) {
    Font font;
    testing::TestWorld tw;
    registerScenes(tw.world);
    tw.world.loadScene("game");
    tw.runFrames(2);
    GameObject* line = MenuReference::THIS && MenuReference::THIS->MenuPlay
                           ? MenuReference::THIS->MenuPlay->find("Image/TutorialText")
                           : nullptr;
    ASSERT_NE(line, nullptr);
    const UIRect& box = *line->getComponent<UIRect>();
    const int pixels = line->getComponent<UIText>()->fontSize;
    const float height = std::max(box.size.y, static_cast<float>(font.lineHeight(pixels)));
    int levels = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ORVANTA_ASSETS_DIR) / "Levels")) {
        if (!entry.path().filename().string().starts_with("Level_") || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (!level.is_object() || !level.contains("tutorial") || !level["tutorial"].is_string()) continue;
        ++levels;
        for (const texts::Language& language : texts::languages()) {
            texts::use(language.code);
            const std::string text = tr(level["tutorial"].get<std::string>());
            const Vec2 size = font.measure(text, pixels, static_cast<int>(box.size.x));
            EXPECT_LE(size.x, box.size.x + 1) << entry.path().filename() << " " << language.code << ": " << text;
            EXPECT_LE(size.y, height + 1)
                << entry.path().filename() << " " << language.code << ": \"" << text << "\" takes "
                << size.y / static_cast<float>(font.lineHeight(pixels)) << " lines";
        }
    }
    texts::use("en");
    EXPECT_GT(levels, 10);
}

TEST(LanguageSetting, TheSettingsButtonGoesOnToTheNextLanguageKeepsItAndBuildsTheSceneInIt) {
    testing::TestWorld tw;
    UIPointer pointer{tw.world};
    registerScenes(tw.world);
    tw.world.loadScene("game");
    tw.runFor(2);
    auto tap = [&](const std::string& name) {
        GameObject* obj = tw.world.findActive(name);
        ASSERT_NE(obj, nullptr) << name;
        pointer.tap(obj->getComponent<UIRect>()->center);
        tw.runFrames(2);
    };
    tap("SettingsButton");
    tw.runFor(1);
    ASSERT_NE(tw.world.findActive("Language"), nullptr);
    EXPECT_EQ(tw.world.findActive("Language")->find("Text")->getComponent<UIText>()->text, "English");
    tap("Language");
    tw.runFor(1);
    EXPECT_EQ(texts::current(), "de");
    EXPECT_EQ(pref::Language.get(tw.world.prefs()), "de");
    EXPECT_FALSE(tw.world.prefs().hasUnsavedChanges());
    EXPECT_EQ(tw.world.scene().name(), "game");  // built again, in German
    ASSERT_NE(tw.world.findActive("LifeTimer"), nullptr);
    EXPECT_EQ(tw.world.findActive("LifeTimer")->getComponent<UIText>()->text, "   Voll");
    tap("SettingsButton");
    tw.runFor(1);
    EXPECT_EQ(tw.world.findActive("Language")->find("Text")->getComponent<UIText>()->text, "Deutsch");
    EXPECT_EQ(tw.world.findActive("Settings")->find("Image/Title")->getComponent<UIText>()->text, "Einstellungen");
    // Round the languages and back to English.
    for (const char* next : {"es", "pt_BR", "en"}) {
        tap("Language");
        tw.runFor(1);
        EXPECT_EQ(texts::current(), next);
        tap("SettingsButton");
        tw.runFor(1);
    }
    // A game started later speaks the kept language, unless its command line says another.
    pref::Language.set(tw.world.prefs(), "es");
    EXPECT_EQ(GameLanguage::Choose(), "es");
    EXPECT_EQ(GameLanguage::Choose("pt_BR"), "pt_BR");
    texts::use("en");
}

TEST(LanguageSetting, TheCommandLineRefusesALanguageTheGameDoesNotSpeak) {
    std::ostringstream out, err;
    const char* argv[] = {"orvanta", "--headless", "--language", "fr", "--frames", "1"};
    SdlFrontEnd frontEnd;
    EXPECT_EQ(orvantaMain(6, argv, out, err, frontEnd), 2);
    EXPECT_NE(err.str().find("not a language of the game: fr"), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, Texts,
                         ::testing::Combine(::testing::Values("en", "de", "es", "pt_BR"), ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param) + (std::get<1>(info.param) ? "_landscape" : "_portrait");
                         });

}  // namespace
}  // namespace orv
