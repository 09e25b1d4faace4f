// The game's texts in the player's language. The texts are written in English in the code and the
// content; the translations are gettext catalogs (locale/*.po, compiled into the game at build
// time), looked up by the English text. `tr("Play")` gives the text in the language in use,
// `trn("{} move", "{} moves", n)` the form of a number's plural that the language wants, and
// `trf`/`trnf` format the numbers into it. Per thread, like every process-wide value of the game:
// a world that chose no language speaks English.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace orv {

class CatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which of a language's plural forms a count takes: the C expression of a catalog's
// "Plural-Forms" header ("nplurals=2; plural=(n > 1);").
class PluralRule {
public:
    // English's rule (1 is singular, everything else plural).
    PluralRule();
    // Throws CatalogError saying what is wrong with the header.
    [[nodiscard]] static PluralRule parse(std::string_view header);
    [[nodiscard]] int forms() const { return forms_; }
    // The form for `n`, from 0; a rule that names a form past the last gives the last.
    [[nodiscard]] int formFor(std::uint64_t n) const;

    struct Node;

private:
    int forms_ = 2;
    std::shared_ptr<const Node> expression_;
};

// One compiled catalog (a gettext .mo file): the translations by their English text.
class MessageCatalog {
public:
    MessageCatalog() = default;
    // Reads the bytes of a .mo file. Throws CatalogError naming what is broken.
    [[nodiscard]] static MessageCatalog parse(std::string_view bytes);

    // The translation of `msgid`, or nullptr when the catalog has none.
    [[nodiscard]] const std::string* find(std::string_view msgid) const;
    // The translation of a text with a plural for `n`, or nullptr when the catalog has none.
    [[nodiscard]] const std::string* findPlural(std::string_view singular, std::uint64_t n) const;
    [[nodiscard]] const PluralRule& pluralRule() const { return plural_; }

    struct Entry {
        std::string msgid;
        std::string msgidPlural;          // empty for a text without a plural
        std::vector<std::string> msgstr;  // one per plural form (one for a text without)
    };
    // Every message but the header, in the catalog's order.
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> byId_;
    PluralRule plural_;
};

namespace texts {

// A language the game speaks: its code ("pt_BR") and its own name for itself ("Português (Brasil)").
struct Language {
    std::string code;
    std::string name;
};

// English first, then the translations, in the order of the settings' choice.
[[nodiscard]] const std::vector<Language>& languages();
// The language of `code` among them, given as a locale names it ("de_DE.UTF-8", "pt-br", "es_MX",
// "pt"), or the empty text when the game does not speak it.
[[nodiscard]] std::string match(std::string_view code);
// The language the system's locale asks for: the first language of LANGUAGE that the game speaks
// (gettext's list, read unless the locale is "C"), else the one of LC_ALL, LC_MESSAGES or LANG,
// the first of them that is set; English when none is spoken here.
[[nodiscard]] std::string fromEnvironment(const std::function<const char*(const char*)>& getenv);
// The language chosen, in order: the command line's, the player's setting, a test language of the
// build's debug settings, the system's. Unknown names are passed over.
[[nodiscard]] std::string choose(std::string_view commandLine, std::string_view setting, std::string_view testLanguage,
                                 std::string_view system);

// The built-in catalog of a language; nullptr for English and any language the game does not speak.
[[nodiscard]] const MessageCatalog* catalog(std::string_view code);
// The English catalog: every text the game translates, each its own translation.
[[nodiscard]] const MessageCatalog& english();

// The language in use on this thread ("en" until one is chosen).
[[nodiscard]] const std::string& current();
// Uses `code` from now on, on this thread; an unknown code means English.
void use(std::string_view code);

}  // namespace texts

// `msgid` in the language in use (itself when it has no translation).
[[nodiscard]] std::string tr(std::string_view msgid);
// The form of a text with a plural for `n`: `singular` or `plural` in English.
// A negative count takes the form of its size.
[[nodiscard]] std::string trn(std::string_view singular, std::string_view plural, std::int64_t n);

namespace texts {
// Formats `translated` with the arguments; should a translation's placeholders not fit them, the
// English text is formatted instead, so that a translator's slip shows English rather than failing.
template <typename... Args>
[[nodiscard]] std::string format(std::string_view translated, std::string_view english, Args&&... args) {
    try {
        return fmt::format(fmt::runtime(translated), args...);
    } catch (const fmt::format_error&) {
        return fmt::format(fmt::runtime(english), args...);
    }
}
}  // namespace texts

// Marks a text for the catalogs where the call that translates it is given a value rather than the
// text itself (a table of texts): `N_("Play")`, `NP_("{} move", "{} moves")`.
struct PluralText {
    std::string_view singular, plural;
};
[[nodiscard]] constexpr std::string_view N_(std::string_view text) { return text; }
[[nodiscard]] constexpr PluralText NP_(std::string_view singular, std::string_view plural) {
    return {singular, plural};
}

// `tr` of a text with placeholders ("{}", "{0}"), formatted with the arguments.
template <typename... Args>
[[nodiscard]] std::string trf(std::string_view msgid, Args&&... args) {
    return texts::format(tr(msgid), msgid, std::forward<Args>(args)...);
}
// `trn` for `n`, formatted with the arguments (usually `n` first).
template <typename... Args>
[[nodiscard]] std::string trnf(std::string_view singular, std::string_view plural, std::int64_t n, Args&&... args) {
    return texts::format(trn(singular, plural, n), n == 1 || n == -1 ? singular : plural, std::forward<Args>(args)...);
}

}  // namespace orv
