/*
 * Implements the conversions and comparisons of the untyped value. Each method branches on kind(),
 * which is the index of the alternative held in v_, so the Kind enumerators and the variant's
 * types must stay in the same order or std::get would throw. Objects are converted by asking their
 * own valueOf or toString, and looseEquals reduces mixed kinds until strictEquals or a comparison
 * of numbers can decide.
 */
#include "flash/core/Value.h"

#include <cmath>

#include "flash/core/Function.h"
#include "flash/core/NumberText.h"
#include "flash/core/Object.h"

namespace flash {

// A null pointer is stored as Null, so a Value built from a pointer has Kind::Object only if there
// is an object to call.
Value::Value(std::shared_ptr<Object> o) {
    if (o)
        v_ = std::move(o);
    else
        v_ = Null{};
}

// Only the empty text is false, so "0" and "false" are true. Objects are true without their
// valueOf being asked.
bool Value::toBoolean() const {
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Boolean: return std::get<bool>(v_);
        case Kind::Int: return std::get<int32_t>(v_) != 0;
        case Kind::Uint: return std::get<uint32_t>(v_) != 0;
        case Kind::Number: {
            const double d = std::get<double>(v_);
            return d != 0 && !std::isnan(d);
        }
        case Kind::String: return !std::get<std::u16string>(v_).empty();
        case Kind::Object: return true;
    }
    return false;
}

// Undefined becomes NaN but null becomes 0, so the two behave differently in arithmetic.
double Value::toNumber() const {
    switch (kind()) {
        case Kind::Undefined: return std::nan("");
        case Kind::Null: return 0;
        case Kind::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case Kind::Int: return std::get<int32_t>(v_);
        case Kind::Uint: return std::get<uint32_t>(v_);
        case Kind::Number: return std::get<double>(v_);
        case Kind::String: return stringToNumber(std::get<std::u16string>(v_));
        // Recurses on whatever valueOf returns, which may be a text or a Boolean that needs
        // converting itself.
        case Kind::Object: return std::get<std::shared_ptr<Object>>(v_)->valueOf().toNumber();
    }
    return 0;
}

// Int and Uint skip the detour through double and keep their 32 bits: the uint 4294967295 becomes
// -1.
int32_t Value::toInt32() const {
    if (kind() == Kind::Int) return std::get<int32_t>(v_);
    if (kind() == Kind::Uint) return static_cast<int32_t>(std::get<uint32_t>(v_));
    return flash::toInt32(toNumber());
}

uint32_t Value::toUint32() const {
    if (kind() == Kind::Uint) return std::get<uint32_t>(v_);
    if (kind() == Kind::Int) return static_cast<uint32_t>(std::get<int32_t>(v_));
    return flash::toUint32(toNumber());
}

std::u16string Value::toString() const {
    switch (kind()) {
        case Kind::Undefined: return u"undefined";
        case Kind::Null: return u"null";
        case Kind::Boolean: return std::get<bool>(v_) ? u"true" : u"false";
        case Kind::Int: return intToString(std::get<int32_t>(v_));
        case Kind::Uint: return intToString(std::get<uint32_t>(v_));
        case Kind::Number: return numberToString(std::get<double>(v_));
        case Kind::String: return std::get<std::u16string>(v_);
        case Kind::Object: return std::get<std::shared_ptr<Object>>(v_)->toString();
    }
    return {};
}

std::shared_ptr<Object> Value::toObject() const {
    if (kind() != Kind::Object) return nullptr;
    return std::get<std::shared_ptr<Object>>(v_);
}

// Borrows without sharing ownership; the pointer is good only while this Value or another owner
// keeps the object alive. toObject returns an owning pointer.
Object* Value::objectPtr() const {
    if (kind() != Kind::Object) return nullptr;
    return std::get<std::shared_ptr<Object>>(v_).get();
}

std::u16string Value::typeOf() const {
    switch (kind()) {
        case Kind::Undefined: return u"undefined";
        case Kind::Null: return u"object";
        case Kind::Boolean: return u"boolean";
        case Kind::Int:
        case Kind::Uint:
        case Kind::Number: return u"number";
        case Kind::String: return u"string";
        // Functions have no kind of their own, so the dynamic type of the object decides.
        case Kind::Object: return dynamic_cast<Function*>(objectPtr()) ? u"function" : u"object";
    }
    return u"undefined";
}

bool Value::strictEquals(const Value& o) const {
    // All three number kinds compare as double, which holds every 32-bit integer exactly: int 1
    // equals Number 1.0, and int -1 differs from uint 4294967295. NaN equals nothing, itself
    // included.
    if (isNumber() && o.isNumber()) return toNumber() == o.toNumber();
    if (kind() != o.kind()) return false;
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return true;
        case Kind::Boolean: return std::get<bool>(v_) == std::get<bool>(o.v_);
        case Kind::String: return std::get<std::u16string>(v_) == std::get<std::u16string>(o.v_);
        case Kind::Object: return objectPtr() == o.objectPtr();
        default: return false;
    }
}

bool Value::looseEquals(const Value& o) const {
    if (isNullish() && o.isNullish()) return true;
    // Must come before the numeric comparison, where null would turn into 0 and equal 0 or false.
    if (isNullish() || o.isNullish()) return false;
    if (kind() == o.kind() || (isNumber() && o.isNumber())) return strictEquals(o);
    if (isObject() && o.isObject()) return false;
    // The object is replaced by its valueOf result and the comparison starts over, since that
    // result may be of any kind.
    if (isObject()) return toObject()->valueOf().looseEquals(o);
    if (o.isObject()) return looseEquals(o.toObject()->valueOf());
    if (isString() && o.isString()) return asString() == o.asString();
    // Remaining mixes of Boolean, number and String compare as numbers.
    return toNumber() == o.toNumber();
}

}  // namespace flash
