/*
 * Parses small documents and checks what nodes and lists report about them, then edits, copies and
 * serialises them and compares the markup. A node found by a search refers into the document it
 * came from, so an edit through it shows when the root is searched or serialised again; copy()
 * cuts that link. Several checks parse the serialiser's own output to show that it is stable.
 * Malformed markup and bad attribute names are expected as flash::TypeError.
 */
#include <gtest/gtest.h>

#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/ClassInfo.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

using flash::xml::XML;
using flash::xml::XMLList;

namespace {

// Flattens a list for comparison with one literal. Nodes that are not elements appear as "#" plus
// their text, so a stray text node makes the comparison fail visibly.
std::vector<std::u16string> namesOf(const XMLList& list) {
    std::vector<std::u16string> out;
    for (const auto& x : list) out.push_back(x->isElement() ? x->name() : u"#" + x->text());
    return out;
}

}  // namespace

TEST(XML, ReadsNamesAttributesChildrenAndText) {
    auto x = XML::parse(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        u"<config site=\"br\" version=\"3\" empty=\"\">\n"
                        u"  <REQUEST_PATH value=\"http://a/?x=1&amp;y=2\"/>\n"
                        u"  <list><Item ID=\"7\" Active=\"true\"/><Item ID=\"8\"/></list>\n"
                        u"  <title>  Vandrel &lt;BR&gt; &#65;&#x42; </title>\n"
                        u"</config>");
    EXPECT_EQ(x->nodeKind(), u"element");
    EXPECT_EQ(x->name(), u"config");
    EXPECT_EQ(x->attribute(u"site"), u"br");
    // A missing attribute and an empty one both read as the empty string; only hasAttribute tells
    // them apart.
    EXPECT_EQ(x->attribute(u"missing"), u"");
    EXPECT_FALSE(x->hasAttribute(u"missing"));
    EXPECT_TRUE(x->hasAttribute(u"empty"));
    const auto attrs = x->attributes();
    ASSERT_EQ(attrs.size(), 3u);
    EXPECT_EQ(attrs[0], (XML::Attribute{u"site", u"br"}));
    EXPECT_EQ(attrs[2], (XML::Attribute{u"empty", u""}));

    // The line breaks and indentation between the tags must not become text nodes, or "#" entries
    // would appear in this list.
    EXPECT_EQ(namesOf(*x->children()), (std::vector<std::u16string>{u"REQUEST_PATH", u"list", u"title"}));
    EXPECT_EQ(x->elements(u"REQUEST_PATH")->at(0)->attribute(u"value"), u"http://a/?x=1&y=2");
    EXPECT_EQ(x->elements(u"nothing")->length(), 0);
    EXPECT_EQ(x->elements(u"title")->at(0)->text(), u"Vandrel <BR> AB");  // trimmed, entities decoded
    EXPECT_EQ(x->elements(u"list")->at(0)->parent()->name(), u"config");
    EXPECT_EQ(x->parent(), nullptr);

    const auto items = x->descendants(u"Item");
    ASSERT_EQ(items->length(), 2);
    // Only the first Item has this attribute, and the list still answers with its plain value.
    EXPECT_EQ(items->attribute(u"Active"), u"true");
    EXPECT_EQ(items->at(1)->attribute(u"ID"), u"8");
    // One past the end gives null instead of throwing.
    EXPECT_EQ(items->at(2), nullptr);
    // Document order, with a parent before its children. The text inside title is not listed, so
    // without a name the search yields elements only.
    EXPECT_EQ(namesOf(*x->descendants()), (std::vector<std::u16string>{u"REQUEST_PATH", u"list", u"Item", u"Item", u"title"}));
    // The root itself is not its own descendant.
    EXPECT_EQ(XML::parse(u"<Item><Item/></Item>")->descendants(u"Item")->length(), 1);
}

TEST(XML, MalformedTextIsATypeError) {
    // Covers mismatched, unclosed and crossed tags, an unclosed quote, a second root, text on
    // either side of the root, a lone closing tag and a name that starts with a digit.
    for (const std::u16string text : {u"<a></b>", u"<a>", u"<a", u"<a b=\"1></a>", u"<a/><b/>", u"text<a/>",
                                      u"<a/>tail", u"</a>", u"<a><b></a></b>", u"<1a/>"}) {
        try {
            XML::parse(text);
            ADD_FAILURE() << "accepted: " << std::string(text.begin(), text.end());
        } catch (const flash::TypeError& e) {
            // Any of the three ids passes, so the test does not fix which malformed text gives
            // which id.
            EXPECT_TRUE(e.errorID() == 1085 || e.errorID() == 1088 || e.errorID() == 1090) << e.errorID();
        }
    }
}

