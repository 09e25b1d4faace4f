/*
 * Gives each fuzzing process its own folder under the system's temporary directory and writes
 * every input there as a JSON file, replacing the one before it.
 */
#include "fuzz/fuzz_content.h"

#include <unistd.h>
#include <fstream>

#include "platform/log.h"

namespace orv::fuzz {
namespace fs = std::filesystem;

const fs::path& scratchAssets(std::initializer_list<const char*> keep) {
    // Built on the first call and then reused, so the `keep` of a later call is ignored. A target
    // that needs shipped files must list them before its first writeInput, whose own call passes
    // none.
    static const fs::path root = [&] {
        Log::setQuiet(true);
        fs::path dir = fs::temp_directory_path() / ("orvanta-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const char* path : keep) {
            fs::path from = fs::path(ORVANTA_ASSETS_DIR) / (std::string(path) + ".json");
            fs::path to = dir / (std::string(path) + ".json");
            fs::create_directories(to.parent_path());
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        }
        return dir;
    }();
    return root;
}

void writeInput(const std::string& resourcePath, const std::uint8_t* data, std::size_t size) {
    fs::path file = scratchAssets() / (resourcePath + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace orv::fuzz
