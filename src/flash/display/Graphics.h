// Recorded vector drawing of a sprite or shape: fills, gradients, lines, paths, and their bounds.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "flash/core/Object.h"
#include "flash/display/GraphicsConstants.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Rectangle.h"

namespace flash::display {

class DisplayObject;

struct GradientStyle {
    bool radial = false;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    geom::Affine matrix;                     // maps the 1638.4-unit gradient square into place
    GradientSpread spread = GradientSpread::Pad;
    GradientInterpolation interpolation = GradientInterpolation::Rgb;
    double focalPointRatio = 0;
};

struct FillStyle {
    enum class Kind : uint8_t { None, Solid, Gradient };
    Kind kind = Kind::None;
    uint32_t color = 0;
    double alpha = 1;
    GradientStyle gradient;
};

struct LineStyle {
    double thickness = std::numeric_limits<double>::quiet_NaN();  // NaN: no line
    uint32_t color = 0;
    double alpha = 1;
    bool pixelHinting = false;
    LineScale scaleMode = LineScale::Normal;
    LineCap caps = LineCap::Round;
    LineJoint joints = LineJoint::Round;
    double miterLimit = 3;
    bool active() const { return thickness == thickness; }
};

struct PathOp {
    enum class Kind : uint8_t { Move, Line, Curve, Cubic };
    Kind kind;
    double x, y;          // end point
    double cx = 0, cy = 0;    // control point (curve), first control point (cubic)
    double cx2 = 0, cy2 = 0;  // second control point (cubic)
};

struct StrokePath {
    LineStyle style;
    std::vector<PathOp> ops;
};

// One fill with the lines drawn while it was open; lines outside any fill form groups without fill.
struct FillGroup {
    FillStyle fill;
    bool evenOdd = true;
    std::vector<PathOp> path;
    std::vector<StrokePath> strokes;
};

class Graphics : public Object {
public:
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(const std::u16string& type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const geom::Affine& matrix = {},
                           const std::u16string& spreadMethod = u"pad", const std::u16string& interpolation = u"rgb",
                           double focalPointRatio = 0);
    void endFill();
    // No thickness (NaN) ends the line style.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), uint32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, const std::u16string& scaleMode = u"normal",
                   const std::u16string& caps = u"round", const std::u16string& joints = u"round",
                   double miterLimit = 3);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    // Commands 1 moveTo, 2 lineTo, 3 curveTo, 4 wide moveTo, 5 wide lineTo, 6 cubicCurveTo, with
    // their coordinates in data; winding "evenOdd" or "nonZero".
    void drawPath(const std::vector<int32_t>& commands, const std::vector<double>& data,
                  const std::u16string& winding = u"evenOdd");
    void clear();

    const std::vector<FillGroup>& groups() const { return groups_; }
    bool empty() const { return groups_.empty(); }
    // Bounds of everything drawn, with or without the lines' thickness.
    geom::Rect bounds(bool withStrokes) const;
    // Whether a point lies in a fill or on a line.
    bool hits(double x, double y) const;

    // The sprite or shape that shows this drawing, told of every change (null when it is gone).
    void setShownBy(DisplayObject* owner) { owner_ = owner; }

    // Forms for code that works by name: lists as arrays, the matrix as a Matrix or null.
    void beginGradientFillValue(const std::u16string& type, const Value& colors, const Value& alphas,
                                const Value& ratios, const Value& matrix, const std::u16string& spreadMethod,
                                const std::u16string& interpolation, double focalPointRatio);
    void drawPathValue(const Value& commands, const Value& data, const std::u16string& winding);

private:
    FillGroup& group();
    void closeFill();
    void startStroke();
    void append(const PathOp& op);
    void changed();

    DisplayObject* owner_ = nullptr;
    std::vector<FillGroup> groups_;
    LineStyle line_;
    bool fillOpen_ = false;
    double penX_ = 0, penY_ = 0, startX_ = 0, startY_ = 0;
    mutable bool boundsValid_[2] = {false, false};
    mutable geom::Rect bounds_[2];
};

}  // namespace flash::display
