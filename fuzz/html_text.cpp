// Text fields' HTML from outside (language files, server texts): parsed, laid out and written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flash/core/Utf8.h"
#include "flash/text/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto field = flash::create<flash::text::TextField>();
    field->setWordWrap(size % 2 == 0);
    field->setAutoSize(u"left");
    field->setHtmlText(flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    (void)field->textWidth();
    (void)field->getCharIndexAtPoint(10, 10);
    field->setHtmlText(field->htmlText());
    return 0;
}
