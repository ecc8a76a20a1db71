// How a C++ type converts from and to Value, and its runtime type name ("int", "String", ...).
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/Value.h"

namespace flash {

template <class T, class = void>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static std::u16string typeName() { return u"Boolean"; }
    static bool from(const Value& v) { return v.toBoolean(); }
    static Value to(bool b) { return Value(b); }
};

template <>
struct ValueTraits<int32_t> {
    static std::u16string typeName() { return u"int"; }
    static int32_t from(const Value& v) { return v.toInt32(); }
    static Value to(int32_t i) { return Value(i); }
};

template <>
struct ValueTraits<uint32_t> {
    static std::u16string typeName() { return u"uint"; }
    static uint32_t from(const Value& v) { return v.toUint32(); }
    static Value to(uint32_t u) { return Value(u); }
};

template <>
struct ValueTraits<double> {
    static std::u16string typeName() { return u"Number"; }
    static double from(const Value& v) { return v.toNumber(); }
    static Value to(double d) { return Value(d); }
};

// A String slot holds null as the empty text: C++ texts cannot be null.
template <>
struct ValueTraits<std::u16string> {
    static std::u16string typeName() { return u"String"; }
    static std::u16string from(const Value& v) { return v.isNullish() ? std::u16string() : v.toString(); }
    static Value to(const std::u16string& s) { return Value(s); }
};

// Parameters that view a text receive one converted into storage that outlives the call.
template <>
struct ValueTraits<std::u16string_view> {
    static std::u16string typeName() { return u"String"; }
    static std::u16string from(const Value& v) { return v.isNullish() ? std::u16string() : v.toString(); }
    static Value to(std::u16string_view s) { return Value(s); }
};

template <>
struct ValueTraits<Value> {
    static std::u16string typeName() { return u"*"; }
    static Value from(const Value& v) { return v; }
    static Value to(const Value& v) { return v; }
};

// The registered full name of a C++ runtime type; "Object" when it has no record.
template <class T>
std::u16string classNameOf() {
    if (const ClassInfo* c = ClassInfo::forType(typeid(T))) return c->name();
    return u"Object";
}

// A reference to a class type: null stays null, an instance of another class is a type error,
// and so is any text or number (a style attribute cannot set an object-typed property).
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static std::u16string typeName() { return classNameOf<T>(); }
    static std::shared_ptr<T> from(const Value& v) {
        if (v.isNullish()) return nullptr;
        if (auto o = v.as<T>()) return o;
        throw errors::coercionFailed(v.isObject() ? v.toObject()->toString() : v.toString(), classNameOf<T>());
    }
    static Value to(const std::shared_ptr<T>& o) { return Value(std::static_pointer_cast<Object>(o)); }
};

template <class T>
using Bare = std::remove_cvref_t<T>;

// The type that holds a converted argument until the call (a text view is held as a text).
template <class T>
using Stored = decltype(ValueTraits<Bare<T>>::from(std::declval<const Value&>()));

template <class T>
Stored<T> fromValue(const Value& v) {
    return ValueTraits<Bare<T>>::from(v);
}

template <class T>
Value toValue(T&& t) {
    return ValueTraits<Bare<T>>::to(std::forward<T>(t));
}

template <class T>
TypeNameFn typeNameFn() {
    if constexpr (std::is_void_v<T>)
        return [] { return std::u16string(u"void"); };
    else
        return &ValueTraits<Bare<T>>::typeName;
}

}  // namespace flash
