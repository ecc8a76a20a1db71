/*
 * Turns pen commands in pixels into shape records in twips, with edges stored as offsets from the
 * pen. A new part's style change is held back until the next move, which carries both into the
 * records. Each point also widens the bounds that finish() reads.
 */
#include "ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace swfkit {
namespace {

using namespace flash::swf;

// The limit of 2^29 keeps the difference of two coordinates within int32_t. NaN and infinity are
// refused before the cast.
int32_t twips(double pixels) {
    const double t = std::round(pixels * kTwipsPerPixel);
    if (!std::isfinite(t) || std::abs(t) > (1 << 29)) throw std::runtime_error("a coordinate is out of range");
    return static_cast<int32_t>(t);
}

int32_t fixed(double v) {
    return static_cast<int32_t>(std::lround(v * kFixedOne));
}

}  // namespace

void ShapeBuilder::beginPart(std::optional<FillStyle> fill, std::optional<LineStyle> line) {
    StyleChange change;
    ShapeStyles styles;
    if (fill) styles.fills.push_back(*fill);
    if (line) {
        styles.lines.push_back(*line);
        widestLine_ = std::max(widestLine_, line->width);
    }
    // Style indices count from 1 within the part's own lists, and 0 means none. The first part's
    // lists become the shape's initial styles; later parts bring theirs in the style change.
    change.fill1 = fill ? 1u : 0u;
    change.line = line ? 1u : 0u;
    if (firstPart_)
        shape_.styles = std::move(styles);
    else
        change.newStyles = std::move(styles);
    firstPart_ = false;
    partOpen_ = true;
    pendingStyle_ = std::move(change);
}

// Without an open part, one with neither fill nor line is started. A second move in the same part
// finds no pending style and records the move alone, so the part's styles stay in force.
void ShapeBuilder::moveTo(double x, double y) {
    if (!partOpen_) beginPart(std::nullopt, std::nullopt);
    StyleChange change = pendingStyle_.value_or(StyleChange{});
    pendingStyle_.reset();
    penX_ = twips(x);
    penY_ = twips(y);
    change.moveX = penX_;
    change.moveY = penY_;
    include(penX_, penY_);
    shape_.records.emplace_back(std::move(change));
}

void ShapeBuilder::lineTo(double x, double y) {
    // A part drawn into without a move starts at the origin, since its style change must precede
    // its edges.
    if (pendingStyle_) moveTo(0, 0);
    const int32_t tx = twips(x), ty = twips(y);
    // Compared after rounding: from 1 pixel (20 twips), a line to 1.01 gives 20.2, rounds to 20
    // and is dropped.
    if (tx == penX_ && ty == penY_) return;
    shape_.records.emplace_back(StraightEdge{tx - penX_, ty - penY_});
    penX_ = tx;
    penY_ = ty;
    include(tx, ty);
}

void ShapeBuilder::curveTo(double controlX, double controlY, double anchorX, double anchorY) {
    if (pendingStyle_) moveTo(0, 0);
    const int32_t cx = twips(controlX), cy = twips(controlY), ax = twips(anchorX), ay = twips(anchorY);
    // The anchor is relative to the control point, not to the pen: pen (0,0), control (200,0),
    // anchor (200,200) gives 200, 0, 0, 200.
    shape_.records.emplace_back(CurvedEdge{cx - penX_, cy - penY_, ax - cx, ay - cy});
    // A quadratic curve stays inside the triangle of its three points, so the bounds may be loose
    // but don't cut it.
    include(cx, cy);
    include(ax, ay);
    penX_ = ax;
    penY_ = ay;
}

void ShapeBuilder::rect(double x, double y, double width, double height) {
    moveTo(x, y);
    lineTo(x + width, y);
    lineTo(x + width, y + height);
    lineTo(x, y + height);
    lineTo(x, y);
}

void ShapeBuilder::circle(double cx, double cy, double r) {
    // Eight quadratic arcs; each control point lies on the tangents at the arc's ends.
    constexpr double step = std::numbers::pi / 4;
    // For r = 100 the control points lie about 108.24 from the centre.
    const double controlRadius = r / std::cos(step / 2);
    moveTo(cx + r, cy);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        curveTo(cx + controlRadius * std::cos(mid), cy + controlRadius * std::sin(mid), cx + r * std::cos(end),
                cy + r * std::sin(end));
    }
}

void ShapeBuilder::include(int32_t x, int32_t y) {
    if (!hasPoints_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        hasPoints_ = true;
        return;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

DefineShape ShapeBuilder::finish(uint16_t id) const {
    DefineShape d;
    d.version = 3;
    d.id = id;
    d.shape = shape_;
    // A line is centred on its path, so half its width lies outside. The widest line of all parts
    // pads every side.
    const int32_t pad = widestLine_ / 2;
    d.bounds = hasPoints_ ? Rect{minX_ - pad, maxX_ + pad, minY_ - pad, maxY_ + pad} : Rect{};
    return d;
}

// For a width of 100 without rotation, sx is 2000 / 32768, stored as 4000 in 16.16. The square is
// centred on the origin, so the translation goes to the middle of the box.
Matrix ShapeBuilder::gradientBox(double x, double y, double width, double height, double rotation) {
    // The gradient square spans -16384 to 16384 twips.
    const double sx = width * kTwipsPerPixel / 32768.0, sy = height * kTwipsPerPixel / 32768.0;
    const double c = std::cos(rotation), s = std::sin(rotation);
    Matrix m;
    // As the runtime's createGradientBox: the gradient fits the box whatever its rotation.
    m.scaleX = fixed(c * sx);
    m.rotateSkew0 = fixed(s * sy);
    m.rotateSkew1 = fixed(-s * sx);
    m.scaleY = fixed(c * sy);
    m.translateX = twips(x + width / 2);
    m.translateY = twips(y + height / 2);
    return m;
}

}  // namespace swfkit