TEST(XML, NoDocumentTypeAndNoEntitiesBeyondTheStandardFive) {
    auto x = XML::parse(u"<!DOCTYPE a [<!ENTITY boom \"BOOM\"><!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"
                        u"<a>&boom;&ext;&nbsp;&amp;&quot;&apos;</a>");
    // The entities that the document type declares are not expanded, and &nbsp; is left alone too;
    // only the standard references are decoded.
    EXPECT_EQ(x->text(), u"&boom;&ext;&nbsp;&\"'");
    // Unknown references stay text; serialising escapes them again, so the markup stays well-formed.
    EXPECT_EQ(XML::parse(x->toXMLString())->text(), x->text());
}

TEST(XML, PlainTextIsATextNode) {
    struct Case {
        std::u16string in, kind, text;
    };
    // Input without markup becomes a text node, even when it is empty or only white space, which
    // trims to nothing. The last case shows that a leading byte order mark is dropped and does not
    // turn an element into text.
    for (const auto& c : std::vector<Case>{{u"hello &amp; bye", u"text", u"hello & bye"}, {u"", u"text", u""},
                                           {u"  \n ", u"text", u""}, {u"\uFEFF<a>x</a>", u"element", u"x"}}) {
        auto x = XML::parse(c.in);
        EXPECT_EQ(x->nodeKind(), c.kind);
        EXPECT_EQ(x->text(), c.text);
        EXPECT_EQ(x->toString(), c.text);
        EXPECT_EQ(x->descendants(u"Item")->length(), 0);
    }
    // Constructing from null gives a text node instead of an error.
    EXPECT_EQ(flash::create<XML>(flash::Value(flash::null))->nodeKind(), u"text");
}

TEST(XML, AttributeEditsKeepOrderAndReachEveryReference) {
    auto config = XML::parse(u"<config><server><SocktPath value=\"old\" name=\"s\"/></server></config>");
    // Kept through all the edits below and compared again after the copy, to show which document
    // each change reaches.
    auto sockt = config->descendants(u"SocktPath")->at(0);
    sockt->setAttribute(u"value", u"10.0.0.1");
    sockt->setAttribute(u"SocketPort", u"8000");
    // Overwriting value leaves it in first place, while the new SocketPort goes to the end.
    EXPECT_EQ(sockt->attributes(), (std::vector<XML::Attribute>{{u"value", u"10.0.0.1"}, {u"name", u"s"}, {u"SocketPort", u"8000"}}));
    EXPECT_TRUE(sockt->deleteAttribute(u"name"));
    // The result tells whether something was removed, so the second call gives false.
    EXPECT_FALSE(sockt->deleteAttribute(u"name"));
    // The edit is in the one document that the root shows.
    EXPECT_EQ(config->descendants(u"SocktPath")->at(0)->attribute(u"SocketPort"), u"8000");
    EXPECT_NE(config->toXMLString().find(u"<SocktPath value=\"10.0.0.1\" SocketPort=\"8000\"/>"), std::u16string::npos);

    // A copy is a document of its own.
    auto copy = config->copy();
    copy->descendants(u"SocktPath")->at(0)->setAttribute(u"value", u"x");
    EXPECT_EQ(sockt->attribute(u"value"), u"10.0.0.1");

    // Names that would break the markup if written out: empty, with a space, a quote, an equals
    // sign or an angle bracket, or starting with a digit.
    for (const std::u16string bad : {u"", u"a b", u"a\"", u"1x", u"a=b", u"<a"})
        EXPECT_THROW(sockt->setAttribute(bad, u"v"), flash::TypeError);
}

