// The language the game speaks: chosen when the game starts (the command line's, else the
// player's choice in the settings, else the build's test language, else the system's), and
// changed by the settings' language button, which keeps the choice and builds the scene again in
// the new language.
#pragma once

#include <string>
#include <string_view>

namespace orv::GameLanguage {

// Chooses and uses the language of a game that starts; `commandLine` is --language's (or empty).
// Returns the language's code.
std::string Choose(std::string_view commandLine = {});

// The language after the one in use, in the settings' order (round to English after the last).
[[nodiscard]] std::string Next();

// The player chose `code` in the settings: it is kept, in use, and the scene is loaded again.
void Set(const std::string& code);

// The name the language in use calls itself by ("Deutsch").
[[nodiscard]] std::string Name();

}  // namespace orv::GameLanguage
