/*
 * Turns the bytes of compiled gettext catalogs into lookup tables by English text, and picks the
 * language whose table answers tr() and trn(). A catalog's plural rule is parsed once into a tree
 * of nodes and evaluated for each count asked about. The built-in catalogs are loaded on first
 * need into one table shared by the process, while the choice of language is kept per thread.
 * texts::use() makes that choice; until it is called, or when a lookup finds nothing, the English
 * text passed in is what comes back.
 */
#include "platform/texts.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/built_in_catalogs.h"
#include "platform/log.h"

namespace orv {

// ---- Plural rules ----

// A node of a plural expression: a number, `n`, or an operator over one to three operands.
struct PluralRule::Node {
    // The kind decides which fields count: Number uses value, Not uses a, Binary uses op with a
    // and b, and Choice uses a as the condition, b when it is non-zero and c when it is zero.
    enum class Kind { Number, N, Not, Binary, Choice } kind = Kind::Number;
    std::uint64_t value = 0;
    std::string op;
    std::shared_ptr<const Node> a, b, c;
};

namespace {

using NodePtr = std::shared_ptr<const PluralRule::Node>;
using Node = PluralRule::Node;

// A recursive-descent reader of the C operators gettext's plural expressions use, lowest
// precedence first: ?:, ||, &&, == !=, < > <= >=, + -, * / %, !, and parentheses.
class ExpressionReader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader. The finished tree holds no
    // view of it.
    explicit ExpressionReader(std::string_view text) : text_(text) {}

    // The whole text must be one expression: in "n 1" the choice ends after n, and the leftover 1
    // is an error rather than being ignored.
    NodePtr read() {
        NodePtr e = choice();
        skipSpace();
        if (at_ < text_.size()) fail("unexpected '" + std::string(1, text_[at_]) + "'");
        return e;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw CatalogError(fmt::format("plural expression \"{}\": {} at character {}", text_, why, at_ + 1));
    }
    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Consumes the operator only on a match, but skips the space before it either way. Callers can
    // therefore try one operator after another from the same place.
    bool take(std::string_view op) {
        skipSpace();
        if (text_.substr(at_, op.size()) != op) return false;
        // "<" is not the start of "<=", nor "!" of "!=", nor "|" of "||".
        if (op.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (op == "<" || op == ">" || op == "!" || op == "="))
            return false;
        at_ += op.size();
        return true;
    }
    static NodePtr binary(std::string op, NodePtr a, NodePtr b) {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Binary;
        n->op = std::move(op);
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    // Both branches are read by choice() again, which makes ?: group to the right: "n==1 ? 0 :
    // n==2 ? 1 : 2" becomes n==1 ? 0 : (n==2 ? 1 : 2).
    NodePtr choice() {
        NodePtr condition = orExpr();
        if (!take("?")) return condition;
        NodePtr yes = choice();
        if (!take(":")) fail("expected ':'");
        NodePtr no = choice();
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Choice;
        n->a = condition;
        n->b = yes;
        n->c = no;
        return n;
    }
    // This level and those below down to product() share one pattern: read an operand at the next
    // tighter level, then fold each further operator into left. That makes them group to the left,
    // so "n-2-1" is (n-2)-1.
    NodePtr orExpr() {
        NodePtr left = andExpr();
        while (take("||")) left = binary("||", left, andExpr());
        return left;
    }
    NodePtr andExpr() {
        NodePtr left = equality();
        while (take("&&")) left = binary("&&", left, equality());
        return left;
    }
    NodePtr equality() {
        NodePtr left = relation();
        for (;;) {
            if (take("==")) left = binary("==", left, relation());
            else if (take("!=")) left = binary("!=", left, relation());
            else return left;
        }
    }
    NodePtr relation() {
        NodePtr left = sum();
        for (;;) {
            if (take("<=")) left = binary("<=", left, sum());
            else if (take(">=")) left = binary(">=", left, sum());
            else if (take("<")) left = binary("<", left, sum());
            else if (take(">")) left = binary(">", left, sum());
            else return left;
        }
    }
    NodePtr sum() {
        NodePtr left = product();
        for (;;) {
            if (take("+")) left = binary("+", left, product());
            else if (take("-")) left = binary("-", left, product());
            else return left;
        }
    }
    NodePtr product() {
        NodePtr left = unary();
        for (;;) {
            if (take("*")) left = binary("*", left, unary());
            else if (take("/")) left = binary("/", left, unary());
            else if (take("%")) left = binary("%", left, unary());
            else return left;
        }
    }
    // Recurses for its operand, so "!!n" is accepted, and binds tighter than the arithmetic: "!n %
    // 2" is (!n) % 2.
    NodePtr unary() {
        if (take("!")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Not;
            n->a = unary();
            return n;
        }
        return primary();
    }
    NodePtr primary() {
        skipSpace();
        if (take("(")) {
            NodePtr inner = choice();
            if (!take(")")) fail("expected ')'");
            return inner;
        }
        auto n = std::make_shared<Node>();
        // Takes a single character, so a longer name such as "nx" fails later, at the x.
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            n->kind = Node::Kind::N;
            return n;
        }
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_])))
            fail(at_ >= text_.size() ? std::string("unexpected end")
                                     : "unexpected '" + std::string(1, text_[at_]) + "'");
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
            n->value = n->value * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
        return n;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Works in unsigned 64-bit numbers throughout, with 1 for true and 0 for false; a subtraction
