/*
 * Checks the string rules that turn a request address into cache keys. One function tells whether
 * a file name carries its own version; the others return a key, or nothing when that kind of key
 * does not apply to the request.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "com/jostrel/loaderii/CacheKeys.h"
#include "flash/core/Utf8.h"

using com::jostrel::loaderii::CacheKeys;

TEST(CacheKeys, AFileNameCarriesItsVersionWithExactlyEightHexDigits) {
    struct Case {
        std::u16string address;
        bool versioned;
    };
    // The file name must end in an underscore, eight hex digits of either case, a dot and an
    // extension of letters or digits. Seven digits, nine digits or a g fail, as does a hyphen
    // before the hash or inside the extension. Text after the question mark does not count,
    // whether it holds a hash or not.
    for (const auto& c : std::vector<Case>{{u"http://h/a_0123ABcd.png", true},
                                           {u"http://h/a_0123abcd.png?x_11111111.png", true},
                                           {u"http://h/a_0123abcd.mp3", true},
                                           {u"http://h/_0123abcd.p", true},
                                           {u"http://h/a_0123abc.png", false},
                                           {u"http://h/a_0123abcde.png", false},
                                           {u"http://h/a-0123abcd.png", false},
                                           {u"http://h/a_0123abcg.png", false},
                                           {u"http://h/a_0123abcd.", false},
                                           {u"http://h/a_0123abcd.p-g", false},
                                           {u"http://h/a.png?v=a_0123abcd.png", false}})
        EXPECT_EQ(CacheKeys::namesItsVersion(c.address), c.versioned) << flash::toUtf8(c.address);
}

TEST(CacheKeys, TtlKeysForMoviesAndPicturesWithoutRnd) {
    // The prefix goes in front of the address with its case kept, and a query is joined by a
    // question mark. A query containing rnd gives no key, and neither does a gif or a name whose
    // last extension is txt.
    EXPECT_EQ(CacheKeys::ttlKey(u"ttl|", u"http://h/A.BSWF", u""), u"ttl|http://h/A.BSWF");
    EXPECT_EQ(CacheKeys::ttlKey(u"ttl1|", u"http://h/a.jpg", u"v=1"), u"ttl1|http://h/a.jpg?v=1");
    EXPECT_EQ(CacheKeys::ttlKey(u"ttl|", u"http://h/a.png", u"xrnd=1"), std::nullopt);
    EXPECT_EQ(CacheKeys::ttlKey(u"ttl|", u"http://h/a.gif", u""), std::nullopt);
    EXPECT_EQ(CacheKeys::ttlKey(u"ttl|", u"http://h/a.png.txt", u""), std::nullopt);
    // An "rnd" in the address itself does not stop a ttl key; it lets a hash name replace it.
    EXPECT_EQ(CacheKeys::ttlKey(u"ttl|", u"http://h/rnd/a.png", u""), u"ttl|http://h/rnd/a.png");
    EXPECT_EQ(CacheKeys::hashKey(u"http://h/rnd/a_0123abcd.png", u"", true), u"hash|http://h/rnd/a_0123abcd.png");
    EXPECT_EQ(CacheKeys::hashKey(u"http://h/a_0123abcd.png", u"", true), std::nullopt);
    EXPECT_EQ(CacheKeys::md5Key(u"quillon", u"http://h/a.png", u""), std::nullopt);
    EXPECT_EQ(CacheKeys::md5Key(u"", u"http://h/a.png", u""), std::nullopt);
}
