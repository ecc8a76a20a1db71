// The pixels of a lossless bitmap symbol, unpacked to straight 0xAARRGGBB rows.
#pragma once
#include <cstdint>
#include <vector>

#include "flash/swf/Tags.h"

namespace flash::swf {

struct LosslessPixels {
    int32_t width = 0, height = 0;
    bool transparent = false;  // the version with alpha
    std::vector<uint32_t> argb;

    // The runtime's bitmap limits: 8191 pixels a side, 16777215 pixels in all.
    static constexpr int32_t kMaxSide = 8191;
    static constexpr int64_t kMaxPixels = 16777215;

    // FormatError for a size beyond the limits or data that does not unpack to the whole image.
    static LosslessPixels decode(const DefineBitsLossless& bits);
};

}  // namespace flash::swf
