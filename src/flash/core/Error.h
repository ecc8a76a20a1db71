// The runtime's error classes, thrown as C++ exceptions; each carries its message and error id.
#pragma once
#include <exception>
#include <string>

namespace flash {

class Error : public std::exception {
public:
    explicit Error(std::u16string message = u"", int id = 0);
    const std::u16string& message() const { return message_; }
    int errorID() const { return id_; }
    // The runtime class name: "Error", "TypeError", ...
    virtual const char16_t* name() const { return u"Error"; }
    // "Name: message", as the runtime prints an error.
    std::u16string toString() const;
    const char* what() const noexcept override;

private:
    std::u16string message_;
    int id_;
    mutable std::string what_;
};

class ArgumentError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"ArgumentError"; }
};
class TypeError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"TypeError"; }
};
class ReferenceError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"ReferenceError"; }
};
class RangeError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"RangeError"; }
};
class URIError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"URIError"; }
};
class SyntaxError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"SyntaxError"; }
};
class IllegalOperationError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"IllegalOperationError"; }
};
class IOError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"IOError"; }
};
class EOFError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"EOFError"; }
};
class SecurityError : public Error {
public:
    using Error::Error;
    const char16_t* name() const override { return u"SecurityError"; }
};

// The runtime's own error texts, "Error #id: ..." as the player words them.
namespace errors {
TypeError coercionFailed(std::u16string_view value, std::u16string_view type);
TypeError notAFunction(std::u16string_view name);
ReferenceError undefinedVariable(std::u16string_view name);
ReferenceError readOnly(std::u16string_view property, std::u16string_view cls);
ReferenceError assignToMethod(std::u16string_view method, std::u16string_view cls);
ArgumentError argumentCount(std::u16string_view function, size_t expected, size_t got);
RangeError indexOutOfBounds();
EOFError endOfFile();
// What code meets when it reads a member of a null reference.
TypeError nullReference();
// A parameter that may not be null was null.
TypeError nullParameter(std::u16string_view name);
// A text parameter outside its set of accepted values.
ArgumentError notAcceptedValue(std::u16string_view name);
// A buffer or text beyond what the device can hold.
Error outOfMemory();
}  // namespace errors

}  // namespace flash
