/*
 * Compares MD5 digests of UTF-16 texts with their known values as lowercase hex.
 */
#include <gtest/gtest.h>

#include "flash/crypto/Md5.h"

using flash::crypto::Md5;

TEST(Md5, MatchesTheReferenceSuite) {
    struct Case {
        std::u16string text, hex;
    };
    // The two longest texts cross MD5's 64-byte block: 62 bytes leave no room for the padding and
    // length, and 80 bytes fill one block and start another.
    for (const auto& c : std::vector<Case>{
             {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
             {u"a", u"0cc175b9c0f1b6a831c399e269772661"},
             {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
             {u"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
             {u"abcdefghijklmnopqrstuvwxyz", u"c3fcd3d76192e4007dfb496cca67e13b"},
             {u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", u"d174ab98d277d9f5a5611c2c9f419d9f"},
             {u"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
              u"57edf4a22be3c955ac49da2e2107b67a"},
         })
        EXPECT_EQ(Md5::hexOfText(c.text), c.hex);
    // Texts are hashed as UTF-8.
    const uint8_t utf8[] = {'a', 0xC3, 0xA7, 0xC3, 0xA3, 'o'};
    // The expected side hashes raw bytes, so hashing UTF-16 units directly would give another
    // digest.
    EXPECT_EQ(Md5::hexOfText(u"ação"), Md5::hex(utf8));
}
