// The texts' languages: the plural rules of the catalogs' headers, the compiled catalogs as the
// game reads them (the built-in ones and broken ones), the language a locale asks for, and the
// shipped translations' completeness.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/texts.h"

namespace orv {
namespace {

// Follows a text from its English form to the player's language. A plural rule is parsed from a
// catalog's header and picks a form for a count, a catalog is read from its binary form and
// searched by the English text, a language is chosen from the locale and settings, and tr, trn and
// trnf put these together. The parser tests build their catalogs in memory with moFile, while the
// later ones use those built into the game. The current language is shared by the whole process,
// so tests that switch it use InLanguage, which sets it back to English.
struct PluralCase {
    const char* header;
    std::vector<std::pair<std::uint64_t, int>> forms;  // n, form
};

TEST(PluralRule, GivesEachCountTheFormOfItsLanguage) {
    // In the Russian rule, 12 ends in 2 but 12 % 100 is neither below 10 nor at least 20, so it
    // falls through to form 2, while 22 gets form 1. In the last rule, n = 3 makes !(n == 1) equal
    // to 1, and 1 * 1 + 0 - 0 / 1 is 1.
    const PluralCase cases[] = {
        // English, German, Spanish: only 1 is singular, 0 takes the plural ("0 moves").
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {11, 1}, {1000000, 1}}},
        // Brazilian Portuguese: 0 and 1 are singular ("0 movimento"), from 2 on plural.
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {21, 1}}},
        // Russian's three forms: every operator of the language, precedence and the choice.
        {" nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {4, 1}, {12, 2}, {22, 1}, {5, 2}, {0, 2}, {111, 2}}},
        // One form only, and a rule that names a form past the last (the last is taken).
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        {"nplurals=2; plural=n;", {{0, 0}, {1, 1}, {5, 1}}},
        {"nplurals=2; plural=!(n == 1) * 1 + 0 - 0 / 1;", {{1, 0}, {3, 1}}},
    };
    for (const PluralCase& c : cases) {
        const PluralRule rule = PluralRule::parse(c.header);
        for (auto [n, form] : c.forms) EXPECT_EQ(rule.formFor(n), form) << c.header << " n=" << n;
    }
}

TEST(PluralRule, RefusesAHeaderItCannotRead) {
    // Each header has a single fault, such as a missing part, a count of zero, an open
    // parenthesis, a choice without its second half or an unknown name, so none can be refused for
    // another's reason.
    for (const char* header :
         {"plural=(n != 1);", "nplurals=2;", "nplurals=0; plural=0;", "nplurals=2; plural=(n != 1;",
          "nplurals=2; plural=n ? 1;", "nplurals=2; plural=n !! 1;", "nplurals=2; plural=m;", "nplurals=2; plural=;"})
        EXPECT_THROW((void)PluralRule::parse(header), CatalogError) << header;
}

