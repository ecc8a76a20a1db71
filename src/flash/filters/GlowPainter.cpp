/*
 * Turns a shape's alpha into a blurred 8-bit mask and colours it through a 256-entry ramp, in
 * place on a premultiplied view. Both painters copy the alpha out before they write the first
 * pixel, because blurring and offsets reach for neighbours that would otherwise be painted
 * already. paintGlow() shifts one mask and looks it up directly; paintBevel() looks up the
 * difference between two samples of an unshifted mask. Each has its own margin method in GlowSpec:
 * margins() for glows, bevelMargins() for bevels.
 */
#include "flash/filters/GlowPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "flash/render/Blur.h"

namespace flash::filters {
namespace {

// Scales a premultiplied pixel by k/255.
uint32_t scale(uint32_t p, uint32_t k) {
    if (k == 255) return p;
    if (k == 0) return 0;
    // Adding 127 rounds to nearest: 3 scaled by 128 is 1.51, and (384 + 127) / 255 gives 2. As k
    // is at most 255, no channel grows into the next.
    auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * k + 127) / 255) << shift; };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Adds two premultiplied pixels, each channel saturating.
uint32_t add(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Summed one channel at a time, so that 200 + 100 stops at 255 and does not carry into its
        // neighbour.
        const uint32_t v = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= std::min(v, 255u) << shift;
    }
    return out;
}

// A shift in whole pixels, bounded so that a hostile distance cannot overflow the margins.
int offsetPixels(double v) {
    // Also catches an infinite angle, whose cosine is NaN; std::clamp would let NaN through to
    // lround.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -4096.0, 4096.0)));
}

}  // namespace

GlowSpec::Placement GlowSpec::placementOf(const std::u16string& type) {
    return type == u"outer" ? Placement::Outer : type == u"full" ? Placement::Full : Placement::Inner;
}

void GlowSpec::setOffset(double angle, double distance) {
    const double rad = angle * std::numbers::pi / 180;
    // Positive offsets move the glow towards higher columns and rows: an angle of 90 and a
    // distance of 10 give dx 0 and dy 10.
    dx = offsetPixels(std::cos(rad) * distance);
    dy = offsetPixels(std::sin(rad) * distance);
}

FilterMargins GlowSpec::margins() const {
    // An inner glow is weighted by the object's own alpha, so it never paints outside it.
    if (placement == Placement::Inner) return {};
    const int sx = render::blurSpread(blurX, passes), sy = render::blurSpread(blurY, passes);
    // The shift adds room only on the side it moves towards: a spread of 4 with dx 3 gives 4 in
    // the first entry and 7 in the third.
    return {sx + std::max(0, -dx), sy + std::max(0, -dy), sx + std::max(0, dx), sy + std::max(0, dy)};
}

FilterMargins GlowSpec::bevelMargins() const {
    if (placement == Placement::Inner) return {};
    // Both sides grow by the full shift, whatever its sign: a spread of 4 with dx -3 gives 7 on
    // either side.
    const int sx = render::blurSpread(blurX, passes) + std::abs(dx), sy = render::blurSpread(blurY, passes) + std::abs(dy);
    return {sx, sy, sx, sy};
}

std::array<uint32_t, 256> solidRamp(uint32_t rgb, double alpha) {
    std::array<uint32_t, 256> ramp{};
    const double a = std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0);
    for (uint32_t m = 0; m < 256; ++m) {
        // An alpha of 0.5 turns mask value 200 into 100. The colour stays at full value here,
        // since the painters premultiply the entries.
        const auto alphaByte = static_cast<uint32_t>(std::lround(m * a));
        ramp[m] = alphaByte << 24 | (rgb & 0xFFFFFF);
    }
    return ramp;
}

