/*
 * Picks the overlay's file over the shipped one file by file, so an overlay can hold just the
 * files it changes.
 */
#include "platform/asset_folders.h"

#include <algorithm>

namespace orv {

std::filesystem::path AssetFolders::find(const std::string& relative) const {
    if (!overlay.empty()) {
        std::error_code ec;
        std::filesystem::path over = overlay / relative;
        if (std::filesystem::is_regular_file(over, ec)) return over;
    }
    return shipped / relative;
}

std::vector<std::string> AssetFolders::overrides() const {
    std::vector<std::string> out;
    if (overlay.empty()) return out;
    std::error_code ec;
    // The checks in the body may leave ec set, for instance for a file with no shipped
    // counterpart; increment overwrites it before the condition reads it. A missing overlay folder
    // ends the loop at once.
    for (std::filesystem::recursive_directory_iterator it(overlay, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = it->path().lexically_relative(overlay).generic_string();
        if (std::filesystem::is_regular_file(shipped / relative, ec)) out.push_back(relative);
    }
    // Directory iteration has no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace orv