// A compiled catalog written here, in the layout msgfmt writes: header, then the strings' tables.
std::string moFile(const std::vector<std::pair<std::string, std::string>>& messages) {
    const auto n = static_cast<std::uint32_t>(messages.size());
    // Seven words make the 28-byte header: magic number, revision, count, the offsets of the two
    // tables, then the size and offset of a hash table, which is left empty. A table entry is a
    // length and an offset, 8 bytes together, so with n = 2 the tables start at 28 and 44 and the
    // strings at 60.
    std::vector<std::uint32_t> words{0x950412de, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
    std::string strings;
    std::vector<std::uint32_t> originals, translations;
    std::uint32_t at = 28 + 16 * n;
    for (const auto& [id, str] : messages) {
        // The length leaves out the closing zero byte, but the offset must step over it: "Play" is
        // entered as 4 and moves at on by 5. The zero byte between a singular and its plural does
        // count in the length.
        originals.insert(originals.end(), {static_cast<std::uint32_t>(id.size()), at});
        strings += id + '\0';
        at += static_cast<std::uint32_t>(id.size() + 1);
    }
    // A second pass, because the translations' bytes follow those of all the originals; at simply
    // carries on from where the first pass stopped.
    for (const auto& [id, str] : messages) {
        translations.insert(translations.end(), {static_cast<std::uint32_t>(str.size()), at});
        strings += str + '\0';
        at += static_cast<std::uint32_t>(str.size() + 1);
    }
    words.insert(words.end(), originals.begin(), originals.end());
    words.insert(words.end(), translations.begin(), translations.end());
    std::string bytes(words.size() * 4, '\0');
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes + strings;
}

TEST(MessageCatalog, FindsTextsAndPluralFormsByTheirEnglishText) {
    using namespace std::string_literals;
    // The message with the empty id is the header that carries the plural rule. The s suffix keeps
    // what follows the \0 in a plural text; a plain literal would be cut off there.
    const MessageCatalog c = MessageCatalog::parse(moFile({
        {"", "Language: pt_BR\nPlural-Forms: nplurals=2; plural=(n > 1);\n"},
        {"Play", "Jogar"},
        {"{} move\0{} moves"s, "{} movimento\0{} movimentos"s},
        {"Untranslated", ""},
    }));
    ASSERT_NE(c.find("Play"), nullptr);
    EXPECT_EQ(*c.find("Play"), "Jogar");
    EXPECT_EQ(c.find("Pause"), nullptr);
    EXPECT_EQ(c.find("Untranslated"), nullptr);  // an empty translation is none
    // Plurals are looked up by the English singular alone. The Portuguese rule n > 1 gives 0 the
    // first form, where English would take the second.
    EXPECT_EQ(*c.findPlural("{} move", 0), "{} movimento");
    EXPECT_EQ(*c.findPlural("{} move", 2), "{} movimentos");
    EXPECT_EQ(c.findPlural("Play", 2), nullptr);  // not a text with a plural
    EXPECT_EQ(c.entries().size(), 3u);
}

TEST(MessageCatalog, RefusesBrokenFilesWithTheReason) {
    using namespace std::string_literals;
    const std::string good = moFile({{"", "Plural-Forms: nplurals=2; plural=(n != 1);\n"}, {"Play", "Spielen"}});
    std::string wrongMagic = good;
    wrongMagic[0] = 'x';
    std::string pastTheEnd = good;
    // 28 skips the header, 8 the first entry and 4 the second entry's length. On a little-endian
    // machine this is the offset's lowest byte, so 61 becomes 255 in a file of 118 bytes.
    pastTheEnd[28 + 8 + 4] = static_cast<char>(0xff);  // the second original's offset
    // The cuts are chosen by size: 20 bytes are fewer than the header's 28, and taking 6 from the
    // end cuts into "Spielen", the last string. The last row declares three forms but brings two.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {good.substr(0, 20), "shorter than its header"},
        {wrongMagic, "wrong magic number"},
        {good.substr(0, good.size() - 6), "past its end"},
        {pastTheEnd, "past its end"},
        {moFile({{"", "Plural-Forms: nplurals=3; plural=n;\n"}, {"{} move\0{} moves"s, "a\0b"s}}), "plural forms"},
    };
    for (const auto& c : cases) {
        try {
            (void)MessageCatalog::parse(c.bytes);
            ADD_FAILURE() << "accepted: " << c.why;
        } catch (const CatalogError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

struct LocaleCase {
    std::map<std::string, std::string> env;
    const char* language;
};

TEST(Languages, TheSystemLocaleChoosesTheLanguage) {
    const LocaleCase cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_AT.UTF-8@euro"}}, "de"},
        {{{"LANG", "es_MX.UTF-8"}}, "es"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},  // the Portuguese the game has
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        // LC_ALL over LC_MESSAGES over LANG.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "pt_BR.UTF-8"}}, "pt_BR"},
        // LANGUAGE's list: the first language spoken here, unless the locale is C.
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de:es"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:it"}}, "de"},
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},
        {{{"LANGUAGE", "de"}}, "en"},
    };
    for (const LocaleCase& c : cases) {
        // Takes the place of getenv and returns null for a variable the row does not list, so the
        // result does not depend on the environment the tests run in.
        const std::string found = texts::fromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(found, c.language) << shown;
    }
}

TEST(Languages, TheCommandLineOverTheSettingOverTheTestLanguageOverTheSystem) {
    EXPECT_EQ(texts::choose("de", "es", "pt_BR", "en"), "de");
    EXPECT_EQ(texts::choose("", "es", "pt_BR", "de"), "es");
    // Case and hyphen do not matter in what is asked for; the answer is the code as the game
    // spells it.
    EXPECT_EQ(texts::choose("", "", "pt-br", "de"), "pt_BR");
    EXPECT_EQ(texts::choose("", "", "", "de"), "de");
    EXPECT_EQ(texts::choose("", "klingon", "", "es"), "es");  // an unknown setting is passed over
    EXPECT_EQ(texts::choose("", "", "", ""), "en");
}

// TearDown runs even when an assertion has ended the test early, so a failure here does not leave
// later tests in another language.
class InLanguage : public ::testing::Test {
protected:
    void TearDown() override { texts::use("en"); }
};

