#include <gtest/gtest.h>

#include "engine/util/Hash.h"

using namespace Engine;

TEST(Hash, Md5IsLowerCaseHex) {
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
