#include "flash/render/VectorPainter.h"

#include <algorithm>
#include <cmath>

namespace flash::render {
namespace {

using display::FillGroup;
using display::FillStyle;
using display::GradientStyle;
using display::LineStyle;
using display::PathOp;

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

cairo_pattern_t* gradientPattern(const GradientStyle& s, const geom::ColorAdjust& c) {
    constexpr double half = 819.2;
    cairo_pattern_t* p = s.radial ? cairo_pattern_create_radial(s.focalPointRatio * half, 0, 0, 0, 0, half)
                                  : cairo_pattern_create_linear(-half, 0, half, 0);
    const size_t n = std::min({s.colors.size(), s.alphas.size(), s.ratios.size()});
    auto stop = [&](size_t i) {
        const auto a = static_cast<uint32_t>(std::lround(std::clamp(s.alphas[i], 0.0, 1.0) * 255));
        return c.apply(a << 24 | (s.colors[i] & 0xFFFFFF));
    };
    auto ratio = [&](size_t i) { return std::clamp(std::isnan(s.ratios[i]) ? 0.0 : s.ratios[i], 0.0, 255.0) / 255; };
    for (size_t i = 0; i < n; ++i) {
        if (s.interpolation == u"linearRGB" && i > 0) {
            // Cairo blends in sRGB: intermediate stops carry the blend in linear light.
            const uint32_t a = stop(i - 1), b = stop(i);
            const double r0 = ratio(i - 1), r1 = ratio(i);
            for (int k = 1; k < 8; ++k) {
                const double t = k / 8.0;
                uint32_t mixed = 0;
                for (int shift : {16, 8, 0}) {
                    const double va = toLinear(((a >> shift) & 0xFF) / 255.0), vb = toLinear(((b >> shift) & 0xFF) / 255.0);
                    mixed |= static_cast<uint32_t>(std::lround(fromLinear(va + (vb - va) * t) * 255)) << shift;
                }
                const double alpha = (a >> 24) + ((b >> 24) - static_cast<double>(a >> 24)) * t;
                mixed |= static_cast<uint32_t>(std::lround(alpha)) << 24;
                addStop(p, r0 + (r1 - r0) * t, mixed);
            }
        }
        addStop(p, ratio(i), stop(i));
    }
    cairo_pattern_set_extend(p, s.spreadMethod == u"reflect"  ? CAIRO_EXTEND_REFLECT
                                : s.spreadMethod == u"repeat" ? CAIRO_EXTEND_REPEAT
                                                              : CAIRO_EXTEND_PAD);
    geom::Affine inverse = s.matrix.inverted();
    const cairo_matrix_t pm = cairoMatrix(inverse);
    cairo_pattern_set_matrix(p, &pm);
    return p;
}

void strokeWith(cairo_t* cr, const LineStyle& s, const geom::Affine& m) {
    double width = s.thickness;
    // A hairline (0) and lines that do not scale stay about a pixel wide whatever the transform.
    const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    if (width <= 0) width = scale > 0 ? 1 / scale : 1;
    else if (s.scaleMode == u"none" && scale > 0) width = s.thickness / scale;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, s.caps == u"none" ? CAIRO_LINE_CAP_BUTT
                           : s.caps == u"square" ? CAIRO_LINE_CAP_SQUARE
                                                 : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, s.joints == u"miter" ? CAIRO_LINE_JOIN_MITER
                            : s.joints == u"bevel" ? CAIRO_LINE_JOIN_BEVEL
                                                   : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, s.miterLimit);
}

cairo_t* probeContext() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

}  // namespace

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
        if (group.fill.kind != FillStyle::Kind::None && group.path.size() > 1) {
            cairo_new_path(cr);
            tracePath(cr, group.path);
            cairo_set_fill_rule(cr, group.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            const GradientStyle& gs = group.fill.gradient;
            const bool flat = gs.matrix.a * gs.matrix.d - gs.matrix.b * gs.matrix.c == 0;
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
            strokeWith(cr, stroke.style, {});
            if (cairo_in_stroke(cr, x, y)) return true;
        }
    }
    cairo_new_path(cr);
    return false;
}

}  // namespace flash::render
