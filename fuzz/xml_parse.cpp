// XML parsing of outside text, then the reads and the serialisation that callers use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<flash::xml::XML> x;
    try {
        x = flash::xml::XML::parse(text);
    } catch (const flash::TypeError&) {
        return 0;
    }
    for (const auto& a : x->attributes()) x->attribute(a.first);
    auto items = x->descendants(u"Item");
    if (!items->empty()) items->at(0)->attribute(u"ID");
    x->toString();
    // What we write must read back to the same markup; a failure here escapes and is reported.
    const std::u16string markup = x->toXMLString();
    if (flash::xml::XML::parse(markup)->toXMLString() != markup) __builtin_trap();
    return 0;
}
