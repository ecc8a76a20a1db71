/*
 * Implements the runtime's list over one vector, items_, together with a counter, changes_, that
 * goes up with each edit so that holders of derived data can notice it. Positions given as doubles
 * pass through relativeIndex, which turns them into offsets that are in range for the vector.
 * Access by name tries parseIndex first and falls back to Object for the rest. The registration at
 * the end runs during static initialisation and exposes the constructor and a part of the methods
 * to the runtime.
 */
#include "flash/core/Array.h"

#include <algorithm>
#include <cmath>

#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/utils/MemoryLimits.h"

namespace flash {
namespace {

// Maps a position to an offset in 0..size: NaN gives 0, fractions are cut, negatives count from
// the end. With size 5, -2 gives 3, -9 gives 0 and 7 gives 5. The range is tested on the double
// because casting an out-of-range double to size_t is undefined.
size_t relativeIndex(double v, size_t size) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v < 0) v += static_cast<double>(size);
    if (v <= 0) return 0;
    return v >= static_cast<double>(size) ? size : static_cast<size_t>(v);
}

}  // namespace

std::shared_ptr<Array> Array::of(std::initializer_list<Value> items) {
    return create<Array>(std::vector<Value>(items));
}

std::shared_ptr<Array> Array::ofTexts(std::vector<std::u16string> texts) {
    std::vector<Value> items;
    items.reserve(texts.size());
    for (auto& t : texts) items.emplace_back(std::move(t));
    return create<Array>(std::move(items));
}

std::vector<std::u16string> Array::texts() const {
    std::vector<std::u16string> out;
    out.reserve(items_.size());
    for (const auto& v : items_) out.push_back(v.isNullish() ? std::u16string() : v.toString());
    return out;
}

void Array::setLength(uint32_t length) {
    // Tested before the resize, so a refused length leaves the list and its change count
    // untouched.
    if (length > utils::MemoryLimits::ARRAY_ELEMENTS) throw errors::outOfMemory();
    items_.resize(length);
    ++changes_;
}

void Array::set(uint32_t index, Value value) {
    if (index >= items_.size()) {
        // Index n needs n + 1 elements, hence >= here where setLength uses >. Skipped positions
        // become undefined.
        if (index >= utils::MemoryLimits::ARRAY_ELEMENTS) throw errors::outOfMemory();
        items_.resize(static_cast<size_t>(index) + 1);
    }
    items_[index] = std::move(value);
    ++changes_;
}

uint32_t Array::push(Value value) {
    items_.push_back(std::move(value));
    ++changes_;
    return length();
}

uint32_t Array::push(std::span<const Value> values) {
    items_.insert(items_.end(), values.begin(), values.end());
    ++changes_;
    return length();
}

Value Array::pop() {
    // An empty list answers undefined and does not count as changed.
    if (items_.empty()) return Value();
    Value v = std::move(items_.back());
    items_.pop_back();
    ++changes_;
    return v;
}

Value Array::shift() {
    if (items_.empty()) return Value();
    Value v = std::move(items_.front());
    // Moves every remaining element down by one, so the cost grows with the length.
    items_.erase(items_.begin());
    ++changes_;
    return v;
}

uint32_t Array::unshift(std::span<const Value> values) {
    items_.insert(items_.begin(), values.begin(), values.end());
    ++changes_;
    return length();
}

std::shared_ptr<Array> Array::splice(double start, double deleteCount, std::span<const Value> insert) {
    const size_t from = relativeIndex(start, items_.size());
    double count = std::isnan(deleteCount) ? 0 : std::trunc(deleteCount);
    // Limits the count to what lies behind `from`, which keeps the iterators below in range.
    // Clamping before the cast also copes with infinite counts.
    count = std::clamp(count, 0.0, static_cast<double>(items_.size() - from));
    const auto n = static_cast<size_t>(count);
    // The removed values are copied out before the erase. For [a, b, c, d] with start -3, count 2
    // and x to insert, from is 1, b and c are returned and [a, x, d] stays.
    auto removed = create<Array>(std::vector<Value>(items_.begin() + from, items_.begin() + from + n));
    items_.erase(items_.begin() + from, items_.begin() + from + n);
    items_.insert(items_.begin() + from, insert.begin(), insert.end());
    ++changes_;
    return removed;
}

std::shared_ptr<Array> Array::slice(double start, double end) const {
    const size_t a = relativeIndex(start, items_.size());
    const size_t b = relativeIndex(end, items_.size());
    // Equal or crossed bounds give an empty list. With five elements, slice(1, -1) becomes 1..4
    // and copies three.
    if (a >= b) return create<Array>();
    return create<Array>(std::vector<Value>(items_.begin() + a, items_.begin() + b));
}

std::shared_ptr<Array> Array::concat(std::span<const Value> values) const {
    auto out = create<Array>(items_);
    for (const auto& v : values) {
        // Flattens one level only: an array inside an argument array stays a single element. Since
        // out is a separate copy, the list may be passed to its own concat.
        if (auto a = v.as<Array>())
            out->items_.insert(out->items_.end(), a->items_.begin(), a->items_.end());
        else
            out->items_.push_back(v);
    }
    return out;
}

