/*
 * Wraps pugixml nodes as XML objects that share ownership of their document. Text goes through
 * adopt, which parses it, trims its text nodes and settles on one root: a single element, or a
 * text node when there is no element. Navigation hands out new wrappers over the same document, so
 * an attribute set through one is seen through the others, while copy starts a separate document.
 * Names and values are UTF-8 inside the tree and UTF-16 at the public methods.
 */
#include "flash/xml/XML.h"

#include <algorithm>
#include <cstring>

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/xml/XMLList.h"

namespace flash::xml {
namespace {

// Character data and the five standard entities (and character references); no DTD, no comments
// or processing instructions, white space around text dropped as the runtime does.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                   pugi::parse_eol | pugi::parse_trim_pcdata | pugi::parse_fragment;

std::u16string u16(const char* utf8) {
    return fromUtf8(utf8);
}

// CDATA still counts as text: normaliseText turns it into plain text nodes in parsed documents,
// but the constructor also takes nodes of documents that did not pass through it.
bool isText(pugi::xml_node n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// Names are compared whole, prefix included, so "b" does not match an element written as "a:b".
// The "*" matches elements only, not text nodes.
bool nameMatches(pugi::xml_node n, const std::string& name) {
    return n.type() == pugi::node_element && (name == "*" || name == n.name());
}

// The XML name rule, close enough to refuse what would break the markup (quotes, blanks,
// angle brackets, "=") while allowing every letter beyond ASCII.
bool isXmlName(std::u16string_view name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        // Tested per UTF-16 unit, so both halves of a surrogate pair pass as letters. "a-1" is
        // accepted; "-a" and "1a" are not, since digits, "-" and "." need i > 0.
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

// Works byte by byte, which suits UTF-8: every byte of a character beyond ASCII is above 0x7F and
// falls to the default case unchanged.
void escapeInto(std::string& out, const char* s, bool attribute) {
    for (; *s; ++s) {
        switch (*s) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += attribute ? ">" : "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            // In attributes, line feeds and tabs go out as references because
            // parse_wconv_attribute turns raw ones into blanks on reading.
            case '\n': out += attribute ? "&#xA;" : "\n"; break;
            case '\r': out += "&#xD;"; break;  // a raw one would read back as a line feed
            case '\t': out += attribute ? "&#x9;" : "\t"; break;
            default: out.push_back(*s);
        }
    }
}

// Takes direct text children only, with nothing put between them: "x", a child element holding
// "y", then "z" gives "xz".
std::string joinedText(pugi::xml_node n) {
    std::string s;
    for (auto c = n.first_child(); c; c = c.next_sibling())
        if (isText(c)) s += c.value();
    return s;
}

bool hasChildElements(pugi::xml_node n) {
    for (auto c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Stops before the closing bracket, so that the caller can end the tag either as an empty element
// or as one with content.
void openTag(std::string& out, pugi::xml_node n) {
    out.push_back('<');
    out += n.name();
    for (auto a = n.first_attribute(); a; a = a.next_attribute()) {
        out.push_back(' ');
        out += a.name();
        out += "=\"";
        escapeInto(out, a.value(), true);
        out.push_back('"');
    }
}

// Iterative, so that a deeply nested hostile document cannot exhaust the stack.
std::string serialise(pugi::xml_node root) {
    std::string out;
    if (isText(root)) {
        escapeInto(out, root.value(), false);
        return out;
    }
    struct Frame {
        pugi::xml_node node;
        pugi::xml_node next;
        int level;
    };
    // Holds the elements whose children are still being written, innermost last. For an element a
    // with children b (text "x") and c (empty), only a is pushed: b and c each take one line,
    // indented by two blanks, and a's end tag follows on its own line.
    std::vector<Frame> stack;
    // Indentation stops growing past a depth that no real document reaches, so that the output
    // of a hostile, deeply nested one stays linear in its size.
    constexpr int kMaxIndentLevel = 64;
    // Level 3 gives 6 blanks; level 100 gives 128, the same as level 64.
    auto indent = [&](int level) { out.append(size_t(std::min(level, kMaxIndentLevel)) * 2, ' '); };
    // Writes the node's start; pushes it when its children go on lines of their own.
    auto begin = [&](pugi::xml_node n, int level) {
        if (isText(n)) {
            escapeInto(out, n.value(), false);
            return;
        }
        openTag(out, n);
        if (!n.first_child()) {
            out += "/>";
        } else if (!hasChildElements(n)) {
            // An element with only text stays on one line, so that no line break or indentation
            // gets into its text.
            out.push_back('>');
            escapeInto(out, joinedText(n).c_str(), false);
            out += "</";
            out += n.name();
            out.push_back('>');
        } else {
            out.push_back('>');
            stack.push_back({n, n.first_child(), level});
        }
    };
    begin(root, 0);
    while (!stack.empty()) {
        Frame& f = stack.back();
        // No child is left, so the end tag goes on its own line at the level where the element
        // began.
        if (!f.next) {
            out.push_back('\n');
            indent(f.level);
            out += "</";
            out += f.node.name();
            out.push_back('>');
            stack.pop_back();
            continue;
        }
        const pugi::xml_node child = f.next;
        const int level = f.level + 1;
        // Moved on before begin runs, because begin may push a frame and so relocate this one.
        // When the child's frame is popped, the loop resumes here with the following sibling.
        f.next = child.next_sibling();
        if (child.type() != pugi::node_element && !isText(child)) continue;
        out.push_back('\n');
        indent(level);
        begin(child, level);  // may grow the stack: f is not used after this
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every text node trimmed, character data included, and empty ones dropped: the runtime ignores
// white space around texts, and markup written from such a tree reads back the same.
void normaliseText(pugi::xml_node root) {
    pugi::xml_node cur = root.first_child();
    while (cur) {
        pugi::xml_node next;
        // The successor is worked out before cur is looked at: cur may be removed below, and a
        // removed node no longer leads anywhere.
        if (cur.first_child()) {
            next = cur.first_child();
        } else {
            // Without children, climb until some node has a next sibling. Reaching root means that
            // the whole tree has been visited.
            pugi::xml_node up = cur;
            while (up && up != root && !up.next_sibling()) up = up.parent();
            next = (up && up != root) ? up.next_sibling() : pugi::xml_node();
        }
        if (isText(cur)) {
            std::string_view v = cur.value();
            while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
            while (!v.empty() && isBlank(v.back())) v.remove_suffix(1);
            pugi::xml_node parent = cur.parent();
            if (v.empty()) {
                parent.remove_child(cur);
            } else if (cur.type() == pugi::node_cdata || v.size() != std::strlen(cur.value())) {
                // CDATA is replaced even when there was nothing to trim, so the tree ends up with
                // plain text nodes only. The view v points into cur's own value, so its text is
                // copied into the new node before cur is removed; the std::string also supplies
                // the terminating zero that a trimmed view lacks.
                pugi::xml_node text = parent.insert_child_before(pugi::node_pcdata, cur);
                text.set_value(std::string(v).c_str());
                parent.remove_child(cur);
            }
        }
        cur = next;
    }
}

// Only a mismatched end tag has an error number of its own here; every other parse failure becomes
// 1090.
TypeError malformed(pugi::xml_parse_status status) {
    if (status == pugi::status_end_element_mismatch)
        return TypeError(u"Error #1085: The element type must be terminated by the matching end-tag.", 1085);
    return TypeError(u"Error #1090: XML parser failure: element is malformed.", 1090);
}

}  // namespace

XML::XML(const Value& source) {
    if (auto other = source.as<XML>()) {
        // The copy has a document of its own, so taking over its members leaves this object
        // independent of the source: later edits to one do not show in the other.
        auto c = other->copy();
        document_ = c->document_;
        node_ = c->node_;
        return;
    }
    adopt(source.isNullish() ? std::u16string() : source.toString());
}

// The node must belong to the document given with it: a pugixml node handle owns nothing, and
// document_ is what keeps it valid.
XML::XML(std::shared_ptr<pugi::xml_document> document, pugi::xml_node node)
    : document_(std::move(document)), node_(node) {}

std::shared_ptr<XML> XML::parse(std::u16string_view text) {
    // The default constructor has already set up a document of its own; adopt replaces it with the
    // parsed one.
    auto x = create<XML>();
    x->adopt(text);
    return x;
}

// Sets both members only at the very end, so when parsing or the root check throws, the object
// keeps the document and node it had.
void XML::adopt(std::u16string_view text) {
    if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
    const std::string utf8 = toUtf8(text);
    auto doc = std::make_shared<pugi::xml_document>();
    // load_buffer copies the bytes, so utf8 may go while the document lives on. The parse_fragment
    // option is what lets through text without a root element, and empty text.
    const pugi::xml_parse_result result = doc->load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) throw malformed(result.status);
    // Must come before the count below: a blank text node beside the root element would otherwise
    // set hasText and have the markup refused.
    normaliseText(*doc);
    pugi::xml_node element;
    int elements = 0;
    bool hasText = false;
    for (auto n = doc->first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) {
            ++elements;
            element = n;
        } else if (isText(n)) {
            hasText = true;
        }
    }
    // Two top-level elements, or one with text beside it, end here; text alone goes on to the next
    // step.
    if (elements > 1 || (elements == 1 && hasText))
        throw TypeError(u"Error #1088: The markup in the document following the root element must be well-formed.",
                        1088);
    if (elements == 0) {
        // Plain text is a text node (possibly empty).
        const std::string joined = joinedText(*doc);
        // The text was joined into a string first because reset frees the nodes it came from.
        // Several pieces become one node, so that node_ can stand for all of them.
        doc->reset();
        element = doc->append_child(pugi::node_pcdata);
        element.set_value(joined.c_str());
    }
    // Moving the shared pointer does not move the document, so element stays valid.
    document_ = std::move(doc);
    node_ = element;
}

std::u16string XML::nodeKind() const {
    return isElement() ? u"element" : u"text";
}

bool XML::isElement() const {
    return node_.type() == pugi::node_element;
}

std::u16string XML::name() const {
    return isElement() ? u16(node_.name()) : std::u16string();
}

std::u16string XML::localName() const {
    std::u16string n = name();
    // The first colon decides: "a:b" gives "b", a name without a colon comes back whole, and a
    // text node gives "".
    const auto colon = n.find(u':');
    return colon == std::u16string::npos ? n : n.substr(colon + 1);
}

// A missing attribute and an empty one both give ""; hasAttribute tells them apart.
std::u16string XML::attribute(std::u16string_view name) const {
    const pugi::xml_attribute a = node_.attribute(toUtf8(name).c_str());
    return a ? u16(a.value()) : std::u16string();
}

bool XML::hasAttribute(std::u16string_view name) const {
    return static_cast<bool>(node_.attribute(toUtf8(name).c_str()));
}

std::vector<XML::Attribute> XML::attributes() const {
    std::vector<Attribute> out;
    for (auto a = node_.first_attribute(); a; a = a.next_attribute()) out.emplace_back(u16(a.name()), u16(a.value()));
    return out;
}

void XML::setAttribute(std::u16string_view name, std::u16string_view value) {
    // Checked before the node's kind, so a bad name throws even on a text node, where a good one
    // does nothing.
    if (!isXmlName(name))
        throw TypeError(u"Error #1117: Invalid XML name: " + std::u16string(name) + u".", 1117);
    if (!isElement()) return;
    const std::string n = toUtf8(name);
    pugi::xml_attribute a = node_.attribute(n.c_str());
    if (!a) a = node_.append_attribute(n.c_str());
    // Stored unescaped: escapeInto does the escaping when the markup is written, and doing it here
    // too would escape the value twice.
    a.set_value(toUtf8(value).c_str());
}

// False when nothing was removed: a text node, or no attribute of that name.
bool XML::deleteAttribute(std::u16string_view name) {
    return isElement() && node_.remove_attribute(toUtf8(name).c_str());
}

// Every call makes new wrappers, so two calls give different objects for the same node; compare
// node() to tell whether they are the same. Each wrapper holds document_, so the list stays usable
// after this object has gone.
std::shared_ptr<XMLList> XML::children() const {
    std::vector<std::shared_ptr<XML>> items;
    for (auto c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element || isText(c)) items.push_back(create<XML>(document_, c));
    return create<XMLList>(std::move(items));
}

std::shared_ptr<XMLList> XML::elements(std::u16string_view name) const {
    const std::string n = toUtf8(name);
    std::vector<std::shared_ptr<XML>> items;
    for (auto c = node_.first_child(); c; c = c.next_sibling())
        if (nameMatches(c, n)) items.push_back(create<XML>(document_, c));
    return create<XMLList>(std::move(items));
}

std::shared_ptr<XMLList> XML::descendants(std::u16string_view name) const {
    const std::string n = toUtf8(name);
    std::vector<std::shared_ptr<XML>> items;
    // Pre-order walk without recursion.
    pugi::xml_node cur = node_.first_child();
    while (cur) {
        // A match does not end the search below it: with an element a inside another a, both are
        // listed, the outer one first.
        if (nameMatches(cur, n)) items.push_back(create<XML>(document_, cur));
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != node_ && !cur.next_sibling()) cur = cur.parent();
        // Back at the starting node, so its subtree is done. Going on to its next sibling would
        // list elements that are not below it.
        if (!cur || cur == node_) break;
        cur = cur.next_sibling();
    }
    return create<XMLList>(std::move(items));
}

std::shared_ptr<XML> XML::parent() const {
    const pugi::xml_node p = node_.parent();
    // Above the topmost element stands pugixml's document node, which is no element, so the root
    // gives null.
    if (!p || p.type() != pugi::node_element) return nullptr;
    return create<XML>(document_, p);
}

std::u16string XML::text() const {
    if (!isElement()) return u16(node_.value());
    return u16(joinedText(node_).c_str());
}

bool XML::hasSimpleContent() const {
    return !isElement() || !hasChildElements(node_);
}

// Simple content comes back unescaped: a text node holding "a&b" gives just that here, but
// "a&amp;b" from toXMLString.
std::u16string XML::toString() const {
    return hasSimpleContent() ? text() : toXMLString();
}

std::u16string XML::toXMLString() const {
    return fromUtf8(serialise(node_));
}

// Copies only this node and what is below it, so parent() of the copy gives null even where this
// node has a parent.
std::shared_ptr<XML> XML::copy() const {
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_node n = doc->append_copy(node_);
    return create<XML>(std::move(doc), n);
}

namespace {
// Default arguments do not travel with a member function pointer, so the "*" of elements and
// descendants is given again here and must match the header.
const auto registration = Registration<XML>(u"XML", u"Object")
                              .constructor<Value>(Value())
                              .method(u"nodeKind", &XML::nodeKind)
                              .method(u"name", &XML::name)
                              .method(u"localName", &XML::localName)
                              .method(u"attribute", &XML::attribute)
                              .method(u"setAttribute", &XML::setAttribute)
                              .method(u"deleteAttribute", &XML::deleteAttribute)
                              .method(u"children", &XML::children)
                              .method(u"elements", &XML::elements, std::u16string(u"*"))
                              .method(u"descendants", &XML::descendants, std::u16string(u"*"))
                              .method(u"parent", &XML::parent)
                              .method(u"text", &XML::text)
                              .method(u"hasSimpleContent", &XML::hasSimpleContent)
                              .method(u"hasComplexContent", &XML::hasComplexContent)
                              .method(u"toXMLString", &XML::toXMLString)
                              .method(u"copy", &XML::copy)
                              .rawMethod(u"toString", [](XML& x, std::span<const Value>) { return Value(x.toString()); });
}  // namespace

}  // namespace flash::xml
