/*
 * Builds the runtime's errors: Error holds a message and an id, and the factories in the errors
 * namespace fill in the numbered texts. A factory composes its text through numbered() and returns
 * the error by value, so the caller is the one who throws it. The class name is not part of the
 * stored message; toString() puts it in front through the virtual name(), and what() turns that
 * result into UTF-8.
 */
#include "flash/core/Error.h"

#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"

namespace flash {

Error::Error(std::u16string message, int id) : message_(std::move(message)), id_(id) {}

std::u16string Error::toString() const {
    std::u16string s = name();
    // An empty message gives the bare class name, without a trailing colon.
    if (!message_.empty()) s += u": " + message_;
    return s;
}

const char* Error::what() const noexcept {
    try {
        // The conversion allocates and may throw, which a noexcept function must not let out, so a
        // failure ends in the fixed literal below. The text is kept in what_ because the returned
        // pointer has to outlive this call.
        if (what_.empty()) what_ = toUtf8(toString());
        return what_.c_str();
    } catch (...) {
        return "Error";
    }
}

namespace errors {
namespace {
// For a TypeError with id 1009 the message begins "Error #1009: ", and toString() then gives
// "TypeError: Error #1009: ...". Each factory passes its id twice, once for this text and once for
// errorID(), and the two must agree.
std::u16string numbered(int id, std::u16string_view text) {
    return u"Error #" + intToString(id) + u": " + std::u16string(text);
}
std::u16string s(std::u16string_view v) { return std::u16string(v); }
}  // namespace

TypeError coercionFailed(std::u16string_view value, std::u16string_view type) {
    return TypeError(numbered(1034, u"Type Coercion failed: cannot convert " + s(value) + u" to " + s(type) + u"."), 1034);
}
TypeError notAFunction(std::u16string_view name) {
    return TypeError(numbered(1006, s(name) + u" is not a function."), 1006);
}
ReferenceError undefinedVariable(std::u16string_view name) {
    return ReferenceError(numbered(1065, u"Variable " + s(name) + u" is not defined."), 1065);
}
ReferenceError readOnly(std::u16string_view property, std::u16string_view cls) {
    return ReferenceError(numbered(1074, u"Illegal write to read-only property " + s(property) + u" on " + s(cls) + u"."), 1074);
}
ReferenceError assignToMethod(std::u16string_view method, std::u16string_view cls) {
    return ReferenceError(numbered(1037, u"Cannot assign to a method " + s(method) + u" on " + s(cls) + u"."), 1037);
}
ArgumentError argumentCount(std::u16string_view function, size_t expected, size_t got) {
    return ArgumentError(numbered(1063, u"Argument count mismatch on " + s(function) + u". Expected " +
                                            intToString(static_cast<int64_t>(expected)) + u", got " +
                                            intToString(static_cast<int64_t>(got)) + u"."),
                         1063);
}
Error outOfMemory() {
    return Error(numbered(1000, u"The system is out of memory."), 1000);
}
RangeError indexOutOfBounds() {
    return RangeError(numbered(2006, u"The supplied index is out of bounds."), 2006);
}
EOFError endOfFile() {
    return EOFError(numbered(2030, u"End of file was encountered."), 2030);
}
TypeError nullReference() {
    return TypeError(numbered(1009, u"Cannot access a property or method of a null object reference."), 1009);
}
TypeError nullParameter(std::u16string_view name) {
    return TypeError(numbered(2007, u"Parameter " + s(name) + u" must be non-null."), 2007);
}
ArgumentError notAcceptedValue(std::u16string_view name) {
    return ArgumentError(numbered(2008, u"Parameter " + s(name) + u" must be one of the accepted values."), 2008);
}
}  // namespace errors

}  // namespace flash