// below zero wraps to a huge value. For "n%10==1 && n%100!=11", 21 gives 1 and 11 gives 0.
std::uint64_t evaluate(const Node& e, std::uint64_t n) {
    switch (e.kind) {
        case Node::Kind::Number: return e.value;
        case Node::Kind::N: return n;
        case Node::Kind::Not: return evaluate(*e.a, n) == 0;
        case Node::Kind::Choice: return evaluate(*e.a, n) != 0 ? evaluate(*e.b, n) : evaluate(*e.c, n);
        case Node::Kind::Binary: break;
    }
    // The right operand waits until || and && have had their say, so these two skip it when the
    // left one settles the answer, as in C.
    const std::uint64_t a = evaluate(*e.a, n);
    if (e.op == "||") return a != 0 || evaluate(*e.b, n) != 0;
    if (e.op == "&&") return a != 0 && evaluate(*e.b, n) != 0;
    const std::uint64_t b = evaluate(*e.b, n);
    if (e.op == "==") return a == b;
    if (e.op == "!=") return a != b;
    if (e.op == "<") return a < b;
    if (e.op == ">") return a > b;
    if (e.op == "<=") return a <= b;
    if (e.op == ">=") return a >= b;
    if (e.op == "+") return a + b;
    if (e.op == "-") return a - b;
    if (e.op == "*") return a * b;
    // A division by zero (no real rule has one) gives 0 rather than a crash.
    if (e.op == "/") return b == 0 ? 0 : a / b;
    // Only "%" is left here, since product() is the last place that builds a Binary node and the
    // other operators are handled above.
    return b == 0 ? 0 : a % b;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Yields form 0 for a count of 1 and form 1 for the rest, matching the default of two forms. A
// catalog whose header has no plural line keeps this rule.
PluralRule::PluralRule() : expression_(ExpressionReader("n != 1").read()) {}

PluralRule PluralRule::parse(std::string_view header) {
    const std::size_t forms = header.find("nplurals=");
    // The search starts after "nplurals=" (9 characters), so the expression must follow the count.
    // With no "nplurals=" it starts at 0 instead of adding to npos, and the check below rejects
    // the header.
    const std::size_t plural = header.find("plural=", forms == std::string_view::npos ? 0 : forms + 9);
    if (forms == std::string_view::npos || plural == std::string_view::npos)
        throw CatalogError(fmt::format("plural forms \"{}\": expected \"nplurals=N; plural=EXPRESSION;\"", header));
    std::size_t at = forms + 9;
    int count = 0;
    // Stopping once count reaches 100 keeps a long run of digits from overflowing: the largest
    // result is 999, which the range check refuses. No digits at all leave 0, refused too.
    while (at < header.size() && std::isdigit(static_cast<unsigned char>(header[at])) && count < 100)
        count = count * 10 + (header[at++] - '0');
    if (count < 1 || count > 6) throw CatalogError(fmt::format("plural forms \"{}\": nplurals must be 1 to 6", header));
    std::string_view expression = header.substr(plural + 7);
    if (const std::size_t end = expression.find(';'); end != std::string_view::npos)
        expression = expression.substr(0, end);
    PluralRule rule;
    rule.forms_ = count;
    rule.expression_ = ExpressionReader(trim(expression)).read();
    return rule;
}

int PluralRule::formFor(std::uint64_t n) const {
    const std::uint64_t form = evaluate(*expression_, n);
    // The comparison is made in 64 bits before narrowing, so even a wrapped, huge form number
    // lands on the last form. With 3 forms, a result of 5 gives 2. As parse() insists on at least
    // one form, forms_ - 1 is never negative.
    return static_cast<int>(std::min<std::uint64_t>(form, static_cast<std::uint64_t>(forms_ - 1)));
}

// ---- Catalogs ----

namespace {

// Reads a .mo file in place: the strings it hands out are views into the bytes given, which must
// stay alive while they are used.
class MoReader {
public:
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {
        if (bytes.size() < 28) throw CatalogError("not a compiled catalog: shorter than its header");
        // Read without the swap because the magic number is what decides swapped_. Matching it
        // reversed means the file was written in big-endian order, and each later word is then
        // turned round.
        const std::uint32_t magic = word(0, false);
        if (magic == 0x950412deu) swapped_ = false;
        else if (magic == 0xde120495u) swapped_ = true;
        else throw CatalogError("not a compiled catalog: wrong magic number");
        // The upper half of the revision word is the major revision and must be 0; a different
        // minor revision in the lower half is accepted.
        if ((word(4) >> 16) != 0)
            throw CatalogError(fmt::format("compiled catalog of an unknown revision {}", word(4) >> 16));
    }
    [[nodiscard]] std::uint32_t count() const { return word(8); }
    [[nodiscard]] std::string_view original(std::uint32_t i) const { return string(word(12), i, "original"); }
    [[nodiscard]] std::string_view translation(std::uint32_t i) const { return string(word(16), i, "translated"); }

private:
    [[nodiscard]] std::uint32_t word(std::size_t at, bool mayBeSwapped = true) const {
        // Compared by subtraction so that a huge offset from a damaged file cannot wrap round and
        // pass, as at + 4 might.
        if (at > bytes_.size() || bytes_.size() - at < 4)
            throw CatalogError(fmt::format("compiled catalog cut short: offset {} past its end", at));
        std::uint32_t v = 0;
        std::memcpy(&v, bytes_.data() + at, 4);
        // After this step v is the little-endian reading of the four bytes on either kind of
        // machine, so the magic test and the swap below need not know the host.
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        if (mayBeSwapped && swapped_) v = __builtin_bswap32(v);
        return v;
    }
    [[nodiscard]] std::string_view string(std::uint32_t table, std::uint32_t i, const char* which) const {
        // Each table entry is 8 bytes, the length followed by the offset. For a table at 28,
        // string 3 has its length at 52 and its offset at 56.
        const std::size_t entry = static_cast<std::size_t>(table) + static_cast<std::size_t>(i) * 8;
        const std::uint32_t length = word(entry), offset = word(entry + 4);
        // "<=" rather than "<" because a NUL that the length does not count follows each string.
        // In a file of 100 bytes, a string at 90 may be 9 long but not 10.
        if (offset > bytes_.size() || bytes_.size() - offset <= length)
            throw CatalogError(fmt::format("compiled catalog cut short: {} string {} lies past its end", which, i));
        return bytes_.substr(offset, length);
    }

    std::string_view bytes_;
    bool swapped_ = false;
};

// Gives at least one part, an empty one for empty input, so callers may take the first without
// checking. In a .mo file, NULs separate a singular from its plural, and the plural translations
// from each other.
std::vector<std::string> splitAtNul(std::string_view s) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t end = s.find('\0');
        parts.emplace_back(s.substr(0, end));
        if (end == std::string_view::npos) return parts;
        s.remove_prefix(end + 1);
    }
}

}  // namespace

