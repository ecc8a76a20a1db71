// The filter list of a placement as the movie stores it: one record per filter, read and written.
#pragma once
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "flash/swf/ByteReader.h"
#include "flash/swf/ByteWriter.h"
#include "flash/swf/Records.h"

namespace flash::swf {

// Blur sizes, angles (radians) and distances are 16.16 fixed point, strengths 8.8; `passes` is
// the filter's quality.
struct FilterShadow {
    Rgba color;
    int32_t blurX = 0, blurY = 0, angle = 0, distance = 0;
    int16_t strength = kFixed8One;
    bool inner = false, knockout = false, compositeSource = true;
    uint8_t passes = 1;  // 5 bits
    bool operator==(const FilterShadow&) const = default;
};

struct FilterBlur {
    int32_t blurX = 0, blurY = 0;
    uint8_t passes = 1;  // 5 bits
    bool operator==(const FilterBlur&) const = default;
};

struct FilterGlow {
    Rgba color;
    int32_t blurX = 0, blurY = 0;
    int16_t strength = kFixed8One;
    bool inner = false, knockout = false, compositeSource = true;
    uint8_t passes = 1;  // 5 bits
    bool operator==(const FilterGlow&) const = default;
};

// A bevel, or with `gradient` a gradient glow or gradient bevel: `colors` and `ratios` pair up.
// `onTop` over `inner` picks the kind: full, inner, else outer.
struct FilterBevel {
    enum Kind : uint8_t { Bevel, GradientGlow, GradientBevel };
    Kind kind = Bevel;
    std::vector<Rgba> colors;  // a bevel: shadow, then highlight
    std::vector<uint8_t> ratios;
    int32_t blurX = 0, blurY = 0, angle = 0, distance = 0;
    int16_t strength = kFixed8One;
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    uint8_t passes = 1;  // 4 bits
    bool operator==(const FilterBevel&) const = default;
};

struct FilterConvolution {
    uint8_t matrixX = 0, matrixY = 0;
    float divisor = 1, bias = 0;
    std::vector<float> matrix;  // matrixX by matrixY, row by row
    Rgba color{0, 0, 0, 0};
    bool clamp = true, preserveAlpha = true;
    bool operator==(const FilterConvolution&) const = default;
};

struct FilterColorMatrix {
    std::array<float, 20> matrix{};
    bool operator==(const FilterColorMatrix&) const = default;
};

using FilterRecord =
    std::variant<FilterShadow, FilterBlur, FilterGlow, FilterBevel, FilterConvolution, FilterColorMatrix>;

class FilterList {
public:
    // The list at the reader's position (its count first); FormatError for an unknown filter.
    static std::vector<FilterRecord> read(ByteReader& in);
    static std::vector<FilterRecord> read(std::span<const uint8_t> bytes);
    static Bytes write(const std::vector<FilterRecord>& filters);
};

}  // namespace flash::swf
