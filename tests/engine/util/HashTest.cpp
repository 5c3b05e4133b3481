/*
 * Checks MD5, SHA-256 and HMAC-SHA256 against published digests, compared as lower-case hex text.
 * The inputs cover empty text, short and long keys, and messages on both sides of a block
 * boundary.
 */
#include <gtest/gtest.h>

#include "engine/util/Hash.h"

using namespace Engine;

TEST(Hash, Md5IsLowerCaseHex) {
    // Empty input still has a digest, since padding alone fills one block.
    EXPECT_EQ(Hash::Md5Hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hash::Md5Hex(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hash::Md5Hex(std::string_view("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}

// RFC 4231, test cases 1 and 2.
TEST(Hash, HmacSha256MatchesTheReferenceVectors) {
    std::string key1(20, '\x0b');
    EXPECT_EQ(Hash::HmacSha256Hex(key1, "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Hash::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// RFC 4231 test cases 6 and 7: keys longer than a block are hashed first; and the FIPS 180-2
// examples of SHA-256, the second spanning two blocks.
TEST(Hash, LongKeysAndMultiBlockMessagesMatchTheReferenceVectors) {
    // 131 bytes exceed the 64-byte block of SHA-256, so the key is replaced by its 32-byte digest
    // before the HMAC pads it.
    const std::string longKey(131, '\xaa');
    EXPECT_EQ(Hash::HmacSha256Hex(longKey, "Test Using Larger Than Block-Size Key - Hash Key First"),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(Hash::HmacSha256Hex(longKey, "This is a test using a larger than block-size key and a larger than "
                                           "block-size data. The key needs to be hashed before being used by the "
                                           "HMAC algorithm."),
              "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2");
    // Sha256 takes bytes, so the characters are viewed as such without a copy; the text must
    // outlive the call.
    auto sha = [](std::string_view text) {
        return Hash::ToHex(Hash::Sha256({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    };
    EXPECT_EQ(sha("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 characters plus one marker byte and the 8-byte length make 65, one more than a
    // block holds.
    EXPECT_EQ(sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}
