// Lists handed to and from code that works by name: an Array, or any object with a "length" and
// indexed elements, reads as a list; lists go out as Arrays.
#pragma once
#include <cstdint>
#include <vector>

#include "flash/core/Value.h"

namespace flash::display {

// The elements of an array-like value; null, undefined and non-objects give none.
std::vector<Value> valuesOf(const Value& list);
std::vector<double> numbersOf(const Value& list);
Value arrayOf(const std::vector<Value>& items);
Value arrayOfNumbers(const std::vector<double>& items);

}  // namespace flash::display
