/*
 * Answers for a list of XML nodes by asking each node in list order and joining the results. Lists
 * are not changed by these methods: descendants builds a new one, whose nodes still share their
 * documents with the originals.
 */
#include "flash/xml/XMLList.h"

#include "flash/core/Registration.h"

namespace flash::xml {

std::shared_ptr<XML> XMLList::at(int32_t index) const {
    if (index < 0 || index >= length()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

// Results are appended without removing duplicates: if the list holds a node and also that node's
// child, elements below the child appear twice.
std::shared_ptr<XMLList> XMLList::descendants(std::u16string_view name) const {
    std::vector<std::shared_ptr<XML>> all;
    for (const auto& x : items_) {
        const auto found = x->descendants(name);
        all.insert(all.end(), found->items().begin(), found->items().end());
    }
    return create<XMLList>(std::move(all));
}

std::u16string XMLList::attribute(std::u16string_view name) const {
    return items_.empty() ? std::u16string() : items_.front()->attribute(name);
}

// A single node decides for itself. Otherwise one element is enough to make the content complex,
// even if it holds only text; an empty list is simple.
bool XMLList::hasSimpleContent() const {
    if (items_.size() == 1) return items_.front()->hasSimpleContent();
    for (const auto& x : items_)
        if (x->isElement()) return false;
    return true;
}

std::u16string XMLList::toString() const {
    if (!hasSimpleContent()) return toXMLString();
    std::u16string s;
    for (const auto& x : items_) s += x->toString();
    return s;
}

// The line break goes between nodes, not after the last, and an empty list gives "".
std::u16string XMLList::toXMLString() const {
    std::u16string s;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) s += u'\n';
        s += items_[i]->toXMLString();
    }
    return s;
}

namespace {
const auto registration = Registration<XMLList>(u"XMLList", u"Object")
                              .method(u"length", &XMLList::length)
                              .method(u"descendants", &XMLList::descendants, std::u16string(u"*"))
                              .method(u"attribute", &XMLList::attribute)
                              .method(u"hasSimpleContent", &XMLList::hasSimpleContent)
                              .method(u"toXMLString", &XMLList::toXMLString)
                              .rawMethod(u"toString", [](XMLList& x, std::span<const Value>) { return Value(x.toString()); });
}  // namespace

}  // namespace flash::xml
