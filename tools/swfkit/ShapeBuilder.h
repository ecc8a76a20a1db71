// Draws a shape definition from pen commands in pixels: parts with their own fill and line.
#pragma once
#include <cstdint>
#include <optional>

#include "flash/swf/Tags.h"

namespace swfkit {

class ShapeBuilder {
public:
    // Each part is a layer of its own, drawn above the parts before it.
    void beginPart(std::optional<flash::swf::FillStyle> fill, std::optional<flash::swf::LineStyle> line);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void rect(double x, double y, double width, double height);
    void circle(double centerX, double centerY, double radius);

    // The definition, with bounds around every point and half the widest line.
    flash::swf::DefineShape finish(uint16_t id) const;

    // The 16.16 matrix that maps the gradient square onto a box of pixels, turned by `rotation` radians.
    static flash::swf::Matrix gradientBox(double x, double y, double width, double height, double rotation);

private:
    void include(int32_t x, int32_t y);

    flash::swf::Shape shape_;
    bool firstPart_ = true;
    bool partOpen_ = false;
    std::optional<flash::swf::StyleChange> pendingStyle_;
    int32_t penX_ = 0, penY_ = 0;
    int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    bool hasPoints_ = false;
    uint16_t widestLine_ = 0;
};

}  // namespace swfkit
