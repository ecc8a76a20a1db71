/*
 * Turns recorded fill groups into Cairo paths, to paint them, bound them and test points against
 * them. Painting sets the transform first, so paths, line widths and gradients are all given in
 * the shape's own space. Painting and hit testing trace paths and set up strokes with the same
 * helpers, and the bounds use the same line width rule, so a change to one of these helpers
 * affects more than the drawing.
 */
#include "flash/render/VectorPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flash::render {
namespace {

using display::FillGroup;
using display::FillStyle;
using display::GradientStyle;
using display::LineStyle;
using display::PathOp;

// Appends to the context's current path, so callers start a new one first. The pen position is
// tracked here because a curve needs its start point. It begins at (0, 0), and a path that does
// not open with a Move starts from there.
void tracePath(cairo_t* cr, const std::vector<PathOp>& ops) {
    double px = 0, py = 0;
    bool started = false;
    for (const PathOp& op : ops) {
        switch (op.kind) {
            case PathOp::Kind::Move:
                cairo_move_to(cr, op.x, op.y);
                started = true;
                break;
            case PathOp::Kind::Line:
                if (!started) cairo_move_to(cr, px, py), started = true;
                cairo_line_to(cr, op.x, op.y);
                break;
            case PathOp::Kind::Curve: {
                if (!started) cairo_move_to(cr, px, py), started = true;
                // The quadratic as the equivalent cubic.
                const double c1x = px + 2.0 / 3 * (op.cx - px), c1y = py + 2.0 / 3 * (op.cy - py);
                // Each control point lies two thirds of the way from its end of the curve to the
                // quadratic's control point. From (0, 0) by (30, 60) to (60, 0), they are (20, 40)
                // and (40, 40).
                const double c2x = op.x + 2.0 / 3 * (op.cx - op.x), c2y = op.y + 2.0 / 3 * (op.cy - op.y);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, op.x, op.y);
                break;
            }
            case PathOp::Kind::Cubic:
                if (!started) cairo_move_to(cr, px, py), started = true;
                cairo_curve_to(cr, op.cx, op.cy, op.cx2, op.cy2, op.x, op.y);
                break;
        }
        px = op.x, py = op.y;
    }
}

// Alpha comes as 0 to 1 and is rounded to a byte, so 0.5 becomes 128. The top byte of rgb is
// masked off, so that it cannot mix with that alpha.
void setColor(cairo_t* cr, uint32_t rgb, double alpha, const geom::ColorAdjust& c, bool maskOnly) {
    if (maskOnly) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        return;
    }
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const uint32_t out = c.apply(a << 24 | (rgb & 0xFFFFFF));
    cairo_set_source_rgba(cr, ((out >> 16) & 0xFF) / 255.0, ((out >> 8) & 0xFF) / 255.0, (out & 0xFF) / 255.0,
                          (out >> 24) / 255.0);
}

double toLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double fromLinear(double v) {
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

void addStop(cairo_pattern_t* p, double offset, uint32_t argb) {
    cairo_pattern_add_color_stop_rgba(p, std::clamp(offset, 0.0, 1.0), ((argb >> 16) & 0xFF) / 255.0,
                                      ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Returns a pattern that the caller must destroy. The style's matrix must have an inverse, which
// paint checks before it calls this.
cairo_pattern_t* gradientPattern(const GradientStyle& s, const geom::ColorAdjust& c) {
    constexpr double half = 819.2;
    // The inner circle has no radius and sits at the focal point: a ratio of 0.5 puts it at x =
    // 409.6, while the outer circle stays centred on 0.
    cairo_pattern_t* p = s.radial ? cairo_pattern_create_radial(s.focalPointRatio * half, 0, 0, 0, 0, half)
                                  : cairo_pattern_create_linear(-half, 0, half, 0);
    // Lists of unequal length are cut to the shortest, so that each stop has a colour, an alpha
    // and a ratio.
    const size_t n = std::min({s.colors.size(), s.alphas.size(), s.ratios.size()});
    auto stop = [&](size_t i) {
        const auto a = static_cast<uint32_t>(std::lround(std::clamp(s.alphas[i], 0.0, 1.0) * 255));
        return c.apply(a << 24 | (s.colors[i] & 0xFFFFFF));
    };
    // Clamping does not remove a NaN, so that is turned into 0 first. A ratio of 51 gives the
    // offset 0.2.
    auto ratio = [&](size_t i) { return std::clamp(std::isnan(s.ratios[i]) ? 0.0 : s.ratios[i], 0.0, 255.0) / 255; };
    for (size_t i = 0; i < n; ++i) {
        if (s.interpolation == display::GradientInterpolation::LinearRgb && i > 0) {
            // Cairo blends in sRGB: intermediate stops carry the blend in linear light.
            const uint32_t a = stop(i - 1), b = stop(i);
            const double r0 = ratio(i - 1), r1 = ratio(i);
            // Seven stops at eighths of the way. Halfway from black to white the linear value 0.5
            // goes back to about 0.735, so the channel is 188, where a plain sRGB blend would give
            // about 128.
            for (int k = 1; k < 8; ++k) {
                const double t = k / 8.0;
                uint32_t mixed = 0;
                for (int shift : {16, 8, 0}) {
                    const double va = toLinear(((a >> shift) & 0xFF) / 255.0), vb = toLinear(((b >> shift) & 0xFF) / 255.0);
                    mixed |= static_cast<uint32_t>(std::lround(fromLinear(va + (vb - va) * t) * 255)) << shift;
                }
                // Alpha is blended directly, without the curve. The cast makes the difference a
                // double; in unsigned arithmetic it would wrap where alpha falls, as from 255 to
                // 0.
                const double alpha = (a >> 24) + ((b >> 24) - static_cast<double>(a >> 24)) * t;
                mixed |= static_cast<uint32_t>(std::lround(alpha)) << 24;
                addStop(p, r0 + (r1 - r0) * t, mixed);
            }
        }
        addStop(p, ratio(i), stop(i));
    }
    cairo_pattern_set_extend(p, s.spread == display::GradientSpread::Reflect  ? CAIRO_EXTEND_REFLECT
                                : s.spread == display::GradientSpread::Repeat ? CAIRO_EXTEND_REPEAT
                                                                              : CAIRO_EXTEND_PAD);
    // Cairo's pattern matrix leads from the shape's space to the pattern's, the opposite way to
    // the style's matrix.
    geom::Affine inverse = s.matrix.inverted();
    const cairo_matrix_t pm = cairoMatrix(inverse);
    cairo_pattern_set_matrix(p, &pm);
    return p;
}

// The line's width in its own space: a hairline (0) and lines that do not scale stay about a pixel
// wide whatever the transform.
double lineWidth(const LineStyle& s, const geom::Affine& m) {
    // The square root of the change in area. A matrix that doubles both axes has determinant 4 and
    // scale 2, so a hairline gets width 0.5, which the context's matrix turns back into one pixel.
    // At scale 0 the lines below avoid the division.
    const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    if (s.thickness <= 0) return scale > 0 ? 1 / scale : 1;
    if (s.scaleMode == display::LineScale::None && scale > 0) return s.thickness / scale;
    return s.thickness;
}

void strokeWith(cairo_t* cr, const LineStyle& s, const geom::Affine& m) {
    cairo_set_line_width(cr, lineWidth(s, m));
    cairo_set_line_cap(cr, s.caps == display::LineCap::None     ? CAIRO_LINE_CAP_BUTT
                           : s.caps == display::LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, s.joints == display::LineJoint::Miter   ? CAIRO_LINE_JOIN_MITER
                            : s.joints == display::LineJoint::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                    : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, s.miterLimit);
}

// Made once and then reused. It only answers questions about path geometry, so one pixel is
// enough, but each user has to set its own matrix and path.
cairo_t* probeContext() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

}  // namespace

// The order matches Cairo's: x' = a * x + c * y + tx and y' = b * x + d * y + ty.
cairo_matrix_t cairoMatrix(const geom::Affine& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

void VectorPainter::paint(cairo_t* cr, const display::Graphics& g, const geom::Affine& m,
                          const geom::ColorAdjust& color, bool maskOnly) {
    if (g.empty()) return;
    // A singular transform draws nothing and would put Cairo in an error state.
    if (m.a * m.d - m.b * m.c == 0) return;
    cairo_save(cr);
    const cairo_matrix_t cm = cairoMatrix(m);
    cairo_set_matrix(cr, &cm);
    for (const FillGroup& group : g.groups()) {
        // A single operation encloses no area.
        if (group.fill.kind != FillStyle::Kind::None && group.path.size() > 1) {
            cairo_new_path(cr);
            tracePath(cr, group.path);
            cairo_set_fill_rule(cr, group.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            const GradientStyle& gs = group.fill.gradient;
            // Such a matrix has no inverse, so gradientPattern could not use it.
            const bool flat = gs.matrix.a * gs.matrix.d - gs.matrix.b * gs.matrix.c == 0;
            // A mask needs only the shape, so a gradient fill takes this branch too and is painted
            // opaque.
            if (group.fill.kind == FillStyle::Kind::Solid || maskOnly) {
                setColor(cr, group.fill.color, group.fill.alpha, color, maskOnly);
                cairo_fill(cr);
            } else if (flat) {
                // A gradient squeezed to nothing shows its last colour.
                const size_t n = std::min({gs.colors.size(), gs.alphas.size(), gs.ratios.size()});
                if (n > 0) {
                    setColor(cr, gs.colors[n - 1], gs.alphas[n - 1], color, false);
                    cairo_fill(cr);
                }
            } else {
                cairo_pattern_t* p = gradientPattern(group.fill.gradient, color);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        }
        // Drawn after the group's fill, so the lines lie on top of it.
        for (const auto& stroke : group.strokes) {
            if (stroke.ops.size() < 2) continue;
            cairo_new_path(cr);
            tracePath(cr, stroke.ops);
            strokeWith(cr, stroke.style, m);
            setColor(cr, stroke.style.color, stroke.style.alpha, color, maskOnly);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

geom::Rect VectorPainter::deviceBounds(const display::Graphics& g, const geom::Affine& m) {
    // No direction stretches more than the matrix's Frobenius norm.
    const double stretch = std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
    double reach = 0;
    for (const FillGroup& group : g.groups())
        for (const auto& stroke : group.strokes) {
            if (stroke.ops.size() < 2) continue;
            const LineStyle& s = stroke.style;
            double spike = 1;
            // A mitred corner can stick out by the miter limit times half the width, and the
            // corner of a square cap by the square root of 2 times half the width.
            if (s.joints == display::LineJoint::Miter) spike = std::max(spike, s.miterLimit);
            if (s.caps == display::LineCap::Square) spike = std::max(spike, std::numbers::sqrt2);
            reach = std::max(reach, lineWidth(s, m) / 2 * stretch * spike);
        }
    const geom::Rect box = m.mapRect(g.bounds(false));
    return {box.x - reach, box.y - reach, box.width + 2 * reach, box.height + 2 * reach};
}

// The point is in the shape's own coordinates, as the matrix is the identity. Alpha is not looked
// at, so a fully transparent fill still counts as hit.
bool VectorPainter::hits(const display::Graphics& g, double x, double y) {
    cairo_t* cr = probeContext();
    cairo_identity_matrix(cr);
    for (const FillGroup& group : g.groups()) {
        if (group.fill.kind != FillStyle::Kind::None && group.path.size() > 1) {
            cairo_new_path(cr);
            tracePath(cr, group.path);
            cairo_set_fill_rule(cr, group.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            if (cairo_in_fill(cr, x, y)) return true;
        }
        for (const auto& stroke : group.strokes) {
            if (stroke.ops.size() < 2) continue;
            cairo_new_path(cr);
            tracePath(cr, stroke.ops);
            // With the default matrix, a hairline is tested as a line one unit wide.
            strokeWith(cr, stroke.style, {});
            if (cairo_in_stroke(cr, x, y)) return true;
        }
    }
    cairo_new_path(cr);
    return false;
}

}  // namespace flash::render
