// The blur pass counts that filters take as their quality.
#pragma once
#include <cstdint>

namespace flash::filters {

struct BitmapFilterQuality {
    static constexpr int32_t LOW = 1;
    static constexpr int32_t MEDIUM = 2;
    static constexpr int32_t HIGH = 3;
};

}  // namespace flash::filters
