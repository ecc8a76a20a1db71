// An XML element or text node over a shared parsed document: names, attributes in document order,
// attribute edits, children, descendants by name and serialisation.
#pragma once
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flash/core/Object.h"

namespace flash::xml {

class XMLList;

class XML : public Object {
public:
    using Attribute = std::pair<std::u16string, std::u16string>;

    // From a text (parsed), another XML (deep copy), null or undefined (empty text) or any value's
    // text form. Text that is not well-formed is the runtime's TypeError.
    explicit XML(const Value& source = Value());
    static std::shared_ptr<XML> parse(std::u16string_view text);
    // A node of an existing document; the document lives as long as any XML that refers to it.
    XML(std::shared_ptr<pugi::xml_document> document, pugi::xml_node node);

    // "element" or "text".
    std::u16string nodeKind() const;
    bool isElement() const;
    // The element's name as written (with any prefix); "" for text.
    std::u16string name() const;
    std::u16string localName() const;

    // The attribute's value, "" when the element has none of that name.
    std::u16string attribute(std::u16string_view name) const;
    bool hasAttribute(std::u16string_view name) const;
    // Every attribute, in document order.
    std::vector<Attribute> attributes() const;
    // Changes the value in place, or appends the attribute after the others. A name that is no
    // XML name is a TypeError. Text nodes have no attributes: nothing happens.
    void setAttribute(std::u16string_view name, std::u16string_view value);
    bool deleteAttribute(std::u16string_view name);

    // Child nodes (elements and text) in order.
    std::shared_ptr<XMLList> children() const;
    // Child elements of that name ("*": all).
    std::shared_ptr<XMLList> elements(std::u16string_view name = u"*") const;
    // Elements of that name ("*": all) anywhere below this one, in document order; this one excluded.
    std::shared_ptr<XMLList> descendants(std::u16string_view name = u"*") const;
    // The parent element, or none at the top.
    std::shared_ptr<XML> parent() const;

    // The text of the direct text children, joined.
    std::u16string text() const;
    bool hasSimpleContent() const;
    bool hasComplexContent() const { return !hasSimpleContent(); }
    // Simple content gives its text; an element with child elements its markup.
    std::u16string toString() const override;
    // The markup, indented by two blanks per level, no declaration.
    std::u16string toXMLString() const;
    // A deep copy in a document of its own.
    std::shared_ptr<XML> copy() const;

    pugi::xml_node node() const { return node_; }

private:
    void adopt(std::u16string_view text);

    std::shared_ptr<pugi::xml_document> document_;
    pugi::xml_node node_;
};

}  // namespace flash::xml
