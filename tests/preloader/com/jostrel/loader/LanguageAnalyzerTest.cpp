/*
 * Checks the parser that turns a language file into a table of texts. Each line is split at its
 * first colon, with "##" starting a comment and written-out escapes turned into control
 * characters, and the entries go into languages. The table is complete when the callback runs,
 * which happens inside analyze. Input may be a text, raw UTF-8 bytes or nothing, and input without
 * usable lines leaves the table empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "flash/core/Function.h"
#include "flash/core/Utf8.h"
#include "flash/utils/ByteArray.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::LanguageAnalyzer;
using flash::Value;

namespace {

// The parser is synchronous, so its table can be read as soon as analyze returns.
std::shared_ptr<LanguageAnalyzer> parsed(const Value& text) {
    auto analyzer = flash::create<LanguageAnalyzer>();
    analyzer->analyze(text);
    return analyzer;
}

// Keeps a missing key apart from an empty text: "k:" gives an empty string, while "#k:v" gives no
// entry at all.
std::optional<std::u16string> entry(const LanguageAnalyzer& a, std::u16string_view key) {
    const Value v = a.languages->get(Value(key));
    if (v.isUndefined()) return std::nullopt;
    return v.toString();
}

}  // namespace

TEST(LanguageAnalyzer, LinesParseByTheFirstColonWithCommentsEscapesAndTrailingBlanks) {
    struct Case {
        std::u16string file;
        std::u16string key;
        std::optional<std::u16string> value;
    };
    // The order of the steps shows in the results. A "\\n" at the end becomes a line feed first
    // and is then trimmed as a trailing blank, and "one ## two" loses the blank left before the
    // comment. A single "#" is ordinary text, except at the very start of a line.
    const std::vector<Case> cases = {
        {u"a:b:c", u"a", u"b:c"},
        {u":x", u"", u"x"},
        {u"k:", u"k", u""},
        {u" #k:v", u" #k", u"v"},
        {u"#k:v", u"#k", std::nullopt},
        {u"k:one ## two", u"k", u"one"},
        {u"k:a#b", u"k", u"a#b"},
        {u"k:v\r\nnext:w", u"k", u"v"},                   // CR LF line ends
        {u"k:  lead", u"k", u"  lead"},                    // leading blanks stay
        {u"k:one\\ntwo", u"k", u"one\ntwo"},
        {u"k:ends\\n", u"k", u"ends"},                      // the trailing line feed is trimmed
        {u"k:a\\rb\\rc", u"k", u"a\rb\\rc"},               // only the first \r
        {u"k\\n:v", u"k\n", u"v"},                          // escapes act on the key too
        {u"no colon here\nk:v", u"k", u"v"},
        {u"k:first\nk:second", u"k", u"second"},
        {u"Key:v", u"key", std::nullopt},                  // keys keep their case
        {u"k:İstanbul 東京 ılık", u"k", u"İstanbul 東京 ılık"},
    };
    for (const auto& c : cases) EXPECT_EQ(entry(*parsed(Value(c.file)), c.key), c.value) << flash::toUtf8(c.file);
}

TEST(LanguageAnalyzer, NoTextAndAFailedDownloadGiveAnEmptyTable) {
    // An error page delivered in place of the file has no colon, so it gives no entries, just like
    // undefined, null or empty data.
    for (const Value& data : {Value(), Value(flash::null), Value(u""), Value(u"<html>404</html>")}) {
        auto a = parsed(data);
        EXPECT_TRUE(a->languages->keys().empty());
    }
}

TEST(LanguageAnalyzer, CompletionHandsTheFilledParserToTheCallbackBeforeAnalyzeReturns) {
    std::shared_ptr<flash::Object> handed;
    std::optional<std::u16string> seen;
    auto analyzer = flash::create<LanguageAnalyzer>(flash::makeFunction([&](std::span<const Value> args) {
        handed = args[0].toObject();
        // Read inside the callback, to prove that the table is filled by then and not just after
        // analyze returns.
        seen = entry(*std::static_pointer_cast<LanguageAnalyzer>(handed), u"k");
        return Value();
    }));
    analyzer->analyze(Value(u"k:v"));
    EXPECT_EQ(handed, analyzer);
    EXPECT_EQ(seen, u"v");
}

TEST(LanguageAnalyzer, IsReachedByNameAndGivesItsTableByName) {
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.loader.LanguageAnalyzer");
    auto analyzer = cls->construct({});
    analyzer->callProperty(u"analyze", std::vector<Value>{Value(u"greeting:Olá")});
    // The table is reached as a property of the parser, and an entry as a property of the table,
    // the way code that knows only the names gets a text.
    auto table = analyzer->getProperty(u"languages").toObject();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getProperty(u"greeting").toString(), u"Olá");
}

TEST(LanguageAnalyzer, BytesAreReadAsUtf8WithBrokenSequencesReplaced) {
    const std::string raw = "ok:Ol\xc3\xa1\nbad:a\xff\xc3z\nnext:v";
    auto bytes = flash::create<flash::utils::ByteArray>();
    // The length is passed explicitly and the raw bytes are copied as they are, so the broken
    // sequences reach the parser undecoded.
    bytes->writeBytes(std::span(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));
    auto a = parsed(Value(bytes));
    EXPECT_EQ(entry(*a, u"ok"), u"Olá");
    // FF can never start a sequence, and C3 wants a continuation byte but meets "z". Each gives
    // one replacement character, the "z" survives, and the line after it is not affected.
    EXPECT_EQ(entry(*a, u"bad"), u"a\uFFFD\uFFFDz");
    EXPECT_EQ(entry(*a, u"next"), u"v");
}
