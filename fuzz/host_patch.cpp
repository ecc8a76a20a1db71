// The host's readers of outside bytes: the movie patch over any received bytes, the missing list
// file, and the stand-in web view's page reading.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flash/core/Utf8.h"
#include "host/MissingList.h"
#include "host/MoviePatcher.h"
#include "host/NameScan.h"
#include "standin/login/PageLinks.h"

namespace {

// The scan of every lane width against a plain search over the raw input.
void checkScanWidths(std::span<const uint8_t> in) {
    std::vector<uint8_t> plain(in.begin(), in.end());
    size_t matches = 0;
    const auto& name = host::NameScan::NAME;
    for (size_t i = 0; i + sizeof name <= plain.size(); ++i)
        if (std::equal(std::begin(name), std::end(name), plain.begin() + long(i))) {
            plain[i + sizeof name - 1] = host::NameScan::PATCHED_LAST;
            ++matches;
        }
    std::vector<uint8_t> narrow(in.begin(), in.end());
    if (host::NameScan::patchNarrow(narrow) != matches || narrow != plain) __builtin_trap();
    if (!host::NameScan::wideLanes()) return;
    std::vector<uint8_t> wide(in.begin(), in.end());
    if (host::NameScan::patchWide(wide) != matches || wide != plain) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> in(data, size);
    checkScanWidths(in);
    if (host::MoviePatcher::looksLikeMovie(in)) {
        try {
            // A small cap, so that compressible inputs (see the seeds) reach it at little cost.
            // The oracle: the patch in one copy equals the body patched and wrapped apart.
            auto body = host::MoviePatcher::body(in, size_t(1) << 20);
            const size_t matches = host::MoviePatcher::patchBody(body);
            const auto patched = host::MoviePatcher::patch(in, size_t(1) << 20);
            if (patched.matches != matches) __builtin_trap();
            if (matches > 0 && patched.movie != host::MoviePatcher::uncompressedMovie(in[3], body)) __builtin_trap();
        } catch (const std::exception&) {
        }
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::MissingList::parse(flash::fromUtf8(text), 1.7e12).serialize();
    standin::PageLinks::firstForm(text);
    if (auto link = standin::PageLinks::firstLink(text)) standin::PageLinks::resolve("http://h:1/a/b", *link);
    return 0;
}
