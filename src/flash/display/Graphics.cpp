/*
 * Records drawing calls as groups of path operations, each group holding one optional fill and the
 * strokes drawn with it, and answers bounds and hit questions from that record. The shape methods
 * reduce to moveTo, lineTo and the two curve calls, which move the pen and pass one operation to
 * append. From there it goes to the open fill, to the current stroke, to both or to neither. While
 * a fill is open it is the last group, so a new fill first closes the previous one. Changes drop
 * the cached bounds and notify the owner.
 */
#include "flash/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flash/core/Registration.h"
#include "flash/display/DisplayObject.h"
#include "flash/display/ValueLists.h"
#include "flash/render/VectorPainter.h"

namespace flash::display {
namespace {

// Extends a box by a quadratic or cubic segment, its extrema included.
struct BoxBuilder {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Stays false until a finite point arrives; until then the four zeros are not a real box and
    // must not be united with others.
    bool any = false;
    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (!any) {
            minX = maxX = x, minY = maxY = y, any = true;
            return;
        }
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The start point is not added here, so path adds it before the call. A control point pulls
    // the curve without being on it: with values 0, 10, 0 on one axis, t is 0.5 and the box grows
    // to 5, not 10.
    void quad(double x0, double y0, double cx, double cy, double x1, double y1) {
        auto axis = [](double p0, double c, double p1) {
            const double den = p0 - 2 * c + p1;
            // A zero denominator means the axis changes at a constant rate and has no turning
            // point; -1 falls outside the 0 to 1 test below.
            return den == 0 ? -1.0 : (p0 - c) / den;
        };
        for (double t : {axis(x0, cx, x1), axis(y0, cy, y1)})
            if (t > 0 && t < 1) {
                const double u = 1 - t;
                add(u * u * x0 + 2 * u * t * cx + t * t * x1, u * u * y0 + 2 * u * t * cy + t * t * y1);
            }
        add(x1, y1);
    }
    void cubic(double x0, double y0, double c1x, double c1y, double c2x, double c2y, double x1, double y1) {
        auto point = [&](double t) {
            const double u = 1 - t;
            add(u * u * u * x0 + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * x1,
                u * u * u * y0 + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * y1);
        };
        // Finds where one axis turns and adds the full point there. The coefficients are those of
        // the derivative divided by 3, which leaves the roots unchanged.
        auto roots = [&](double p0, double p1, double p2, double p3) {
            // Derivative: a t^2 + b t + c.
            const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
            // With no square term the equation is linear, and dividing by 2a would fail. Values 0,
            // 10, 10, 0 give a = 0, b = -20, c = 10, so t = 0.5 and the axis reaches 7.5. A root
            // outside the segment is clamped to an end point, which belongs to the box anyway.
            if (std::abs(a) < 1e-12) {
                if (b != 0) point(std::clamp(-c / b, 0.0, 1.0));
                return;
            }
            const double disc = b * b - 4 * a * c;
            // No real root means the axis runs one way along the whole segment, so its end points
            // suffice.
            if (disc < 0) return;
            const double s = std::sqrt(disc);
            for (double t : {(-b + s) / (2 * a), (-b - s) / (2 * a)})
                if (t > 0 && t < 1) point(t);
        };
        roots(x0, c1x, c2x, x1);
        roots(y0, c1y, c2y, y1);
        add(x1, y1);
    }
    void path(const std::vector<PathOp>& ops) {
        double px = 0, py = 0;
        for (const PathOp& op : ops) {
            switch (op.kind) {
                case PathOp::Kind::Move:
                case PathOp::Kind::Line:
                    // A move alone draws nothing; the next segment adds its start point.
                    if (op.kind == PathOp::Kind::Line) add(px, py), add(op.x, op.y);
                    break;
                case PathOp::Kind::Curve:
                    add(px, py);
                    quad(px, py, op.cx, op.cy, op.x, op.y);
                    break;
                case PathOp::Kind::Cubic:
                    add(px, py);
                    cubic(px, py, op.cx, op.cy, op.cx2, op.cy2, op.x, op.y);
                    break;
            }
            // Runs for moves too, since each operation stores just its end and the next one starts
            // from here.
            px = op.x, py = op.y;
        }
    }
};

// Replaces NaN and both infinities. Coordinates pass through this before they are recorded, so the
// pen and the stored operations stay finite.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Must accompany every change to the groups: bounds returns its cached boxes, with and without
// strokes, for as long as their flags stay set.
void Graphics::changed() {
    boundsValid_[0] = boundsValid_[1] = false;
    if (owner_) owner_->renderChanged(render::RenderRecord::Content);
}

FillGroup& Graphics::group() {
    if (groups_.empty()) groups_.emplace_back();
    return groups_.back();
}

// Adds a straight line back to the subpath's start if the pen is elsewhere. The line goes to the
// fill's path alone, so the closing edge is filled but not stroked. Callers rely on the open fill
// being the last group.
void Graphics::closeFill() {
    if (!fillOpen_) return;
    FillGroup& g = groups_.back();
    if (!g.path.empty() && (penX_ != startX_ || penY_ != startY_))
        g.path.push_back({PathOp::Kind::Line, startX_, startY_});
    fillOpen_ = false;
}

// Begins a stroke in the last group, creating a group without fill if there is none. The leading
// Move places it at the pen, so a line style set halfway through a path continues from there.
void Graphics::startStroke() {
    if (!line_.active()) return;
    FillGroup& g = group();
    g.strokes.push_back({line_, {{PathOp::Kind::Move, penX_, penY_}}});
}

// Callers move the pen first, so with no open fill and no active line the pen still advances
// although nothing is recorded.
void Graphics::append(const PathOp& op) {
    changed();
    if (fillOpen_) groups_.back().path.push_back(op);
    // The style can be active only after startStroke has opened a stroke for it; the two emptiness
    // tests guard the back() calls.
    if (line_.active() && !groups_.empty() && !groups_.back().strokes.empty())
        groups_.back().strokes.back().ops.push_back(op);
}

void Graphics::beginFill(uint32_t color, double alpha) {
    closeFill();
    FillGroup g;
    g.fill.kind = FillStyle::Kind::Solid;
    // Keeps the low 24 bits, so 0xFF336699 is stored as 0x336699; opacity comes from alpha alone.
    g.fill.color = color & 0xFFFFFF;
    g.fill.alpha = std::clamp(finiteOr(alpha, 1), 0.0, 1.0);
    // Starts the path at the pen, so a lineTo straight after beginFill has a start point. Without
    // this Move, a replay of the path would begin at 0, 0.
    g.path.push_back({PathOp::Kind::Move, penX_, penY_});
    groups_.push_back(std::move(g));
    fillOpen_ = true;
    startX_ = penX_, startY_ = penY_;
    // Strokes belong to a group, so an active line style needs a new stroke in the group just
    // pushed. This must come after the push, or the stroke would land in the previous group.
    startStroke();
    changed();
}

void Graphics::beginGradientFill(const std::u16string& type, std::vector<uint32_t> colors,
                                 std::vector<double> alphas, std::vector<double> ratios, const geom::Affine& matrix,
                                 const std::u16string& spreadMethod, const std::u16string& interpolation,
                                 double focalPointRatio) {
    // Checked before anything is touched, so a rejected type leaves the open fill and the record
    // as they were.
    if (type != u"linear" && type != u"radial") throw errors::notAcceptedValue(u"type");
    closeFill();
    FillGroup g;
    g.fill.kind = FillStyle::Kind::Gradient;
    GradientStyle& s = g.fill.gradient;
    s.radial = type == u"radial";
    s.colors = std::move(colors);
    s.alphas = std::move(alphas);
    s.ratios = std::move(ratios);
    s.matrix = matrix;
    // Unlike the type, an unknown spread or interpolation name is not an error: it falls back to
    // Pad or Rgb.
    s.spread = spreadMethod == SpreadMethod::REFLECT  ? GradientSpread::Reflect
               : spreadMethod == SpreadMethod::REPEAT ? GradientSpread::Repeat
                                                      : GradientSpread::Pad;
    s.interpolation = interpolation == InterpolationMethod::LINEAR_RGB ? GradientInterpolation::LinearRgb
                                                                       : GradientInterpolation::Rgb;
    s.focalPointRatio = std::clamp(finiteOr(focalPointRatio, 0), -1.0, 1.0);
    g.path.push_back({PathOp::Kind::Move, penX_, penY_});
    groups_.push_back(std::move(g));
    fillOpen_ = true;
    startX_ = penX_, startY_ = penY_;
    startStroke();
    changed();
}

void Graphics::beginGradientFillValue(const std::u16string& type, const Value& colors, const Value& alphas,
                                      const Value& ratios, const Value& matrix, const std::u16string& spreadMethod,
                                      const std::u16string& interpolation, double focalPointRatio) {
    std::vector<uint32_t> c;
    for (const Value& v : valuesOf(colors)) c.push_back(v.toUint32());
    geom::Affine m;
    // A null matrix, or a value that is not a Matrix, leaves m at its default.
    if (auto mo = matrix.as<geom::Matrix>()) m = mo->affine();
    beginGradientFill(type, std::move(c), numbersOf(alphas), numbersOf(ratios), m, spreadMethod, interpolation,
                      focalPointRatio);
}

void Graphics::endFill() {
    // Read before closeFill clears the flag. Without an open fill the call does nothing.
    const bool wasOpen = fillOpen_;
    closeFill();
    if (wasOpen) changed();
    if (wasOpen && line_.active()) {
        // Later lines get a group without fill, which keeps them out of the finished one while the
        // line style carries on.
        groups_.emplace_back();
        startStroke();
    }
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                         const std::u16string& scaleMode, const std::u16string& caps, const std::u16string& joints,
                         double miterLimit) {
    // Resets to an inactive style first, so NaN ends the line here; strokes already recorded keep
    // their own copy of the style. A thickness of 0 still counts as active.
    line_ = LineStyle{};
    if (std::isnan(thickness)) return;
    line_.thickness = std::clamp(thickness, 0.0, 255.0);
    line_.color = color & 0xFFFFFF;
    line_.alpha = std::clamp(finiteOr(alpha, 1), 0.0, 1.0);
    line_.pixelHinting = pixelHinting;
    line_.scaleMode = scaleMode == u"none"         ? LineScale::None
                      : scaleMode == u"vertical"   ? LineScale::Vertical
                      : scaleMode == u"horizontal" ? LineScale::Horizontal
                                                   : LineScale::Normal;
    line_.caps = caps == u"none" ? LineCap::None : caps == u"square" ? LineCap::Square : LineCap::Round;
    line_.joints = joints == u"miter" ? LineJoint::Miter : joints == u"bevel" ? LineJoint::Bevel : LineJoint::Round;
    line_.miterLimit = std::clamp(finiteOr(miterLimit, 3), 1.0, 255.0);
    startStroke();
    changed();
}

// Also moves the start point, so closeFill returns to the beginning of the latest subpath, not to
// that of the whole fill.
void Graphics::moveTo(double x, double y) {
    penX_ = startX_ = finiteOr(x, 0);
    penY_ = startY_ = finiteOr(y, 0);
    append({PathOp::Kind::Move, penX_, penY_});
}

void Graphics::lineTo(double x, double y) {
    penX_ = finiteOr(x, 0), penY_ = finiteOr(y, 0);
    append({PathOp::Kind::Line, penX_, penY_});
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    penX_ = finiteOr(anchorX, 0), penY_ = finiteOr(anchorY, 0);
    append({PathOp::Kind::Curve, penX_, penY_, finiteOr(controlX, 0), finiteOr(controlY, 0)});
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double anchorX, double anchorY) {
    penX_ = finiteOr(anchorX, 0), penY_ = finiteOr(anchorY, 0);
    append({PathOp::Kind::Cubic, penX_, penY_, finiteOr(c1x, 0), finiteOr(c1y, 0), finiteOr(c2x, 0),
            finiteOr(c2y, 0)});
}

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    // Returns exactly to the start, so closeFill has nothing to add and a stroke gets its fourth
    // side.
    lineTo(x, y);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (std::isnan(eh)) eh = ew;
    // The ellipse sizes are full widths, halved to radii and capped at half a side so that
    // opposite corners cannot overlap. For a 100 by 20 box with size 40, rx is 20 and ry is 10.
    const double rx = std::min(std::abs(finiteOr(ew, 0)) / 2, std::abs(w) / 2);
    const double ry = std::min(std::abs(finiteOr(eh, 0)) / 2, std::abs(h) / 2);
    if (!(rx > 0) || !(ry > 0)) {
        drawRect(x, y, w, h);
        return;
    }
    const double k = 0.5522847498;  // cubic approximation of a quarter ellipse
    const double r = x + w, b = y + h;
    // Goes round from the lower end of the right side: bottom right corner, bottom, left, top, and
    // back. With radii 10 and r = b = 100, the first corner runs from 100, 90 through controls
    // 100, 95.52 and 95.52, 100 to 90, 100.
    moveTo(r, b - ry);
    cubicCurveTo(r, b - ry + ry * k, r - rx + rx * k, b, r - rx, b);
    lineTo(x + rx, b);
    cubicCurveTo(x + rx - rx * k, b, x, b - ry + ry * k, x, b - ry);
    lineTo(x, y + ry);
    cubicCurveTo(x, y + ry - ry * k, x + rx - rx * k, y, x + rx, y);
    lineTo(r - rx, y);
    cubicCurveTo(r - rx + rx * k, y, r, y + ry - ry * k, r, y + ry);
    lineTo(r, b - ry);
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    // Eight quadratic segments, starting at the rightmost point.
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    // Puts each control point where the tangents at the segment's ends cross. For radius 10 around
    // 0, 0 the first segment runs from 10, 0 with control 10, 4.14 to 7.07, 7.07.
    const double step = std::numbers::pi / 4, control = 1 / std::cos(step / 2);
    moveTo(cx + rx, cy);
    for (int i = 1; i <= 8; ++i) {
        const double a = i * step, m = a - step / 2;
        curveTo(cx + rx * control * std::cos(m), cy + ry * control * std::sin(m), cx + rx * std::cos(a),
                cy + ry * std::sin(a));
    }
}

void Graphics::drawPath(const std::vector<int32_t>& commands, const std::vector<double>& data,
                        const std::u16string& winding) {
    // The rule belongs to the whole open group, so it also covers subpaths recorded earlier, and a
    // later call with evenOdd does not switch it back.
    if (fillOpen_ && winding == u"nonZero") groups_.back().evenOdd = false;
    size_t i = 0;
    // Tested before each read; when the data runs out drawing stops, and what earlier commands
    // recorded stays.
    auto has = [&](size_t n) { return i + n <= data.size(); };
    for (int32_t c : commands) {
        switch (c) {
            case 1:
                if (!has(2)) return;
                moveTo(data[i], data[i + 1]);
                i += 2;
                break;
            case 2:
                if (!has(2)) return;
                lineTo(data[i], data[i + 1]);
                i += 2;
                break;
            case 3:
                if (!has(4)) return;
                curveTo(data[i], data[i + 1], data[i + 2], data[i + 3]);
                i += 4;
                break;
            case 4:
                if (!has(4)) return;
                // The wide forms carry four numbers and use the last two: 0, 0, 50, 60 moves to
                // 50, 60. All four are still consumed to keep later commands aligned.
                moveTo(data[i + 2], data[i + 3]);
                i += 4;
                break;
            case 5:
                if (!has(4)) return;
                lineTo(data[i + 2], data[i + 3]);
                i += 4;
                break;
            case 6:
                if (!has(6)) return;
                cubicCurveTo(data[i], data[i + 1], data[i + 2], data[i + 3], data[i + 4], data[i + 5]);
                i += 6;
                break;
            default:
                break;  // 0 and unknown commands draw nothing
        }
    }
}

void Graphics::drawPathValue(const Value& commands, const Value& data, const std::u16string& winding) {
    std::vector<int32_t> cmds;
    for (const Value& v : valuesOf(commands)) cmds.push_back(v.toInt32());
    drawPath(cmds, numbersOf(data), winding);
}

// Besides the record, this drops the line style and returns the pen to 0, 0, so drawing lines
// again needs a new lineStyle call.
void Graphics::clear() {
    groups_.clear();
    line_ = LineStyle{};
    fillOpen_ = false;
    penX_ = penY_ = startX_ = startY_ = 0;
    changed();
}

geom::Rect Graphics::bounds(bool withStrokes) const {
    const int k = withStrokes ? 1 : 0;
    if (boundsValid_[k]) return bounds_[k];
    geom::Rect result;
    bool any = false;
    // A stroke's box grows by half the thickness on each side: a line from 0, 0 to 10, 0 with
    // thickness 4 gives x -2, y -2, width 14, height 4.
    auto unite = [&](const BoxBuilder& b, double grow) {
        if (!b.any) return;
        const geom::Rect r{b.minX - grow, b.minY - grow, b.maxX - b.minX + 2 * grow, b.maxY - b.minY + 2 * grow};
        // The first box is taken as it is; uniting it with the default rectangle could stretch the
        // result towards the origin.
        if (!any) {
            result = r, any = true;
            return;
        }
        const double l = std::min(result.x, r.x), t = std::min(result.y, r.y);
        result = {l, t, std::max(result.right(), r.right()) - l, std::max(result.bottom(), r.bottom()) - t};
    };
    for (const FillGroup& g : groups_) {
        if (g.fill.kind != FillStyle::Kind::None) {
            BoxBuilder b;
            b.path(g.path);
            unite(b, 0);
        }
        for (const StrokePath& s : g.strokes) {
            BoxBuilder b;
            b.path(s.ops);
            unite(b, withStrokes ? s.style.thickness / 2 : 0);
        }
    }
    bounds_[k] = result;
    boundsValid_[k] = true;
    return result;
}

bool Graphics::hits(double x, double y) const {
    if (groups_.empty()) return false;
    // The box with strokes is needed because a point on a line's outer half lies outside the plain
    // shape. Points on its edge pass on to the exact test.
    const geom::Rect b = bounds(true);
    if (x < b.x || y < b.y || x > b.right() || y > b.bottom()) return false;
    return render::VectorPainter::hits(*this, x, y);
}

namespace {
// Default arguments are not part of a member function's pointer, so they are repeated here and
// must be kept in step with the header. The gradient and path calls use the Value forms, which
// convert the lists first.
const auto registration =
    Registration<Graphics>(u"flash.display.Graphics", u"Object")
        .method(u"beginFill", &Graphics::beginFill, 1.0)
        .method(u"beginGradientFill", &Graphics::beginGradientFillValue, Value(null), std::u16string(u"pad"),
                std::u16string(u"rgb"), 0.0)
        .method(u"endFill", &Graphics::endFill)
        .method(u"lineStyle", &Graphics::lineStyle, std::numeric_limits<double>::quiet_NaN(), 0u, 1.0, false,
                std::u16string(u"normal"), std::u16string(u"round"), std::u16string(u"round"), 3.0)
        .method(u"moveTo", &Graphics::moveTo)
        .method(u"lineTo", &Graphics::lineTo)
        .method(u"curveTo", &Graphics::curveTo)
        .method(u"cubicCurveTo", &Graphics::cubicCurveTo)
        .method(u"drawRect", &Graphics::drawRect)
        .method(u"drawRoundRect", &Graphics::drawRoundRect, std::numeric_limits<double>::quiet_NaN())
        .method(u"drawCircle", &Graphics::drawCircle)
        .method(u"drawEllipse", &Graphics::drawEllipse)
        .method(u"drawPath", &Graphics::drawPathValue, std::u16string(u"evenOdd"))
        .method(u"clear", &Graphics::clear);
}  // namespace

}  // namespace flash::display
