// Feeds outside bytes to the text and number parsers and to the regular expression compiler.
// The first byte picks the parser; the rest is the input, read as UTF-8 and as raw 16-bit units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/RegExp.h"
#include "flash/core/String.h"
#include "flash/core/UriCoding.h"
#include "flash/core/Utf8.h"

namespace {

std::u16string rawUnits(const uint8_t* data, size_t size) {
    std::u16string out(size / 2, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2) out[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    ++data, --size;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = (mode & 0x80) ? rawUnits(data, size) : flash::fromUtf8(bytes);
    try {
        switch (mode & 0x07) {
            case 0: {
                const double v = flash::stringToNumber(text);
                (void)flash::numberToString(v);
                (void)flash::toInt32(v);
                break;
            }
            case 1:
                (void)flash::parseInt(text, static_cast<int32_t>(mode >> 3) & 0x3F);
                (void)flash::parseFloat(text);
                break;
            case 2:
                (void)flash::toUtf8(text);
                break;
            case 3:
                (void)flash::decodeURIComponent(text);
                (void)flash::decodeURI(text);
                (void)flash::encodeURIComponent(text);
                break;
            case 4:
                (void)flash::unescape(flash::escape(text));
                (void)flash::unescape(text);
                break;
            case 5:
            case 6: {
                // Pattern and subject split at the first NUL unit; flags from the mode byte.
                const size_t cut = text.find(u'\0');
                const std::u16string pattern = text.substr(0, cut);
                const std::u16string subject = cut == std::u16string::npos ? u"" : text.substr(cut + 1);
                std::u16string flags;
                if (mode & 0x08) flags += u'g';
                if (mode & 0x10) flags += u'i';
                if (mode & 0x20) flags += u'm';
                if (mode & 0x40) flags += u's';
                flash::RegExp re(pattern, flags);
                (void)re.test(subject);
                (void)re.replace(subject, u"[$1$&$$$`$']");
                (void)re.split(subject, 64);
                (void)re.match(subject);
                break;
            }
            default:
                (void)flash::String::split(text, u",");
                (void)flash::String::toLowerCase(text);
                (void)flash::String::trim(text);
                break;
        }
    } catch (const flash::Error&) {
        // URIError, SyntaxError and the match limit are the parsers' answers to bad input.
    }
    return 0;
}
