// The code's table of sprite ids is complete: every sprite id written in the game's sources is in
// it (or begins ids of it, as "item/striped_v" begins "item/striped_v/3"), so that checking the
// table against the sheets checks everything the game can draw by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "gui/sprite_names.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(SpriteNames, EveryIdInTheGamesSourcesIsInTheTable) {
    const std::vector<std::string>& table = SpriteNames::ofTheCode();
    const fs::path sources = fs::path(ORVANTA_ASSETS_DIR).parent_path();
    const std::regex literal(R"re("((?:item|square|block|ui|shape|fx|map|effect|target)/[A-Za-z0-9_/]*)")re");
    std::set<std::string> missing;
    int seen = 0;
    for (const char* folder :
         {"app", "gui", "core", "match", "board", "shell", "wallet", "ads", "platform", "backends", "bot"}) {
        if (!fs::is_directory(sources / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(sources / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
                 ++it) {
                std::string id = (*it)[1];
                ++seen;
                if (!id.empty() && id.back() == '/') id.pop_back();
                const bool known = std::any_of(table.begin(), table.end(), [&](const std::string& t) {
                    return t == id || t.starts_with(id + "/");
                });
                if (!known) missing.insert(id + " (" + fs::relative(entry.path(), sources).string() + ")");
            }
        }
    }
    EXPECT_GT(seen, 50);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace
}  // namespace orv