TEST(XML, SerialisesIndentedAndEscaped) {
    auto x = XML::parse(u"<a k=\"1 &amp; &lt;2&gt; &quot;q&quot;\"><b>t &amp; &lt;u&gt;</b><c/><d><e x=\"1\"/>tail</d></a>");
    // A line break, a tab and a quote inside an attribute value. They must be written as
    // references, because a reader may turn raw white space in an attribute into plain spaces.
    x->elements(u"c")->at(0)->setAttribute(u"n", u"line\nbreak\t\"");
    // The two contexts escape differently: ">" stays as it is in the attribute k but becomes &gt;
    // in the text of b. An element with only text stays on one line, while d, which mixes an
    // element and text, puts each child on its own line.
    const std::u16string expected =
        u"<a k=\"1 &amp; &lt;2> &quot;q&quot;\">\n"
        u"  <b>t &amp; &lt;u&gt;</b>\n"
        u"  <c n=\"line&#xA;break&#x9;&quot;\"/>\n"
        u"  <d>\n"
        u"    <e x=\"1\"/>\n"
        u"    tail\n"
        u"  </d>\n"
        u"</a>";
    EXPECT_EQ(x->toXMLString(), expected);
    EXPECT_EQ(x->toString(), expected);  // complex content
    // With text alone, toString gives the decoded text instead of markup.
    EXPECT_EQ(x->elements(u"b")->at(0)->toString(), u"t & <u>");
    EXPECT_EQ(x->elements(u"c")->at(0)->attribute(u"n"), u"line\nbreak\t\"");
    // Round trip.
    EXPECT_EQ(XML::parse(expected)->toXMLString(), expected);
    // The 20 characters are exactly the opening tag and the escaped text, so the closing tag is
    // left out of the comparison.
    EXPECT_EQ(x->children()->toXMLString().substr(0, 20), u"<b>t &amp; &lt;u&gt;");
    EXPECT_EQ(XML::parse(u"<r><i>1</i><i>2</i></r>")->elements(u"i")->toString(), u"<i>1</i>\n<i>2</i>");
    // Plain text and character data come out as one run, with the character data escaped and its
    // CDATA wrapper gone.
    EXPECT_EQ(XML::parse(u"<r>x<![CDATA[<y>]]></r>")->toXMLString(), u"<r>x&lt;y&gt;</r>");
    // Texts are trimmed, character data too, and carriage returns survive a round trip.
    for (const std::u16string in : {u"<s><c/><![CDATA[ c\r\r ]]></s>", u"<s>&#13;a&#13;b<c/>&#32;</s>", u"<s a=\"\r\"> x\ty </s>"}) {
        // The first output may differ from the input, since texts are trimmed. What must hold is
        // that parsing and writing it again changes nothing more.
        const std::u16string markup = XML::parse(in)->toXMLString();
        EXPECT_EQ(XML::parse(markup)->toXMLString(), markup);
    }
    EXPECT_EQ(XML::parse(u"<s><![CDATA[ c\r\rd ]]></s>")->text(), u"c\n\nd");  // line ends read as line feeds
}

TEST(XML, DeepNestingNeitherRecursesNorCrashes) {
    // Deep enough that one stack frame per level could exhaust the stack, in parsing, searching,
    // writing or releasing the tree.
    constexpr int depth = 100000;
    std::u16string text;
    for (int i = 0; i < depth; ++i) text += u"<n>";
    text += u"<Item/>";
    for (int i = 0; i < depth; ++i) text += u"</n>";
    auto x = XML::parse(text);
    EXPECT_EQ(x->descendants(u"Item")->length(), 1);
    // Only a lower bound: the line breaks between nested elements already make the output longer
    // than the 700007 characters of input.
    EXPECT_EQ(x->toXMLString().size() > text.size(), true);
}

TEST(XML, IsReachableByItsTopLevelName) {
    // Goes through the class registry and callProperty, as a caller that knows only names would,
    // so constructor and methods take their arguments as Value arrays.
    auto cls = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"XML");
    ASSERT_TRUE(cls);
    const flash::Value args[] = {flash::Value(u"<a b=\"1\"><c/></a>")};
    auto x = cls->construct(args);
    const flash::Value name[] = {flash::Value(u"b")};
    EXPECT_EQ(x->callProperty(u"attribute", name).toString(), u"1");
    // Called without a name, descendants matches any element, here the single c.
    EXPECT_EQ(x->callProperty(u"descendants").as<XMLList>()->length(), 1);
    const flash::Value bad[] = {flash::Value(u"<a>")};
    EXPECT_THROW(cls->construct(bad), flash::TypeError);
    EXPECT_TRUE(flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"XMLList"));
}
