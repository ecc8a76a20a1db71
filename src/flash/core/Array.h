// The runtime's Array: a dense list of values with the runtime's list operations.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "flash/core/Object.h"

namespace flash {

class Array : public Object {
public:
    // sort options, combinable
    static constexpr uint32_t CASEINSENSITIVE = 1;
    static constexpr uint32_t DESCENDING = 2;
    static constexpr uint32_t NUMERIC = 16;
    static constexpr double MAX_INDEX = 0x7FFFFFFF;

    // Negative: the first value should sort before the second.
    using Compare = std::function<double(const Value&, const Value&)>;

    Array() = default;
    explicit Array(std::vector<Value> items) : items_(std::move(items)) {}
    static std::shared_ptr<Array> of(std::initializer_list<Value> items);
    // A list of texts, as String.split answers.
    static std::shared_ptr<Array> ofTexts(std::vector<std::u16string> texts);
    // Each value's text; undefined and null as "".
    std::vector<std::u16string> texts() const;

    uint32_t length() const { return static_cast<uint32_t>(items_.size()); }
    // Growing fills with undefined; a length beyond what a dense list can hold is out of memory.
    void setLength(uint32_t length);
    const std::vector<Value>& items() const { return items_; }
    // Counts as a change: the caller may edit the values.
    std::vector<Value>& items() {
        ++changes_;
        return items_;
    }
    // Grows with every change of the values, so that what is built from a list can tell it is stale.
    uint64_t changeCount() const { return changes_; }
    // undefined past the end
    Value get(uint32_t index) const { return index < items_.size() ? items_[index] : Value(); }
    // Grows the list when the index is past the end.
    void set(uint32_t index, Value value);

    uint32_t push(Value value);
    uint32_t push(std::span<const Value> values);
    Value pop();
    Value shift();
    uint32_t unshift(std::span<const Value> values);
    // Removes deleteCount values from start (negative: from the end), inserts `insert` there and
    // returns the removed values.
    std::shared_ptr<Array> splice(double start, double deleteCount = MAX_INDEX, std::span<const Value> insert = {});
    // Negative positions count from the end.
    std::shared_ptr<Array> slice(double start = 0, double end = MAX_INDEX) const;
    // Arrays among the arguments add their elements; other values add themselves.
    std::shared_ptr<Array> concat(std::span<const Value> values = {}) const;
    // Strict equality; -1 when absent.
    int32_t indexOf(const Value& value, double fromIndex = 0) const;
    int32_t lastIndexOf(const Value& value, double fromIndex = MAX_INDEX) const;
    // undefined and null join as "".
    std::u16string join(std::u16string_view separator = u",") const;
    Array& reverse();
    // Default order: by text, code unit by code unit, undefined last. Sorting keeps the order of
    // equal values.
    Array& sort(uint32_t options = 0);
    Array& sort(const Compare& compare, uint32_t options = 0);

    // Indices and "length" are reachable by name, as in the runtime.
    Value getProperty(std::u16string_view name) override;
    void setProperty(std::u16string_view name, const Value& value) override;
    bool hasProperty(std::u16string_view name) const override;
    std::u16string toString() const override { return join(); }

    // A text that is an array index ("0", "17"; not "01" or "-1").
    static bool parseIndex(std::u16string_view name, uint32_t& index);

private:
    std::vector<Value> items_;
    uint64_t changes_ = 0;
};

}  // namespace flash
