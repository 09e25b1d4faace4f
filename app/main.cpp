#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string_view>

#include "app/command_line.h"
#include "core/autoplay.h"
#include "platform/prefs.h"

namespace {

// `orvanta --headless --autoplay --level N --seed S`: the bot plays level N on the virtual clock
// and prints the line automatic play writes for a won or lost level.
int autoplayMain(int argc, const char* const* argv) {
    CLI::App app{"Orvanta: the bot plays one level", "orvanta"};
    bool headless = false;
    bool autoplay = false;
    int level = 1;
    unsigned seed = 1;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window (the bot always does)");
    app.add_flag("--autoplay", autoplay, "Let the bot play the level with the hinted moves");
    app.add_option("--level", level, "The level to play")->required();
    app.add_option("--seed", seed, "Seed of the random generator; the same seed plays the same game");
    app.add_option("--data-dir", dataDir,
                   "Keep the bot's preferences in this folder (default: in memory, the player's store is untouched)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, std::cout, std::cerr);
    }
    orv::AutoplayOptions options;
    orv::AutoplayResult result;
    try {
        if (!dataDir.empty()) {
            std::filesystem::path folder = orv::resolveDataDir(dataDir);
            std::filesystem::create_directories(folder);
            options.preferencesFile = orv::Preferences::fileIn(folder).string();
        }
        result = orv::runAutoplay(level, seed, options);
    } catch (const std::exception& e) {
        std::cerr << "orvanta: " << e.what() << "\n";
        return 1;
    }
    int code = orv::autoplayExitCode(result.status);
    (code == 0 ? std::cout : std::cerr) << (code == 0 ? "" : "orvanta: ") << result.line << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--autoplay") return autoplayMain(argc, argv);
    return orv::orvantaMain(argc, argv, std::cout, std::cerr);
}
