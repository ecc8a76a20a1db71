/*
 * Checks how cache keys become file names and how addresses become host names. A file name is a
 * folder, the hash of the whole key, an underscore and a readable tail, so keys with equal tails
 * still differ. The tail and the host part replace characters that do not belong in a file name.
 */
#include "host/CacheNames.h"

#include <gtest/gtest.h>

namespace host {

TEST(CacheNames, TailIsTheSafeEndOfTheLastPathPiece) {
    struct Case { std::u16string key; std::u16string tail; };
    // The query and fragment are cut off, other characters become one underscore per UTF-16 unit,
    // and the tail keeps its last 40 units: 36 x plus ".swf".
    const std::vector<Case> cases = {
        {u"ttl|http://h/res/ui/main.swf?v=3", u"main.swf"},
        {u"hash|http://h/a/icon_0a1b2c3d.png#frag", u"icon_0a1b2c3d.png"},
        {u"no-slash key", u"no-slash_key"},
        {u"ttl|http://h/dir/", u""},
        {u"ttl|http://h/a/..", u".."},
        {u"ttl|http://h/a/..\\..\\etc", u".._.._etc"},
        {u"ttl|http://h/a/" + std::u16string(50, u'x') + u".swf", std::u16string(36, u'x') + u".swf"},
        {u"v2:1234:abcdef", u"v2_1234_abcdef"},
        {u"ttl|http://h/a/ção.png", u"__o.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(CacheNames::tailOf(c.key), c.tail) << std::string(c.key.begin(), c.key.end());
}

TEST(CacheNames, FileNamesStayInsideTheirFolder) {
    for (const std::u16string key : {u"../../x", u"ttl|http://h/../../../etc/passwd", u"/abs", u"..", u"a\\..\\b"}) {
        const std::u16string file = CacheNames::fileFor(key);
        ASSERT_EQ(file.rfind(u"dl/", 0), 0u);
        const std::u16string name = file.substr(3);
        EXPECT_EQ(name.find(u'/'), std::u16string::npos);
        EXPECT_EQ(name.find(u'\\'), std::u16string::npos);
        EXPECT_NE(name, u"..");
        // The hash in front is what keeps a tail of ".." from being a whole path piece.
        EXPECT_EQ(name, HashPair::of(key).text() + u"_" + CacheNames::tailOf(key));
    }
    EXPECT_EQ(CacheNames::fileFor(u"v2:9:ab", u"swf").rfind(u"swf/", 0), 0u);
}

TEST(CacheNames, HashPairIsDeterministicAndTellsKeysApart) {
    EXPECT_EQ(HashPair::of(u"").text(), u"811c9dc51505");  // both start values, no leading zeros
    EXPECT_EQ(HashPair::of(u"ttl|http://h/a.swf").text(), HashPair::of(u"ttl|http://h/a.swf").text());
    EXPECT_NE(CacheNames::fileFor(u"ttl|http://h/a/main.swf"), CacheNames::fileFor(u"ttl|http://h/b/main.swf"));
    HashPair h;
    h.add(0);  // FNV-1a of one zero unit: 0x050c5d1f, written without its leading zero
    // Seven digits and not eight, as the first hash is written without padding; the second follows
    // directly.
    EXPECT_EQ(h.text().substr(0, 7), u"50c5d1f");
}

TEST(CacheNames, HostPartOfAnAddress) {
    struct Case { std::u16string address; std::u16string host; };
    // The scheme is matched in any case, the host is lowered and the port kept. Relative paths and
    // other schemes such as ftp share the name "local".
    const std::vector<Case> cases = {
        {u"http://Game.Example:8080/s1/res_md5.dat", u"game.example:8080"},
        {u"HTTPS://h.example/x", u"h.example"},
        {u"http://h.example", u"h.example"},
        {u"res/res_md5.dat", u"local"},
        {u"ftp://h/x", u"local"},
    };
    for (const auto& c : cases) EXPECT_EQ(CacheNames::hostOf(c.address), c.host);
    // The colon before the port is replaced, while dots stay.
    EXPECT_EQ(CacheNames::hostFilePart(u"game.example:8080"), u"game.example_8080");
    EXPECT_EQ(CacheNames::hostFilePart(u".."), u"..");
}

}  // namespace host
