#include "platform/integrity.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>
#ifdef __EMSCRIPTEN__
#include "platform/sha256.h"  // the browser build links no crypto library
#else
#include <openssl/evp.h>
#endif

#include "platform/resources.h"

namespace orv {

std::optional<std::string> fileSha256(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
#ifdef __EMSCRIPTEN__
    Sha256 sha;
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (in.gcount() > 0) sha.update(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return sha.hexDigest();
#else
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    // Not cleared before use: the start-up check reads every content file, and zeroing a buffer per
    // file cost more than hashing the file.
    constexpr std::size_t kBuffer = 1 << 16;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    while (in) {
        in.read(buffer.get(), static_cast<std::streamsize>(kBuffer));
        if (in.gcount() > 0 && EVP_DigestUpdate(ctx.get(), buffer.get(), static_cast<std::size_t>(in.gcount())) != 1)
            return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return hex;
#endif
}

std::optional<std::string> verifyManifest(const std::filesystem::path& root, const std::filesystem::path& manifest,
                                          const std::vector<std::string>& skipFolders) {
    std::ifstream in(manifest);
    if (!in) return fmt::format("the checksum manifest {} cannot be read", manifest.string());
    std::string line;
    int lineNumber = 0, files = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        // "<64 hex digits><two spaces><path>"
        if (line.size() < 67 || line.compare(64, 2, "  ") != 0)
            return fmt::format("{}: line {} is not \"<sha256>  <file>\"", manifest.string(), lineNumber);
        const std::string expected = line.substr(0, 64);
        const std::filesystem::path relative = line.substr(66);
        if (relative.is_absolute() || relative.lexically_normal().string().starts_with(".."))
            return fmt::format("{}: line {} names a file outside the game's folder", manifest.string(), lineNumber);
        ++files;
        const std::string name = relative.generic_string();
        if (std::any_of(skipFolders.begin(), skipFolders.end(), [&](const std::string& f) { return name.starts_with(f); }))
            continue;
        const std::filesystem::path file = root / relative;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return fmt::format("{}: missing", relative.string());
        auto actual = fileSha256(file);
        if (!actual) return fmt::format("{}: cannot be read", relative.string());
        if (*actual != expected) return fmt::format("{}: changed since the game was built", relative.string());
    }
    if (files == 0) return fmt::format("the checksum manifest {} lists no files", manifest.string());
    return std::nullopt;
}

std::filesystem::path defaultManifest(const std::filesystem::path& assetsRoot) {
    if (const char* env = std::getenv("ORVANTA_ASSET_MANIFEST"); env && *env) return env;
    const std::filesystem::path beside = assetsRoot.parent_path() / "assets.sha256";
    std::error_code ec;
    if (std::filesystem::is_regular_file(beside, ec)) return beside;
    // Content named by hand (ORVANTA_ASSETS_DIR) is checked against the game's own manifest.
    for (const std::filesystem::path& root : Resources::builtInRoots()) {
        const std::filesystem::path own = root.parent_path() / "assets.sha256";
        if (std::filesystem::is_regular_file(own, ec)) return own;
    }
    return beside;
}

}  // namespace orv
