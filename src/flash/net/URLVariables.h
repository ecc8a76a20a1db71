// Name-value pairs for a query or form body: dynamic properties, encoded in the order they were set.
#pragma once
#include <string>
#include <string_view>

#include "flash/core/Object.h"

namespace flash::net {

class URLVariables : public Object {
public:
    // Decodes the source when one is given.
    explicit URLVariables(std::u16string source = u"");

    void set(std::u16string_view name, const Value& value) { setDynamic(name, value); }
    // Adds the pairs of a query text ("a=1&b=x%20y"; "+" reads as a blank). A piece without "="
    // is an Error; empty pieces are skipped; a later pair of the same name replaces the value.
    void decode(std::u16string_view source);
    // "name=value" pairs joined by "&", in the order the names were first set, each side
    // percent-encoded as UTF-8 (letters, digits and "-", "_", ".", "~" stay as they are).
    std::u16string toString() const override;

    static std::u16string escape(std::u16string_view text);
    // Percent escapes read as UTF-8 and "+" as a blank; a malformed escape stays as it is.
    static std::u16string unescape(std::u16string_view text);
};

}  // namespace flash::net
