// Shared by the content fuzz targets: each input is written as one file of a scratch assets
// folder and read back by the game's own loader, so the reading of the file is fuzzed too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orv::fuzz {

// A scratch assets folder for this process, holding the shipped files `keep` lists (resource
// paths without ".json") so that loaders that read them beside the fuzzed file find them.
[[nodiscard]] const std::filesystem::path& scratchAssets(std::initializer_list<const char*> keep = {});

// Writes the input as `resourcePath`.json of the scratch folder.
void writeInput(const std::string& resourcePath, const std::uint8_t* data, std::size_t size);

}  // namespace orv::fuzz
