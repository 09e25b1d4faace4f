// The content checksums of the browser build: known digests, including the lengths where the
// padding spills into a second block, and input fed in pieces that straddle blocks.
#include <gtest/gtest.h>

#include <string>

#include "platform/sha256.h"

namespace orv {
namespace {

struct DigestCase {
    std::string input;
    const char* digest;
};

TEST(Sha256, KnownDigests) {
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits after the padding byte.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const DigestCase& c : cases) {
        Sha256 sha;
        sha.update(c.input);
        EXPECT_EQ(sha.hexDigest(), c.digest) << c.input.size() << " bytes";
    }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    const std::string text(200, 'x');
    Sha256 whole;
    whole.update(text);
    Sha256 pieces;
    for (std::size_t at = 0, step = 1; at < text.size(); at += step, step = step * 2 + 1)
        pieces.update(text.substr(at, step));
    EXPECT_EQ(pieces.hexDigest(), whole.hexDigest());
}

}  // namespace
}  // namespace orv