MessageCatalog MessageCatalog::parse(std::string_view bytes) {
    MoReader mo(bytes);
    MessageCatalog catalog;
    const std::uint32_t n = mo.count();
    // A message needs an 8-byte entry in each of the two tables, 16 bytes in all, so a larger
    // count is refused before the loop starts.
    if (n > bytes.size() / 16)
        throw CatalogError(fmt::format("compiled catalog claims {} messages, more than it can hold", n));
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string_view id = mo.original(i);
        const std::string_view str = mo.translation(i);
        if (id.empty()) {
            // The header: only its plural forms matter here.
            for (std::string_view rest = str; !rest.empty();) {
                const std::size_t end = rest.find('\n');
                const std::string_view line = rest.substr(0, end);
                // 13 is the length of "Plural-Forms:". A malformed rule throws from here and the
                // whole catalog is refused.
                if (line.starts_with("Plural-Forms:")) catalog.plural_ = PluralRule::parse(line.substr(13));
                if (end == std::string_view::npos) break;
                rest.remove_prefix(end + 1);
            }
            continue;
        }
        // A message with a context ("context\x04text") is not one the game asks for; keep it findable by both.
        Entry e;
        std::vector<std::string> ids = splitAtNul(id);
        e.msgid = ids[0];
        if (ids.size() > 1) e.msgidPlural = ids[1];
        e.msgstr = splitAtNul(str);
        // Stores the position the entry is about to get, so this must come before the push_back.
        // For a repeated msgid, emplace keeps the first position: lookups find the first entry,
        // though entries() lists both.
        catalog.byId_.emplace(e.msgid, catalog.entries_.size());
        catalog.entries_.push_back(std::move(e));
    }
    // Checked after the loop, when the plural rule is settled wherever the header stood among the
    // messages.
    for (const Entry& e : catalog.entries_)
        if (!e.msgidPlural.empty() && static_cast<int>(e.msgstr.size()) != catalog.plural_.forms())
            throw CatalogError(fmt::format("\"{}\" has {} plural forms, the catalog's rule {}", e.msgid,
                                           e.msgstr.size(), catalog.plural_.forms()));
    return catalog;
}

