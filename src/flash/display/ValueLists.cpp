/*
 * Turns a list value into native vectors and back; numbersOf builds on valuesOf and arrayOfNumbers
 * on arrayOf, so the rules for reading array-like objects stand in one place.
 */
#include "flash/display/ValueLists.h"

#include <cmath>

#include "flash/core/Array.h"
#include "flash/core/NumberText.h"
#include "flash/core/Object.h"

namespace flash::display {
namespace {
// A hostile "length" must not make us allocate without bound.
constexpr double kMaxElements = 1 << 20;
}  // namespace

std::vector<Value> valuesOf(const Value& list) {
    std::vector<Value> out;
    auto object = list.toObject();
    if (!object) return out;
    if (auto* array = dynamic_cast<Array*>(object.get())) return array->items();
    const double length = object->getProperty(u"length").toNumber();
    // Written as a negation so that a NaN length gives an empty list, as zero and negative ones
    // do.
    if (!(length > 0)) return out;
    // The fraction is dropped and the cap bounds the look-ups as well as the allocation: a length
    // of 2.7 reads elements 0 and 1.
    const auto count = static_cast<size_t>(std::min(std::floor(length), kMaxElements));
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back(object->getProperty(intToString(static_cast<int64_t>(i))));
    return out;
}

std::vector<double> numbersOf(const Value& list) {
    std::vector<double> out;
    for (const Value& v : valuesOf(list)) out.push_back(v.toNumber());
    return out;
}

Value arrayOf(const std::vector<Value>& items) {
    return create<Array>(items);
}

Value arrayOfNumbers(const std::vector<double>& items) {
    std::vector<Value> values(items.begin(), items.end());
    return arrayOf(values);
}

}  // namespace flash::display
