// A login reply as the login queue reads it, held against an oracle: the body parses or is a
// refusal without a code; a report's wait is the whole minutes of its milliseconds plus one (or
// -2 while estimated) and its repeat delay one of the four, never shorter for a later place.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/xml/XML.h"
#include "queue/LoginQueue.h"

using queue::LoginQueue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (edition::RunningPreloader::start(edition::Editions::base()), true);
    (void)started;
    const std::u16string body = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::u16string message = body;
    try {
        message = flash::xml::XML::parse(body)->attribute(u"message");
    } catch (const flash::Error&) {
        // Not well-formed: the queue takes it as a refusal without a code.
    }
    const LoginQueue::Report r = LoginQueue::parseReport(message);
    const int32_t minutes = LoginQueue::minutesFor(r.milliseconds);
    if (r.milliseconds == -2) {
        if (minutes != -2) __builtin_trap();
    } else if (r.milliseconds >= 0) {
        const int64_t ms = r.milliseconds;
        if (minutes < 1 || int64_t(minutes - 1) * 60000 > ms || int64_t(minutes) * 60000 <= ms) __builtin_trap();
    } else if (minutes > 1) {
        __builtin_trap();
    }
    const double delay = LoginQueue::delayFor(r.position);
    if (delay != 5000 && delay != 10000 && delay != 20000 && delay != 30000) __builtin_trap();
    if (r.position < INT32_MAX && LoginQueue::delayFor(r.position + 1) < delay) __builtin_trap();
    return 0;
}
