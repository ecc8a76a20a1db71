// An ordered list of XML nodes, as children(), elements() and descendants() give them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flash/core/Object.h"
#include "flash/xml/XML.h"

namespace flash::xml {

class XMLList : public Object {
public:
    XMLList() = default;
    explicit XMLList(std::vector<std::shared_ptr<XML>> items) : items_(std::move(items)) {}

    int32_t length() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // The node at index, or none outside the list.
    std::shared_ptr<XML> at(int32_t index) const;
    const std::vector<std::shared_ptr<XML>>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Elements of that name below every node of the list, in order.
    std::shared_ptr<XMLList> descendants(std::u16string_view name = u"*") const;
    // The first node's attribute, "" for an empty list.
    std::u16string attribute(std::u16string_view name) const;

    bool hasSimpleContent() const;
    // Simple content: the texts joined; otherwise the markup of each node, one per line.
    std::u16string toString() const override;
    std::u16string toXMLString() const;

private:
    std::vector<std::shared_ptr<XML>> items_;
};

}  // namespace flash::xml
