// Fuzzes a placement's filter list: the reader, the writer (what reads writes back to bytes that
// read and write again the same, as long as what was read), and the runtime filters made of it
// run over a few pixels, whatever their sizes, angles and matrices.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "flash/swf/FilterList.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/PlacedFilters.h"

using namespace flash::swf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<FilterRecord> records;
    size_t used = 0;
    try {
        ByteReader in({data, size});
        records = FilterList::read(in);
        used = in.position();
    } catch (const FormatError&) {
        return 0;
    }
    // Whatever was read can be written, to as many bytes (reserved bits come back as zero).
    const Bytes canonical = FilterList::write(records);
    if (canonical.size() != used) __builtin_trap();
    if (FilterList::write(FilterList::read(canonical)) != canonical) __builtin_trap();

    // The bytes after the list, as the pixels the filters work on.
    constexpr int kSide = 12;
    std::vector<uint32_t> pixels(kSide * kSide, 0);
    const size_t rest = std::min(size - used, pixels.size() * sizeof(uint32_t));
    std::memcpy(pixels.data(), data + used, rest);
    for (uint32_t& p : pixels) p = flash::render::premultiply(p);
    const flash::render::PixelView view{pixels.data(), kSide, kSide, kSide};
    for (const auto& filter : placedFilters(records)) {
        filter->margins();
        filter->apply(view);
    }
    return 0;
}
