// A value of the runtime's untyped "*" type, with the runtime's conversion rules.
#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace flash {

class Object;

struct Null {
    bool operator==(const Null&) const = default;
};
inline constexpr Null null{};

class Value {
public:
    enum class Kind : uint8_t { Undefined, Null, Boolean, Int, Uint, Number, String, Object };

    Value() = default;  // undefined
    Value(Null) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(int32_t i) : v_(i) {}
    Value(uint32_t u) : v_(u) {}
    Value(double d) : v_(d) {}
    Value(std::u16string s) : v_(std::move(s)) {}
    Value(const char16_t* s) : v_(std::u16string(s)) {}
    Value(std::u16string_view s) : v_(std::u16string(s)) {}
    Value(std::shared_ptr<Object> o);
    template <class T>
        requires(std::derived_from<T, Object> && !std::same_as<T, Object>)
    Value(std::shared_ptr<T> o) : Value(std::static_pointer_cast<Object>(std::move(o))) {}
    // Other integer types: int when they fit, Number otherwise.
    template <class T>
        requires(std::is_integral_v<T> && !std::same_as<T, bool> && !std::same_as<T, int32_t> &&
                 !std::same_as<T, uint32_t> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
    Value(T n) {
        if (static_cast<long double>(n) >= INT32_MIN && static_cast<long double>(n) <= INT32_MAX)
            v_ = static_cast<int32_t>(n);
        else
            v_ = static_cast<double>(n);
    }
    // A narrow C string would silently become a Boolean; texts are 16-bit.
    Value(const char*) = delete;

    static Value undefined() { return {}; }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Uint || kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isObject() const { return kind() == Kind::Object; }

    // Conversions by the runtime's rules.
    bool toBoolean() const;
    double toNumber() const;
    int32_t toInt32() const;
    uint32_t toUint32() const;
    std::u16string toString() const;

    // The object, or null for any other kind.
    std::shared_ptr<Object> toObject() const;
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(toObject());
    }
    Object* objectPtr() const;

    // Typed reads for callers that checked the kind.
    bool asBoolean() const { return std::get<bool>(v_); }
    const std::u16string& asString() const { return std::get<std::u16string>(v_); }

    // The runtime's typeof text: "undefined", "boolean", "number", "string", "object", "function".
    std::u16string typeOf() const;

    // Strict equality (===): numbers compare by value whatever their kind, objects by identity.
    bool strictEquals(const Value& other) const;
    // Abstract equality (==).
    bool looseEquals(const Value& other) const;
    bool operator==(const Value& other) const { return strictEquals(other); }

private:
    std::variant<std::monostate, Null, bool, int32_t, uint32_t, double, std::u16string, std::shared_ptr<Object>> v_;
};

}  // namespace flash