int32_t Array::indexOf(const Value& value, double fromIndex) const {
    for (size_t i = relativeIndex(fromIndex, items_.size()); i < items_.size(); ++i)
        if (items_[i].strictEquals(value)) return static_cast<int32_t>(i);
    return -1;
}

int32_t Array::lastIndexOf(const Value& value, double fromIndex) const {
    // Without this exit, size() - 1 below would wrap around for an empty list.
    if (items_.empty()) return -1;
    size_t from = relativeIndex(fromIndex, items_.size());
    if (from >= items_.size()) from = items_.size() - 1;
    // The test comes before the decrement, so index 0 is still visited and the unsigned counter
    // ends the loop in time.
    for (size_t i = from + 1; i-- > 0;)
        if (items_[i].strictEquals(value)) return static_cast<int32_t>(i);
    return -1;
}

std::u16string Array::join(std::u16string_view separator) const {
    std::u16string out;
    for (size_t i = 0; i < items_.size(); ++i) {
        // The separator does not depend on the element's value: [1, undefined, 3] joins as "1,,3".
        if (i) out.append(separator);
        if (!items_[i].isNullish()) out += items_[i].toString();
    }
    return out;
}

Array& Array::reverse() {
    std::reverse(items_.begin(), items_.end());
    ++changes_;
    return *this;
}

Array& Array::sort(uint32_t options) {
    const bool numeric = options & NUMERIC;
    const bool caseless = options & CASEINSENSITIVE;
    return sort(
        [numeric, caseless](const Value& a, const Value& b) -> double {
            // NUMERIC wins over CASEINSENSITIVE, because this branch returns before any text is
            // made. By number 9 precedes 10; by text "10" precedes "9".
            if (numeric) {
                const double x = a.toNumber(), y = b.toNumber();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            std::u16string x = a.toString(), y = b.toString();
            if (caseless) x = toLowerCase(x), y = toLowerCase(y);
            return x.compare(y);
        },
        options);
}

Array& Array::sort(const Compare& compare, uint32_t options) {
    const bool descending = options & DESCENDING;
    // undefined always goes last, whatever the order; the comparison never sees it.
    auto defined = std::stable_partition(items_.begin(), items_.end(), [](const Value& v) { return !v.isUndefined(); });
    // Descending order flips the test instead of reversing the result, so equal values keep their
    // original order both ways.
    std::stable_sort(items_.begin(), defined, [&](const Value& a, const Value& b) {
        const double c = compare(a, b);
        return descending ? c > 0 : c < 0;
    });
    ++changes_;
    return *this;
}

bool Array::parseIndex(std::u16string_view name, uint32_t& index) {
    // Ten digits are enough for any 32-bit number and cannot overflow the 64-bit sum. Refusing
    // leading zeros leaves each index a single spelling.
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == u'0')) return false;
    uint64_t v = 0;
    for (char16_t c : name) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    // 4294967295 is refused, so the largest index is 4294967294 and index + 1 still fits a
    // uint32_t length. The output is written only on success.
    if (v >= 0xFFFFFFFFull) return false;
    index = static_cast<uint32_t>(v);
    return true;
}

Value Array::getProperty(std::u16string_view name) {
    uint32_t i = 0;
    if (parseIndex(name, i)) return get(i);
    return Object::getProperty(name);
}

void Array::setProperty(std::u16string_view name, const Value& value) {
    uint32_t i = 0;
    // An index name writes an element and never becomes a named property of the object.
    if (parseIndex(name, i)) return set(i, value);
    Object::setProperty(name, value);
}

bool Array::hasProperty(std::u16string_view name) const {
    uint32_t i = 0;
    if (parseIndex(name, i)) return i < items_.size();
    return Object::hasProperty(name);
}

namespace {
const auto registration =
    Registration<Array>(u"Array", u"Object")
        .dynamic()
        // new Array(n) makes n undefined elements; any other arguments become the elements.
        .rawConstructor(0, -1,
                        [](std::span<const Value> args, const ClassInfo* as) {
                            // Only a lone number is a length: new Array("5") has one element, new
                            // Array(3, 4) has two.
                            if (args.size() == 1 && args[0].isNumber()) {
                                const double n = args[0].toNumber();
                                // NaN is caught by the middle test, as it differs from itself. A
                                // length that passes here must still pass the cap in setLength.
                                if (n < 0 || n != std::trunc(n) || n > 4294967295.0)
                                    throw RangeError(u"Error #1005: Array index is not a positive integer (" +
                                                         args[0].toString() + u").",
                                                     1005);
                                auto a = createAs<Array>(as);
                                a->setLength(static_cast<uint32_t>(n));
                                return a;
                            }
                            return createAs<Array>(as, std::vector<Value>(args.begin(), args.end()));
                        })
        .accessor(u"length", &Array::length, &Array::setLength)
        .rawMethod(u"push", [](Array& self, std::span<const Value> args) { return Value(self.push(args)); })
        .method(u"pop", &Array::pop)
        .method(u"shift", &Array::shift)
        .method(u"join", &Array::join, std::u16string(u","))
        .method(u"indexOf", &Array::indexOf, 0.0);
}  // namespace

}  // namespace flash
