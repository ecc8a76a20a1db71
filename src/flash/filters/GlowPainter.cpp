#include "flash/filters/GlowPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flash/render/Blur.h"

namespace flash::filters {
namespace {

// Scales a premultiplied pixel by k/255.
uint32_t scale(uint32_t p, uint32_t k) {
    if (k == 255) return p;
    if (k == 0) return 0;
    auto ch = [&](int shift) { return ((((p >> shift) & 0xFF) * k + 127) / 255) << shift; };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Adds two premultiplied pixels, each channel saturating.
uint32_t add(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= std::min(v, 255u) << shift;
    }
    return out;
}

}  // namespace

FilterMargins GlowSpec::margins() const {
    if (placement == Placement::Inner) return {};
    const int sx = render::blurSpread(blurX, passes), sy = render::blurSpread(blurY, passes);
    return {sx + std::max(0, -dx), sy + std::max(0, -dy), sx + std::max(0, dx), sy + std::max(0, dy)};
}

std::array<uint32_t, 256> solidRamp(uint32_t rgb, double alpha) {
    std::array<uint32_t, 256> ramp{};
    const double a = std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0);
    for (uint32_t m = 0; m < 256; ++m) {
        const auto alphaByte = static_cast<uint32_t>(std::lround(m * a));
        ramp[m] = alphaByte << 24 | (rgb & 0xFFFFFF);
    }
    return ramp;
}

void paintGlow(const render::PixelView& view, const GlowSpec& spec) {
    const int w = view.width, h = view.height;
    if (!view.data || w <= 0 || h <= 0) return;
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
    const bool inner = spec.placement == GlowSpec::Placement::Inner;
    for (int y = 0; y < h; ++y) {
        const int sy = y - spec.dy;
        for (int x = 0; x < w; ++x) {
            const int sx = x - spec.dx;
            const uint32_t a = (sx >= 0 && sx < w && sy >= 0 && sy < h) ? view.row(sy)[sx] >> 24 : 0;
            mask[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(inner ? 255 - a : a);
        }
    }
    render::blurPlane(mask, w, h, spec.blurX, spec.blurY, spec.passes);

    std::array<uint32_t, 256> premultiplied{};
    for (int i = 0; i < 256; ++i) premultiplied[i] = render::premultiply(spec.ramp[i]);
    const double strength = std::clamp(std::isnan(spec.strength) ? 0.0 : spec.strength, 0.0, 255.0);

    for (int y = 0; y < h; ++y) {
        uint32_t* row = view.row(y);
        for (int x = 0; x < w; ++x) {
            const double m = std::min(255.0, mask[static_cast<size_t>(y) * w + x] * strength);
            const uint32_t glow = premultiplied[static_cast<int>(m)];
            const uint32_t src = row[x];
            const uint32_t sa = src >> 24;
            uint32_t out;
            switch (spec.placement) {
                case GlowSpec::Placement::Outer: {
                    const uint32_t outside = scale(glow, 255 - sa);
                    out = spec.hideObject ? glow : spec.knockout ? outside : add(src, outside);
                    break;
                }
                case GlowSpec::Placement::Inner: {
                    const uint32_t inside = scale(glow, sa);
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

}  // namespace flash::filters
