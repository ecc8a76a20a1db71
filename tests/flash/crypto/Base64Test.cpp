/*
 * Runs the Base64 coder both ways, between raw bytes and UTF-16 text. Encoding gives padded text
 * without line breaks, while decoding is more lenient: it skips white space and accepts missing
 * padding, but throws ArgumentError on anything it cannot read as whole bytes.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/crypto/Base64.h"

using flash::crypto::Base64;
using Bytes = std::vector<uint8_t>;

TEST(Base64, EncodesAndDecodesTheReferenceVectors) {
    struct Case {
        std::string plain;
        std::u16string coded;
    };
    for (const auto& c : std::vector<Case>{{"", u""}, {"f", u"Zg=="}, {"fo", u"Zm8="}, {"foo", u"Zm9v"},
                                           {"foob", u"Zm9vYg=="}, {"fooba", u"Zm9vYmE="}, {"foobar", u"Zm9vYmFy"}}) {
        const Bytes plain(c.plain.begin(), c.plain.end());
        EXPECT_EQ(Base64::encode(plain), c.coded);
        EXPECT_EQ(Base64::decode(c.coded), plain);
    }
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    const auto coded = Base64::encode(all);
    EXPECT_EQ(coded.find_first_of(u"\r\n"), std::u16string::npos);
    // 256 is 85 * 3 + 1, so the last byte, 0xFF, stands alone: its bits split into 63 and 48,
    // "/w", and two pads follow.
    EXPECT_EQ(coded.substr(coded.size() - 4), u"/w==");
    EXPECT_EQ(Base64::decode(coded), all);
}

TEST(Base64, SkipsLineBreaksButRefusesForeignCharacters) {
    EXPECT_EQ(Base64::decode(u"Zm9v\r\nYmFy"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    EXPECT_EQ(Base64::decode(u"Zm8"), (Bytes{'f', 'o'}));  // padding left out
    EXPECT_EQ(Base64::decode(u" Zg = = "), (Bytes{'f'}));
    for (const std::u16string bad : {u"Zm9v!", u"Z", u"Zm9vY", u"Zm=9", u"Zg=a", u"====", u"Zg===", u"Zm9-", u"Zm9v\u00e9"})
        EXPECT_THROW(Base64::decode(bad), flash::ArgumentError) << std::string(bad.begin(), bad.end());
}
