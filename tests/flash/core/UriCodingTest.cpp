/*
 * Covers percent coding by way of UTF-8, which throws URIError on input it can't convert, and the
 * escape pair, which works on single UTF-16 units and leaves broken escapes alone.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/core/UriCoding.h"
#include "flash/core/Utf8.h"

TEST(UriCoding, EncodesUtf8AndKeepsTheUnreservedSet) {
    EXPECT_EQ(flash::encodeURIComponent(u"a b&c/d?\u00E9\u20AC\U0001F600"),
              u"a%20b%26c%2Fd%3F%C3%A9%E2%82%AC%F0%9F%98%80");
    EXPECT_EQ(flash::encodeURIComponent(u"-_.!~*'()AZaz09"), u"-_.!~*'()AZaz09");
    // The characters that divide a URI into parts stay as they are, unlike in encodeURIComponent.
    EXPECT_EQ(flash::encodeURI(u"http://h/a b?x=1&y=\u00E9#f"), u"http://h/a%20b?x=1&y=%C3%A9#f");
    // The three cases are a high surrogate at the end, a low one with no high before it, and a
    // high one followed by a letter.
    for (const auto& lone : {std::u16string(1, u'\xD800'), std::u16string(u"a\xDC00"), std::u16string(u"\xD800x")})
        EXPECT_THROW(flash::encodeURIComponent(lone), flash::URIError);
}

TEST(UriCoding, DecodeRejectsBadEscapesWithURIError) {
    EXPECT_EQ(flash::decodeURIComponent(u"a%20b%26%C3%A9%e2%82%ac%F0%9F%98%80+"), u"a b&\u00E9\u20AC\U0001F600+");
    EXPECT_EQ(flash::decodeURI(u"%2F%20%3f%41"), u"%2F %3fA");  // escapes of reserved characters stay
    // Some rows are broken as escapes, others decode to bytes that aren't valid UTF-8. In "%C3("
    // the second byte isn't escaped at all.
    for (const auto* bad : {u"%", u"%2", u"%G0", u"%C3", u"%C3%28", u"%C3(", u"%ED%A0%80", u"%C0%AF", u"%F8%80%80%80%80",
                            u"%F4%90%80%80", u"%80"}) {
        try {
            flash::decodeURIComponent(bad);
            ADD_FAILURE() << flash::toUtf8(bad);
        } catch (const flash::URIError& e) {
            EXPECT_EQ(e.errorID(), 1052);
            EXPECT_EQ(e.message(), u"Error #1052: Invalid URI passed to decodeURIComponent function.");
        }
    }
}

TEST(UriCoding, EscapeAndUnescape) {
    // Units up to U+00FF take the two-digit form, higher ones %u and four digits.
    EXPECT_EQ(flash::escape(u"a b+@-_.*/\u00E9\u20AC%"), u"a%20b+@-_.*/%E9%u20AC%25");
    EXPECT_EQ(flash::unescape(u"a%20b+%E9%u20AC%25"), u"a b+\u00E9\u20AC%");
    EXPECT_EQ(flash::unescape(u"%u20ac%zz%u12%4"), u"\u20AC%zz%u12%4");  // partial escapes stay
}
