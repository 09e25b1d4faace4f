// The compiled catalogs built into the game: the build runs msgfmt on locale/*.po and writes their
// bytes into a source file of its own (cmake/EmbedCatalogs.cmake), which defines this.
#pragma once

#include <string_view>
#include <vector>

namespace orv::texts {

struct BuiltInCatalog {
    std::string_view code;   // "de", "pt_BR"; "en" for the English catalog
    std::string_view bytes;  // the .mo file
};

[[nodiscard]] const std::vector<BuiltInCatalog>& builtInCatalogs();

}  // namespace orv::texts