// Paints only within the view, so an outer glow is cut at the edges unless the view already
// includes the room that margins() reports.
void paintGlow(const render::PixelView& view, const GlowSpec& spec) {
    const int w = view.width, h = view.height;
    if (!view.data || w <= 0 || h <= 0) return;
    const bool inner = spec.placement == GlowSpec::Placement::Inner;
    // The source's alpha, shifted by the offset; outside the source counts as transparent. An inner
    // glow works on the inverted alpha, which is full beyond the layer: the plane reaches as far
    // beyond it as the blur spreads, so that what lies there blurs in; but no further than the
    // widest box (255 pixels), beyond which it reads as full: that far out the passes change little,
    // and the widest blur at the highest quality on a small object no longer costs seconds.
    constexpr int kMostReach = 255;
    const int px = inner ? std::min(render::blurSpread(spec.blurX, spec.passes), kMostReach) : 0;
    const int py = inner ? std::min(render::blurSpread(spec.blurY, spec.passes), kMostReach) : 0;
    const int pw = w + 2 * px, ph = h + 2 * py;
    std::vector<uint8_t> mask(static_cast<size_t>(pw) * ph, inner ? 255 : 0);
    // Clips the columns once, so that the source index below stays within 0..w-1: with w 10, px 0
    // and dx 3, columns 3..9 read source columns 0..6. A shift beyond the width leaves an empty
    // range and the fill stands.
    const int x0 = std::max(0, spec.dx + px), x1 = std::min(pw, w + spec.dx + px);
    for (int y = 0; y < ph; ++y) {
        const int sy = y - py - spec.dy;
        if (sy < 0 || sy >= h) continue;
        const uint32_t* src = view.row(sy);
        uint8_t* out = &mask[static_cast<size_t>(y) * pw];
        for (int x = x0; x < x1; ++x) {
            const auto a = static_cast<uint8_t>(src[x - px - spec.dx] >> 24);
            out[x] = inner ? static_cast<uint8_t>(255 - a) : a;
        }
    }
    render::blurPlane(mask, pw, ph, spec.blurX, spec.blurY, spec.passes, inner ? 255 : 0);

    // The glow's premultiplied colour for every blurred mask value, strength applied.
    const double strength = std::clamp(std::isnan(spec.strength) ? 0.0 : spec.strength, 0.0, 255.0);
    std::array<uint32_t, 256> glowOf{};
    // Strength and premultiplying are settled once per mask value instead of per pixel. A strength
    // of 2 sends 100 to ramp entry 200, and everything from 128 up to entry 255.
    for (int i = 0; i < 256; ++i)
        glowOf[i] = render::premultiply(spec.ramp[static_cast<size_t>(std::min(255.0, i * strength))]);

    for (int y = 0; y < h; ++y) {
        uint32_t* row = view.row(y);
        // Skips the extra reach, so that m[0] lies over the view's first column.
        const uint8_t* m = &mask[static_cast<size_t>(y + py) * pw + px];
        for (int x = 0; x < w; ++x) {
            const uint32_t glow = glowOf[m[x]];
            const uint32_t src = row[x];
            if (glow == 0) {
                // No glow here: the source stays, unless the filter hides or knocks it out.
                const bool removed = (spec.placement == GlowSpec::Placement::Outer && (spec.knockout || spec.hideObject)) ||
                                     (spec.placement != GlowSpec::Placement::Outer && spec.knockout) ||
                                     (inner && spec.hideObject);
                // A full glow heeds only knockout, here and in the switch below.
                if (removed) row[x] = 0;
                continue;
            }
            const uint32_t sa = src >> 24;
            uint32_t out;
            switch (spec.placement) {
                case GlowSpec::Placement::Outer: {
                    // The glow lies behind the object and shows only as far as the object is
                    // see-through: not at all under an alpha of 255.
                    const uint32_t outside = scale(glow, 255 - sa);
                    // hideObject is tested before knockout: it keeps the whole glow, even where
                    // the object was.
                    out = spec.hideObject ? glow : spec.knockout ? outside : add(src, outside);
                    break;
                }
                case GlowSpec::Placement::Inner: {
                    const uint32_t inside = scale(glow, sa);
                    // The glow, limited to the shape, lies over the object, which keeps only the
                    // share that the glow's alpha leaves.
                    out = (spec.knockout || spec.hideObject) ? inside : add(inside, scale(src, 255 - (inside >> 24)));
                    break;
                }
                default:
                    out = spec.knockout ? scale(glow, 255 - sa) : add(glow, scale(src, 255 - (glow >> 24)));
                    break;
            }
            row[x] = out;
        }
    }
}


