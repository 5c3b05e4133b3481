#include <gtest/gtest.h>

#include "engine/util/Random.h"
#include "server/Codecs.h"

namespace {

using OrvCore::Base64Url;
using OrvCore::SwizzleCrypto;
using OrvCore::XorCrypto;
using OrvCore::JWT::JsonWebToken;

std::vector<std::uint8_t> B(std::initializer_list<int> v) {
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

std::string Url(const std::string& text) {
    return Base64Url::Encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace

TEST(XorCryptoTest, MaskRepeatsAndRoundTrips) {
    EXPECT_EQ(XorCrypto(B({1, 2})).Xor(B({0, 0, 0})), B({1, 2, 1}));
    const XorCrypto crypto(std::string_view("k3y"));
    for (const std::string text : {"", "plain", "Grüße, 東京 ✓"}) {
        const std::string masked = crypto.Encrypt(text);
        EXPECT_EQ(crypto.Decrypt(masked), text);
    }
    // A non-ASCII character of the mask text is one "?" byte.
    EXPECT_EQ(XorCrypto(std::string_view("é")).Xor(B({0})), B({'?'}));
    EXPECT_THROW(XorCrypto(std::string_view("")), std::invalid_argument);
    EXPECT_THROW(crypto.Decrypt("not base64!"), OrvCore::FormatError);
}

TEST(SwizzleCryptoTest, HidesAByteAtTheMapsPositions) {
    const SwizzleCrypto low({0, 1, 2, 3, 4, 5, 6, 7});
    const SwizzleCrypto high({31, 30, 29, 28, 27, 26, 25, 24});
    const SwizzleCrypto wrapped({32, 33, 34, 35, 36, 37, 38, 39}); // positions taken modulo 32
    EXPECT_EQ(low.Encrypt(0xA5) & 0xFF, 0xA5u);
    EXPECT_EQ(high.Encrypt(0x01) >> 31, 1u);
    EXPECT_EQ(high.Encrypt(0x00) >> 31, 0u);
    for (int x = 0; x < 256; ++x) {
        for (const SwizzleCrypto* map : {&low, &high, &wrapped}) {
            ASSERT_EQ(map->DecryptByte(map->Encrypt(std::uint8_t(x))), x);
        }
    }
    // The unnamed bits stay random: the same byte gives different words.
    Engine::Random::ForceNextValues({0.25f, 0.75f});
    EXPECT_NE(low.Encrypt(7), low.Encrypt(7));
    Engine::Random::ForceNextValues({1.0f});
    EXPECT_EQ(low.Encrypt(0), 0xFFFFFF00u);
}

TEST(Base64UrlTest, EncodeDecodeAndPadding) {
    EXPECT_EQ(Base64Url::Encode(B({0xFB, 0xFF})), "-_8");
    EXPECT_EQ(Base64Url::Decode("-_8"), B({0xFB, 0xFF}));
    const struct {
        const char* in;
        const char* out;
    } pads[] = {{"abcdef", "abcdef=="}, {"abcdefg", "abcdefg="}, {"abcdefgh", "abcdefgh"}, {"a-b_", "a+b/"}};
    for (const auto& c : pads) {
        EXPECT_EQ(Base64Url::ToBase64(c.in), c.out) << c.in;
    }
    EXPECT_THROW(Base64Url::Decode("a*b"), OrvCore::FormatError);
}

TEST(JsonWebTokenTest, DecodesClaimsOfAWellFormedToken) {
    const std::string token = "  " + Url(R"({"alg":"RS256","kid":"k1","n":3})") + "." +
                              Url(R"({"sub":"player-7","iat":1700000000,"aud":"x"})") + "." + Url("sig") + "\n";
    JsonWebToken jwt;
    ASSERT_TRUE(jwt.Decode(token));
    EXPECT_EQ(jwt.Header.Algorithm, "RS256");
    EXPECT_EQ(jwt.Header.KeyID, "k1");
    EXPECT_EQ(jwt.Payload.Subject, "player-7");
    EXPECT_EQ(jwt.Payload.IssuedAtTime, Engine::DateTime(2023, 11, 14, 22, 13, 20, Engine::DateTimeKind::Utc));
    ASSERT_TRUE(jwt.Payload.claims);
    EXPECT_TRUE(jwt.Payload.claims->contains("aud"));
    EXPECT_EQ(jwt.Signature, "");
    // Its text form decodes to the same claims.
    JsonWebToken again(jwt.ToString());
    EXPECT_EQ(again.Payload.Subject, "player-7");
    EXPECT_TRUE(jwt.ToString().ends_with(".BzgnJdIFfoltGOFHwwdfszpmFrwprDrgfdygjudt"));
}

TEST(JsonWebTokenTest, MalformedTokensLeaveTheFields) {
    JsonWebToken jwt;
    jwt.Payload.Subject = "kept";
    for (const char* bad : {"a.b", "", "a..c", "a.b.c.d", "a b.c.d"}) {
        EXPECT_FALSE(JsonWebToken::IsValidFormat(bad)) << bad;
        EXPECT_FALSE(jwt.Decode(bad)) << bad;
    }
    EXPECT_EQ(jwt.Payload.Subject, "kept");
    // Parts that are not JSON objects leave their claims absent.
    ASSERT_TRUE(jwt.Decode(Url("[1]") + "." + Url("7") + "." + Url("s")));
    EXPECT_FALSE(jwt.Header.claims);
    EXPECT_FALSE(jwt.Payload.claims);
}
