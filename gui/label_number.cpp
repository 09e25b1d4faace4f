/*
 * Reads a number back from a UI label by removing a marker text, trimming spaces and parsing what
 * remains.
 */
#include "gui/label_number.h"

#include <charconv>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

bool labelNumber(const GameObject* label, const std::string& drop, int& out) {
    if (!label) return false;
    auto* text = label->getComponent<UIText>();
    if (!text) return false;
    std::string s = text->text;
    // An empty `drop` would be found at position 0 forever, so the loop is skipped.
    if (!drop.empty())
        for (auto at = s.find(drop); at != std::string::npos; at = s.find(drop)) s.erase(at, drop.size());
    auto first = s.find_first_not_of(' ');
    auto last = s.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    const char* begin = s.data() + first;
    const char* end = s.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // "12a" parses as 12 with ptr short of the end; the result is false although `out` already
    // holds 12.
    if (ec != std::errc() || ptr != end) {
        Log::errorf("\"{}\" on \"{}\" is not a number", text->text, label->name);
        return false;
    }
    return true;
}

}  // namespace orv
