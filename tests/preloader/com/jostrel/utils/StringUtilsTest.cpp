/*
 * Pins down the text helpers of StringUtils by calling them with short literal texts and comparing
 * exact results, odd corners included. Most tests call the C++ functions directly. The last one
 * instead finds the class by name in the preloader domain and passes Values, which lets it give
 * null texts and arguments of other types. The tests share nothing but the class info that is
 * looked up once, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/jostrel/utils/StringUtils.h"
#include "flash/core/Array.h"
#include "flash/core/Utf8.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::utils::StringUtils;
using flash::Value;

namespace {
// Failure messages go to a narrow stream, so UTF-16 text is turned to UTF-8 before it is streamed.
std::string u8(const std::u16string& s) {
    return flash::toUtf8(s);
}
std::shared_ptr<flash::ClassInfo> byName() {
    // The static makes the domain lookup run on the first call only; later calls return the same
    // class info.
    static auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.utils.StringUtils");
    return cls;
}
}  // namespace

TEST(StringUtils, TrimAllDropsInnerBlanksButKeepsOtherLineBreaks) {
    // trim touches the ends only, so it takes the leading line feed and leaves the tab, the blank
    // and U+E7E0. trimAll takes those too, but the carriage return stays in both results.
    const std::u16string text = u"\nA\tb c\xE7E0\rd";
    EXPECT_EQ(StringUtils::trimAll(text), u"Abc\rd");
    EXPECT_EQ(StringUtils::trim(text), u"A\tb c\xE7E0\rd");
    // U+E7E5 is dropped while its neighbour U+E7E6 stays, which fixes the edge of the set. A hex
    // escape swallows every hex digit after it, so the letters that follow must lie outside a to
    // f, as x and y do.
    EXPECT_EQ(StringUtils::trimAll(u"\xE7D5x\xE7E5\xF0D8y\xE7E6"), u"xy\xE7E6");
    EXPECT_EQ(StringUtils::trimAll(u" \f\v x \v"), u"\vx\v");  // vertical tab is no whitespace here
}

TEST(StringUtils, TrimsAndTests) {
    EXPECT_EQ(StringUtils::trimLeft(u" \t\r\n\fa b "), u"a b ");
    EXPECT_EQ(StringUtils::trimRight(u" a b \n"), u" a b");
    // Blanks at the ends go, and each inner run of mixed whitespace shrinks to one space.
    EXPECT_EQ(StringUtils::removeExtraWhitespace(u"  a \t\n b  c "), u"a b c");
    const std::u16string blanks = u"   ";
    // Both emptiness tests count blanks as content; hasText is the one to use when blanks alone
    // should count as nothing.
    EXPECT_FALSE(StringUtils::isEmpty(blanks));
    EXPECT_FALSE(StringUtils::isNullOrEmpty(blanks));
    EXPECT_FALSE(StringUtils::hasText(blanks));
    EXPECT_EQ(StringUtils::trim(blanks), u"");
    EXPECT_TRUE(StringUtils::hasText(u" x "));
    EXPECT_TRUE(StringUtils::converBoolean(u"true"));
    // The match is case-sensitive, so a capital T already gives false.
    EXPECT_FALSE(StringUtils::converBoolean(u"True"));
}

// Digits before the point are optional but digits after it are required: ".5" passes and "1."
// fails. An exponent needs digits on both sides of the e, and surrounding blanks are not trimmed
// first.
TEST(StringUtils, IsNumericAcceptsPlainDecimalsOnly) {
    for (auto yes : {u".5", u"-3", u"1e5", u"+1.5E-3", u"007", u"12.25e+10"}) EXPECT_TRUE(StringUtils::isNumeric(yes)) << u8(yes);
    for (auto no : {u"1.", u".", u"0x1F", u" 1", u"1 ", u"", u"e5", u"1e", u"--1", u"1.5.2"})
        EXPECT_FALSE(StringUtils::isNumeric(no)) << u8(no);
}

TEST(StringUtils, PiecesAroundASeparatorThatIsMissingAreEmpty) {
    struct Case {
        // The four functions share one signature, so a table of function pointers can run them all
        // over the same text.
        std::u16string (*op)(StringUtils::Text, StringUtils::Text);
        std::u16string found, missing;
    };
    const std::u16string text = u"a/b/c";
    for (const auto& c : std::vector<Case>{{&StringUtils::afterFirst, u"b/c", u""},
                                           {&StringUtils::afterLast, u"c", u""},
                                           {&StringUtils::beforeFirst, u"a", u""},
                                           {&StringUtils::beforeLast, u"a/b", u""}}) {
        EXPECT_EQ(c.op(text, u"/"), c.found);
        EXPECT_EQ(c.op(text, u"#"), c.missing);
    }
    // The piece ends at the first closing mark after the opening one, giving "ab" and not "ab]y".
    // With the marks in the wrong order the result is empty.
    EXPECT_EQ(StringUtils::between(u"x[ab]y]", u"[", u"]"), u"ab");
    EXPECT_EQ(StringUtils::between(u"x]ab[y", u"[", u"]"), u"");
    EXPECT_TRUE(StringUtils::contains(u"abc", u"bc"));
    EXPECT_TRUE(StringUtils::beginsWith(u"a.swf", u"a."));
    EXPECT_FALSE(StringUtils::beginsWith(u"a", u"ab"));
}

// The dot matches the X in "movieXswf" and the bar separates two alternative endings, so neither
// stands for itself here.
TEST(StringUtils, EndsWithTakesItsEndingAsAPattern) {
    EXPECT_TRUE(StringUtils::endsWith(u"movie.swf", u".swf"));
    EXPECT_TRUE(StringUtils::endsWith(u"movieXswf", u".swf"));
    EXPECT_TRUE(StringUtils::endsWith(u"a.png", u"png|jpg"));
    EXPECT_FALSE(StringUtils::endsWith(u"movie.swf2", u".swf"));
}

TEST(StringUtils, CountOfAndRemoveEscapeAllButCaretDollarAndBar) {
    // Matching is case-sensitive unless the third argument is false: "aAbAa" holds two small a's
    // but four of either case.
    EXPECT_EQ(StringUtils::countOf(u"aAbAa", u"a"), 2u);
    EXPECT_EQ(StringUtils::countOf(u"aAbAa", u"a", false), 4u);
    EXPECT_EQ(StringUtils::countOf(u"aaaa", u"aa"), 2u);  // no overlaps
    EXPECT_EQ(StringUtils::countOf(u"1+1+1 (x)", u"1+"), 2u);
    // An unescaped dot would match all five characters; the count of 2 shows that it is taken
    // literally.
    EXPECT_EQ(StringUtils::countOf(u"a.b.c", u"."), 2u);
    // The bar still means "or", so both words go and the two blanks around "dog" are left side by
    // side.
    EXPECT_EQ(StringUtils::remove(u"cat dog bird", u"cat|dog"), u"  bird");
    EXPECT_EQ(StringUtils::remove(u"A[1]a[1]", u"a[1]", false), u"");
    EXPECT_EQ(StringUtils::remove(u"Aaa", u"a"), u"A");
}

TEST(StringUtils, WordsAndPaths) {
    // The apostrophe splits a word, so the four are it, s, a and test.
    EXPECT_EQ(StringUtils::wordCount(u"it's a test"), 4u);
    EXPECT_EQ(StringUtils::wordCount(u" -- "), 0u);
    // The words are joined with nothing between them, so the blanks of the input are lost.
    EXPECT_EQ(StringUtils::reverseWords(u"one two  three"), u"threetwoone");
    EXPECT_EQ(StringUtils::reverse(u"abc"), u"cba");

    EXPECT_EQ(StringUtils::substrLastFolder(u"res/avatar/cloth/12.bswf"), u"cloth");
    EXPECT_EQ(StringUtils::substrLastFolder(u"cloth/12.bswf"), u"cloth");
    EXPECT_EQ(StringUtils::substrLastFolder(u"12.bswf"), u"");
    // The name runs from the last slash to the extension, and the query behind it is ignored. The
    // extension must be in lower case, or the result is empty.
    EXPECT_EQ(StringUtils::substrSwfName(u"http://h/ui/pt/swf/tips.swf?v=1"), u"tips");
    EXPECT_EQ(StringUtils::substrSwfName(u"tips.swf"), u"tips");
    EXPECT_EQ(StringUtils::substrSwfName(u"tips.SWF"), u"");
    EXPECT_EQ(StringUtils::substrBswfName(u"a/b/12_3.bswf"), u"12_3");
}

TEST(StringUtils, RelativePath) {
    struct Case {
        std::u16string base, path, expected;
    };
    // Shared leading parts are dropped, then each part left in the base costs one "..": from
    // a/b/c/d to a/x only "a" is shared, so b, c and d give three. Case and a closing slash do not
    // count when parts are compared. With no shared first part the path comes back as given, its
    // closing slash included.
    for (const auto& c : std::vector<Case>{{u"a/b/c", u"a/b/d/e", u"../d/e"},
                                           {u"a/b", u"a/b/c", u"./c"},
                                           {u"A/b/", u"a/b", u"."},
                                           {u"x", u"y", u"y"},
                                           {u"x/a", u"y/a/", u"y/a/"},
                                           {u"a/b/c/d", u"a/x", u"../../../x"}})
        EXPECT_EQ(StringUtils::relativePath(c.base, c.path), c.expected) << u8(c.base) << " -> " << u8(c.path);
    EXPECT_EQ(StringUtils::relativePath(u"a\\b", u"a\\c", u"\\"), u"..\\c");
}

TEST(StringUtils, PadsAndCentre) {
    // The three missing places are split 1 and 2, the odd one going to the right. A width no
    // greater than the text returns it unchanged.
    EXPECT_EQ(StringUtils::center(u"ab", 5, u"*"), u"*ab**");
    EXPECT_EQ(StringUtils::center(u"ab", 6, u"*"), u"**ab**");
    EXPECT_EQ(StringUtils::center(u"ab", 2, u"*"), u"ab");
    EXPECT_EQ(StringUtils::center(u"ab", 1, u"*"), u"ab");
    // Only the first character of the pad is used, unlike padLeft and padRight, which add the
    // whole pad each time.
    EXPECT_EQ(StringUtils::ljust(u"ab", 4, u"xy"), u"abxx");
    EXPECT_EQ(StringUtils::rjust(u"ab", 4), u"  ab");
    EXPECT_EQ(StringUtils::ljust(u"ab", 4, u""), u"ab");
    EXPECT_EQ(StringUtils::padLeft(u"7", u"0", 3), u"007");
    EXPECT_EQ(StringUtils::padLeft(u"7", u"ab", 4), u"abab7");  // a long pad may overshoot
    EXPECT_EQ(StringUtils::padRight(u"7", u"ab", 2), u"7ab");
    EXPECT_EQ(StringUtils::padRight(u"7", u"", 5), u"7");  // an empty pad ends at once
    EXPECT_EQ(StringUtils::repeat(u"ab", 3), u"ababab");
    EXPECT_EQ(StringUtils::repeat(u"ab", 0), u"");
}

TEST(StringUtils, TruncateCutsAtAWordEnd) {
    const std::u16string text = u"hello world";
    // The suffix counts towards the length: 10 leaves 7 characters, "hello w", and the broken word
    // is dropped with the blank before it. A length of 0 does not give an empty text.
    for (uint32_t len : {10u, 8u, 0u}) EXPECT_EQ(StringUtils::truncate(text, len), u"hello...") << len;
    EXPECT_EQ(StringUtils::truncate(text, 2), text);  // shorter than the suffix
    EXPECT_EQ(StringUtils::truncate(text, 14), text);
    EXPECT_EQ(StringUtils::truncate(u"hi there you", 9, u"!"), u"hi there!");
    EXPECT_EQ(StringUtils::truncate(u"hi  there", 4, u"!"), u"hi !");  // a cut before a blank keeps the blank
}

TEST(StringUtils, BlockSplitsAtDelimitersAndEnds) {
    // The first chunk, "ab.c", is cut back to its delimiter, and the next one starts at "c". "ef"
    // has no delimiter, so an empty piece follows it.
    EXPECT_EQ(StringUtils::block(u"ab.cd.ef", 4), (std::vector<std::u16string>{u"ab.", u"cd.", u"ef", u""}));
    EXPECT_EQ(StringUtils::block(u"abcdef", 4), std::vector<std::u16string>{});
    // A chunk without a delimiter is truncated with the suffix, and an empty piece follows it.
    EXPECT_EQ(StringUtils::block(u"a.bcdefgh", 3),
              (std::vector<std::u16string>{u"a.", u"...", u"", u"...", u"", u"h", u""}));
    // Lengths and delimiters no caller passes still come to an end.
    EXPECT_EQ(StringUtils::block(u"a.b", 0), std::vector<std::u16string>{});
    EXPECT_EQ(StringUtils::block(u"a.b", 2, u""), std::vector<std::u16string>{});
    // Only an end to the loop and some output are required here; the exact pieces are left open.
    EXPECT_FALSE(StringUtils::block(u"ab-.cd-.e", 3, u"-.").empty());
}

TEST(StringUtils, SubstrCountsIdeographsTwice) {
    // The limit is tested after a character is taken: "a" counts 1, the ideograph brings it to 3,
    // and it is still kept. For the same reason a limit of 0 or less returns one character.
    EXPECT_EQ(StringUtils::substr(u"a\u4E2Dbc", 2), u"a\u4E2D");
    EXPECT_EQ(StringUtils::substr(u"abcd", 2), u"ab");
    EXPECT_EQ(StringUtils::substr(u"abcd", 0), u"a");
    EXPECT_EQ(StringUtils::substr(u"abcd", -3), u"a");
    EXPECT_EQ(StringUtils::substr(u"ab", 9), u"ab");
    EXPECT_EQ(StringUtils::substr(u"", 2), u"");
}

TEST(StringUtils, CaseOperations) {
    EXPECT_EQ(StringUtils::capitalize(u"  hello big-world"), u"Hello big-world");
    // Words start after blanks only, so the part behind the hyphen stays small.
    EXPECT_EQ(StringUtils::capitalize(u"  hello big-world  x", true), u"Hello Big-world  X");
    EXPECT_EQ(StringUtils::capitalize(u"\u00e9t\u00e9 ok", true), u"\u00c9t\u00e9 Ok");
    EXPECT_EQ(StringUtils::capitalize(u"\u00e9t\u00e9"), u"\u00e9t\u00e9");  // not a word character
    // Only the first letter changes case; the rest of the word stays as it was.
    EXPECT_EQ(StringUtils::swapCase(u"-hELLO"), u"-HELLO");
    EXPECT_EQ(StringUtils::swapCase(u"Hello"), u"hello");
    EXPECT_EQ(StringUtils::properCase(u"WHAT? i SAID i. ok!no"), u"What? I said I. Ok!No");
    // Of the two lone i's only the first is raised.
    EXPECT_EQ(StringUtils::properCase(u"so i think i can"), u"So I think i can");
}

TEST(StringUtils, QuoteStripTagsAndBase64) {
    // The tab goes through unescaped, unlike the line breaks, the backslash and the quote.
    EXPECT_EQ(StringUtils::quote(u"a\\b\r\n\"\t"), u"\"a\\\\b\\r\\n\\\"\t\"");
    EXPECT_EQ(StringUtils::stripTags(u"<B>bold</b> <>x</>\n<a\nhref='1'>l</a> 1 < 2"), u"bold <>x\nl 1 < 2");
    EXPECT_EQ(StringUtils::base64Encode(u"ab"), u"YWI=");
    EXPECT_EQ(StringUtils::base64Encode(u"a"), u"YQ==");
    // U+00FF is encoded as the single byte FF, not as its two UTF-8 bytes.
    EXPECT_EQ(StringUtils::base64Encode(u"abc\u00ff"), u"YWJj/w==");
    EXPECT_EQ(StringUtils::base64Encode(u"\u0161"), StringUtils::base64Encode(u"a"));  // low 8 bits only
}

TEST(StringUtils, SupplantByPositionOrFromAMapOrList) {
    const Value two[] = {Value(u"x"), Value(7)};
    // A placeholder without a value stays in the text as it is.
    EXPECT_EQ(StringUtils::supplant(u"{0}-{1}-{2}-{0}", two), u"x-7-{2}-x");
    EXPECT_EQ(StringUtils::supplant(u"{0}", {}), u"{0}");
    // When the first value is a list, its items fill the places and the values after it are not
    // used.
    const Value list[] = {Value(flash::Array::of({Value(u"a"), Value(u"b")})), Value(u"ignored")};
    EXPECT_EQ(StringUtils::supplant(u"{1}{0}{2}", list), u"ba{2}");
    const Value map[] = {Value(flash::newObject({{u"name", Value(u"Ana")}, {u"n", Value(3)}}))};
    EXPECT_EQ(StringUtils::supplant(u"{name} has {n} {n}", map), u"Ana has 3 3");
    // A value that holds a placeholder is not filled again.
    const Value nested[] = {Value(u"{1}"), Value(u"b")};
    EXPECT_EQ(StringUtils::supplant(u"{0}{1}", nested), u"{1}b");
}

TEST(StringUtils, EditDistanceSimilarityAndByteLength) {
    EXPECT_EQ(StringUtils::editDistance(u"flaw", u"lawn"), 2u);
    EXPECT_EQ(StringUtils::editDistance(u"", u"abc"), 3u);
    EXPECT_EQ(StringUtils::editDistance(u"kitten", u"sitting"), 3u);
    EXPECT_EQ(StringUtils::similarity(u"", u""), 1);
    // Two edits over the longer length of 4 give 1 - 2/4 = 0.5. Two empty texts count as equal,
    // with no division by zero.
    EXPECT_DOUBLE_EQ(StringUtils::similarity(u"flaw", u"lawn"), 0.5);
    EXPECT_EQ(StringUtils::checkStringLength(u""), 0);
    EXPECT_EQ(StringUtils::checkStringLength(u"Jo\u00e3o\u4E2D"), 8);  // 1 + 1 + 2 + 1 + 3
}

TEST(StringUtils, ByNameCallsTreatAnAbsentTextAsTheTablesSay) {
    auto cls = byName();
    auto call = [&](const char16_t* name, std::vector<Value> args) { return cls->callProperty(name, args); };
    EXPECT_EQ(call(u"trim", {Value(flash::null)}).toString(), u"");
    EXPECT_TRUE(call(u"isEmpty", {Value(flash::null)}).toBoolean());
    EXPECT_FALSE(call(u"hasText", {Value(flash::null)}).toBoolean());
    // A null text contains nothing, not even the empty text, while an empty text does contain it.
    EXPECT_FALSE(call(u"contains", {Value(flash::null), Value(u"")}).toBoolean());
    EXPECT_TRUE(call(u"contains", {Value(u""), Value(u"")}).toBoolean());
    EXPECT_FALSE(call(u"beginsWith", {Value(flash::null), Value(u"")}).toBoolean());
    EXPECT_EQ(call(u"editDistance", {Value(flash::null), Value(u"abc")}).toInt32(), 3);
    EXPECT_EQ(call(u"countOf", {Value(flash::null), Value(u"a")}).toInt32(), 0);
    EXPECT_EQ(call(u"capitalize", {Value(u"a b"), Value(true)}).toString(), u"A B");
    EXPECT_EQ(call(u"capitalize", {Value(u"a b"), Value(1)}).toString(), u"A b");  // only the value true
    EXPECT_EQ(call(u"supplant", {Value(u"{0}{1}"), Value(u"p"), Value(u"q")}).toString(), u"pq");
    auto blocks = call(u"block", {Value(u"ab.cd"), Value(3)}).as<flash::Array>();
    ASSERT_TRUE(blocks);
    // The closing bar shows the empty piece after "cd".
    EXPECT_EQ(blocks->join(u"|"), u"ab.|cd|");
    EXPECT_EQ(call(u"block", {Value(flash::null), Value(3)}).as<flash::Array>()->length(), 0u);
    EXPECT_EQ(cls->getProperty(u"BASE64").toString(), StringUtils::BASE64);
}
