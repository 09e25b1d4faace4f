#include "platform/integrity.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>
#ifdef __EMSCRIPTEN__
#include "platform/sha256.h"  // the browser build links no crypto library
#else
// The plain SHA-256 calls: the EVP interface looks the digest up among OpenSSL's providers, and
// loading them costs more than hashing the whole content a start-up checks. They are marked
// deprecated in OpenSSL 3 but stay supported.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#endif

#include "platform/resources.h"

namespace orv {

std::optional<std::string> fileSha256(const std::filesystem::path& file) {
    // Read with the C library: a stream's set-up and locale cost more than a small file's hash.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return std::nullopt;
    // Not cleared before use: the start-up check reads every content file, and zeroing a buffer per
    // file cost more than hashing the file.
    constexpr std::size_t kBuffer = 1 << 16;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
#ifdef __EMSCRIPTEN__
    Sha256 sha;
    for (std::size_t got; (got = std::fread(buffer.get(), 1, kBuffer, in.get())) > 0;) sha.update(buffer.get(), got);
    if (std::ferror(in.get())) return std::nullopt;
    return sha.hexDigest();
#else
    SHA256_CTX sha;
    if (SHA256_Init(&sha) != 1) return std::nullopt;
    for (std::size_t got; (got = std::fread(buffer.get(), 1, kBuffer, in.get())) > 0;)
        if (SHA256_Update(&sha, buffer.get(), got) != 1) return std::nullopt;
    if (std::ferror(in.get())) return std::nullopt;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (SHA256_Final(digest, &sha) != 1) return std::nullopt;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * SHA256_DIGEST_LENGTH, '0');
    for (std::size_t i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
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
        if (std::any_of(skipFolders.begin(), skipFolders.end(),
                        [&](const std::string& f) { return name.starts_with(f); }))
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
