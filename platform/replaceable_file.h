// Where the game writes a file the player named (a screenshot): only a new file or a regular file
// is replaced; a symbolic link, a device, a folder, a pipe or a socket under that name is left alone.
#pragma once

#include <filesystem>
#include <string>

namespace orv {

// Empty when `file` may be written: nothing is there yet, or a regular file is. Otherwise why not
// ("it is a symbolic link; …"), for a message that names the file.
[[nodiscard]] std::string whyNotReplaceable(const std::filesystem::path& file);

}  // namespace orv