std::array<uint32_t, 256> bevelRamp(uint32_t highlight, double highlightAlpha, uint32_t shadow, double shadowAlpha) {
    const auto lit = solidRamp(highlight, highlightAlpha), shaded = solidRamp(shadow, shadowAlpha);
    std::array<uint32_t, 256> ramp{};
    // The two halves meet at mask value 0: entry 0 takes lit[255], entries 127 and 128 take index
    // 0, and entry 255 takes shaded[255]. Index 0 has no alpha, so flat parts show no bevel.
    for (int i = 0; i < 128; ++i) ramp[static_cast<size_t>(i)] = lit[static_cast<size_t>((127 - i) * 255 / 127)];
    for (int i = 128; i < 256; ++i) ramp[static_cast<size_t>(i)] = shaded[static_cast<size_t>((i - 128) * 255 / 127)];
    return ramp;
}

void paintBevel(const render::PixelView& view, const GlowSpec& spec) {
    const int w = view.width, h = view.height;
    if (!view.data || w <= 0 || h <= 0) return;
    std::vector<uint8_t> shape(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = view.row(y);
        for (int x = 0; x < w; ++x) shape[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(src[x] >> 24);
    }
    // Only this copy is blurred; the sharp alpha in shape still weighs the blending below.
    std::vector<uint8_t> soft = shape;
    render::blurPlane(soft, w, h, spec.blurX, spec.blurY, spec.passes);
    const auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : soft[static_cast<size_t>(y) * w + x];
    };

    std::array<uint32_t, 256> colorOf{};
    for (size_t i = 0; i < 256; ++i) colorOf[i] = render::premultiply(spec.ramp[i]);
    // Brings the difference of two mask values into units of 1: at strength 2 a difference of 64
    // becomes about 0.5.
    const double strength = std::clamp(std::isnan(spec.strength) ? 0.0 : spec.strength, 0.0, 255.0) / 255;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = view.row(y);
        for (int x = 0; x < w; ++x) {
            // Towards the light the shape continues behind the edge and ends before it: a highlight.
            const double lit = std::clamp((at(x + spec.dx, y + spec.dy) - at(x - spec.dx, y - spec.dy)) * strength, -1.0, 1.0);
            // Maps 1 to entry 0, the highlight, and -1 to entry 255, the shadow; no difference
            // gives 127.5, which rounds to the middle entry 128.
            const uint32_t bevel = colorOf[static_cast<size_t>(std::lround((1 - lit) * 127.5))];
            const uint32_t src = row[x];
            const uint32_t sa = shape[static_cast<size_t>(y) * w + x];
            // The same blends as in paintGlow(), except that hideObject is not read here.
            switch (spec.placement) {
                case GlowSpec::Placement::Inner: {
                    const uint32_t inside = scale(bevel, sa);
                    row[x] = spec.knockout ? inside : add(inside, scale(src, 255 - (inside >> 24)));
                    break;
                }
                case GlowSpec::Placement::Outer: {
                    const uint32_t outside = scale(bevel, 255 - sa);
                    row[x] = spec.knockout ? outside : add(src, outside);
                    break;
                }
                default:
                    row[x] = spec.knockout ? scale(bevel, 255 - sa) : add(bevel, scale(src, 255 - (bevel >> 24)));
                    break;
            }
        }
    }
}

}  // namespace flash::filters
