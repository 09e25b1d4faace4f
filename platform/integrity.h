// The game's own files checked against the manifest of checksums made when the game was built:
// one "<sha256 hex>  <path relative to the assets folder>" line per file. A file that is missing
// or whose content changed is named in the answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The lowercase hex SHA-256 of a file's bytes; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> fileSha256(const std::filesystem::path& file);

// Nothing when every file the manifest lists is present under `root` with its checksum; otherwise
// what is wrong, naming the file ("Levels/Level_3.json: changed since the game was built"). Files
// under `skipFolders` ("pictures/") are not read: a run that never loads them need not hash them.
[[nodiscard]] std::optional<std::string> verifyManifest(const std::filesystem::path& root,
                                                        const std::filesystem::path& manifest,
                                                        const std::vector<std::string>& skipFolders = {});

// The folders of the pictures and sounds: only a run that draws or plays reads them.
inline const std::vector<std::string> kMediaFolders = {"pictures/", "sounds/"};

// The manifest for the content in `assetsRoot`: ORVANTA_ASSET_MANIFEST if set, else the
// "assets.sha256" beside that folder, else the game's own (beside one of Resources::builtInRoots()).
[[nodiscard]] std::filesystem::path defaultManifest(const std::filesystem::path& assetsRoot);

}  // namespace orv