// An empty translation counts as none, so an untranslated message falls back to English instead of
// showing blank. The pointer leads into the catalog and lasts as long as its entries do.
const std::string* MessageCatalog::find(std::string_view msgid) const {
    const auto it = byId_.find(msgid);
    if (it == byId_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    return e.msgstr.empty() || e.msgstr[0].empty() ? nullptr : &e.msgstr[0];
}

const std::string* MessageCatalog::findPlural(std::string_view singular, std::uint64_t n) const {
    const auto it = byId_.find(singular);
    if (it == byId_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    const auto form = static_cast<std::size_t>(plural_.formFor(n));
    // A text stored without a plural is not answered here, even if it has a translation; trn()
    // then chooses between its English arguments.
    if (e.msgidPlural.empty() || form >= e.msgstr.size() || e.msgstr[form].empty()) return nullptr;
    return &e.msgstr[form];
}

// ---- Languages ----

namespace texts {

namespace {

struct Loaded {
    MessageCatalog english;
    std::map<std::string, MessageCatalog, std::less<>> byCode;
};

// Built once, on the first call from any thread, and not changed afterwards, so the catalog
// pointers handed out stay good while the program runs.
const Loaded& loaded() {
    static const Loaded all = [] {
        Loaded l;
        for (const BuiltInCatalog& c : builtInCatalogs()) {
            // The try sits inside the loop so that one broken catalog does not keep the others
            // from loading.
            try {
                MessageCatalog parsed = MessageCatalog::parse(c.bytes);
                // English stays out of byCode, so catalog("en") is nullptr and tr() returns its
                // argument without a lookup.
                if (c.code == "en") l.english = std::move(parsed);
                else l.byCode.emplace(std::string(c.code), std::move(parsed));
            } catch (const CatalogError& e) {
                // The build checks the catalogs; a broken one leaves its language in English.
                Log::errorf("the {} catalog is broken: {}", c.code, e.what());
            }
        }
        return l;
    }();
    return all;
}

// These two belong together and are set only by use(). Each thread starts in English, whatever the
// others chose.
thread_local std::string inUse = "en";
thread_local const MessageCatalog* inUseCatalog = nullptr;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}, {"pt_BR", "Português (Brasil)"}};
    return all;
}

// Answers with the code as languages() spells it, trying the full code before the language alone.
// "pt-PT" becomes "pt_pt", which matches nothing, and then "pt" finds "pt_BR".
std::string match(std::string_view code) {
    // "de_DE.UTF-8@euro": the language and territory are what comes before the codeset and modifier.
    code = code.substr(0, code.find_first_of(".@"));
    std::string asked = lower(code);
    std::replace(asked.begin(), asked.end(), '-', '_');
    const std::string language = asked.substr(0, asked.find('_'));
    if (language.empty()) return {};
    for (const Language& l : languages())
        if (lower(l.code) == asked) return l.code;
    // Another territory's German or Spanish reads ours; any Portuguese reads Brazil's.
    for (const Language& l : languages())
        if (lower(l.code).substr(0, lower(l.code).find('_')) == language) return l.code;
    return {};
}

// The lookup is a parameter, so any source of variables can be used. The texts it returns are held
// as views across further calls and must remain valid until this returns.
std::string fromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto value = [&](const char* name) -> std::string_view {
        const char* v = getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    std::string_view locale;
    // A variable set to empty counts as unset, so an empty LC_ALL lets LC_MESSAGES or LANG decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!value(name).empty()) {
            locale = value(name);
            break;
        }
    // As gettext does: a program in the "C" locale speaks English whatever LANGUAGE says.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
    // Tried in order of preference: with LANG=de_DE and LANGUAGE=fr:es, fr is not spoken here and
    // es wins over the locale's German.
    for (std::string_view list = value("LANGUAGE"); !list.empty();) {
        const std::size_t end = list.find(':');
        if (std::string found = match(list.substr(0, end)); !found.empty()) return found;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    const std::string found = match(locale);
    return found.empty() ? "en" : found;
}

std::string choose(std::string_view commandLine, std::string_view setting, std::string_view testLanguage,
                   std::string_view system) {
    for (std::string_view asked : {commandLine, setting, testLanguage, system})
        if (std::string found = match(asked); !found.empty()) return found;
    return "en";
}

const MessageCatalog* catalog(std::string_view code) {
    const auto& all = loaded().byCode;
    const auto it = all.find(code);
    return it == all.end() ? nullptr : &it->second;
}

const MessageCatalog& english() { return loaded().english; }

const std::string& current() { return inUse; }

// Going through match() first means current() reports a listed code, whatever spelling was asked
// for. The pointer is null for English and for a language whose catalog failed to load.
void use(std::string_view code) {
    const std::string found = match(code);
    inUse = found.empty() ? "en" : found;
    inUseCatalog = catalog(inUse);
}

}  // namespace texts

std::string tr(std::string_view msgid) {
    if (const MessageCatalog* c = texts::inUseCatalog)
        if (const std::string* s = c->find(msgid)) return *s;
    return std::string(msgid);
}

std::string trn(std::string_view singular, std::string_view plural, std::int64_t n) {
    // Negated as an unsigned number because the lowest 64-bit value has no positive counterpart:
    // it becomes 2^63 here, and -1 becomes 1 and takes the singular.
    const std::uint64_t size = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (const MessageCatalog* c = texts::inUseCatalog)
        if (const std::string* s = c->findPlural(singular, size)) return *s;
    return std::string(size == 1 ? singular : plural);
}

}  // namespace orv