TEST_F(InLanguage, PluralsTakeEachLanguagesForm) {
    // Zero tells the languages apart: Portuguese takes the singular where the others take the
    // plural. The count is signed but the rule works on unsigned numbers, so -2 checks that a
    // negative count still gets a sensible form.
    const struct {
        const char* language;
        std::int64_t n;
        const char* text;
    } cases[] = {
        {"en", 1, "Continue with 1 more move?"},          {"en", 0, "Continue with 0 more moves?"},
        {"de", 1, "Mit 1 Zug mehr weiterspielen?"},       {"de", 5, "Mit 5 Zügen mehr weiterspielen?"},
        {"es", 0, "¿Seguir con 0 movimientos más?"},      {"es", 1, "¿Seguir con 1 movimiento más?"},
        {"pt_BR", 0, "Continuar com mais 0 movimento?"},  {"pt_BR", 1, "Continuar com mais 1 movimento?"},
        {"pt_BR", 2, "Continuar com mais 2 movimentos?"}, {"pt_BR", -2, "Continuar com mais -2 movimentos?"},
    };
    for (const auto& c : cases) {
        texts::use(c.language);
        // The count is passed twice: the first one picks the form, the second fills the
        // placeholder.
        EXPECT_EQ(trnf("Continue with {} more move?", "Continue with {} more moves?", c.n, c.n), c.text) << c.language;
    }
}

TEST_F(InLanguage, ATextWithoutTranslationStaysEnglishAndABrokenOneFallsBackToIt) {
    texts::use("de");
    EXPECT_EQ(tr("Play"), "Spielen");
    EXPECT_EQ(tr("A text no catalog has"), "A text no catalog has");
    // trn chooses between the two texts but leaves the placeholder unfilled. Without a translation
    // the English rule decides, so 3 takes the plural.
    EXPECT_EQ(trn("{} apple", "{} apples", 3), "{} apples");
    // A translation whose placeholders do not fit the arguments shows the English text.
    EXPECT_EQ(texts::format("{1} Äpfel", "{} apples", 3), "3 apples");
    // An unknown language switches to English; it does not leave the German set above in force.
    texts::use("klingon");
    EXPECT_EQ(texts::current(), "en");
    EXPECT_EQ(tr("Play"), "Play");
}

// The placeholders of a text: each "{...}" in order of appearance, sorted.
std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex braces(R"(\{[^{}]*\})");
    // A multiset ignores order but keeps repeats, so a translation may rearrange its placeholders
    // but may not drop or double one.
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), braces); it != std::sregex_iterator(); ++it)
        out.insert(it->str() == "{}" ? "{}" : it->str());
    return out;
}

TEST(Catalogs, EveryTextIsTranslatedInEveryLanguageWithItsPlaceholders) {
    const MessageCatalog& english = texts::english();
    // With an empty English catalog the loops below would check nothing and still pass.
    ASSERT_GT(english.entries().size(), 100u);
    for (const texts::Language& language : texts::languages()) {
        if (language.code == "en") continue;
        const MessageCatalog* catalog = texts::catalog(language.code);
        ASSERT_NE(catalog, nullptr) << language.code;
        // The counts 1 and 2 tried below reach both forms of a two-form language. A language with
        // more forms would need further counts, and this check makes that visible.
        EXPECT_EQ(catalog->pluralRule().forms(), 2) << language.code;
        for (const MessageCatalog::Entry& e : english.entries()) {
            if (e.msgidPlural.empty()) {
                const std::string* s = catalog->find(e.msgid);
                ASSERT_NE(s, nullptr) << "locale/" << language.code << ".po lacks a translation of \"" << e.msgid
                                      << "\"";
                EXPECT_EQ(placeholders(*s), placeholders(e.msgid)) << language.code << ": " << *s;
                continue;
            }
            for (std::uint64_t n : {1u, 2u}) {
                const std::string* s = catalog->findPlural(e.msgid, n);
                ASSERT_NE(s, nullptr) << "locale/" << language.code << ".po lacks a translation of \"" << e.msgid
                                      << "\" for " << n;
                // The form for 1 is compared with the English singular and the form for 2 with the
                // plural, since the two English texts need not hold the same placeholders.
                EXPECT_EQ(placeholders(*s), placeholders(n == 1 ? e.msgid : e.msgidPlural))
                    << language.code << ": " << *s;
            }
        }
    }
}

}  // namespace
}  // namespace orv
