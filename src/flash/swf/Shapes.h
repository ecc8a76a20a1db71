// Vector art as the movie stores it: fill and line styles, and edges between style changes.
#pragma once
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "flash/swf/Records.h"

namespace flash::swf {

struct GradientRecord {
    uint8_t ratio = 0;
    Rgba color;
    bool operator==(const GradientRecord&) const = default;
};

struct Gradient {
    uint8_t spreadMode = 0;         // 0 pad, 1 reflect, 2 repeat
    uint8_t interpolationMode = 0;  // 0 normal RGB, 1 linear RGB
    std::vector<GradientRecord> records;
    int16_t focalPoint = 0;  // 8.8 fixed, focal radial fills only
    bool operator==(const Gradient&) const = default;
};

struct FillStyle {
    enum Type : uint8_t {
        Solid = 0x00,
        LinearGradient = 0x10,
        RadialGradient = 0x12,
        FocalRadialGradient = 0x13,
        RepeatingBitmap = 0x40,
        ClippedBitmap = 0x41,
        NonSmoothedRepeatingBitmap = 0x42,
        NonSmoothedClippedBitmap = 0x43,
    };
    uint8_t type = Solid;
    Rgba color;
    Matrix matrix;  // gradient box or bitmap placement
    Gradient gradient;
    uint16_t bitmapId = 0;
    bool isGradient() const { return type == LinearGradient || type == RadialGradient || type == FocalRadialGradient; }
    bool isBitmap() const { return type >= RepeatingBitmap && type <= NonSmoothedClippedBitmap; }
    bool operator==(const FillStyle&) const = default;
};

// Width in twips. The extended form (shapes of version 4) adds caps, joins and a fill.
struct LineStyle {
    uint16_t width = 0;
    Rgba color;
    // Version 4: start cap, join, scaling, hinting, no close, end cap; `fill` says whether it has one.
    uint16_t flags = 0;
    uint16_t miterLimit = 0;
    std::optional<FillStyle> fill;
    static constexpr uint16_t kHasFill = 0x0800;
    static constexpr uint16_t kJoinMask = 0x3000, kMiterJoin = 0x2000;
    bool operator==(const LineStyle&) const = default;
};

struct ShapeStyles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const ShapeStyles&) const = default;
};

// Style indexes are 1-based into the current style arrays; 0 means none.
struct StyleChange {
    std::optional<int32_t> moveX, moveY;  // both or neither
    std::optional<uint32_t> fill0, fill1, line;
    std::optional<ShapeStyles> newStyles;
    bool operator==(const StyleChange&) const = default;
};

struct StraightEdge {
    int32_t dx = 0, dy = 0;
    bool operator==(const StraightEdge&) const = default;
};

// A quadratic curve: control point and anchor, each relative to the point before.
struct CurvedEdge {
    int32_t controlDx = 0, controlDy = 0, anchorDx = 0, anchorDy = 0;
    bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

struct Shape {
    ShapeStyles styles;
    std::vector<ShapeRecord> records;
    bool operator==(const Shape&) const = default;
};

}  // namespace flash::swf
