#include "flash/filters/GradientGlowFilter.h"

#include <algorithm>
#include <cmath>

#include "flash/core/Registration.h"
#include "flash/display/ValueLists.h"
#include "flash/filters/GlowPainter.h"

namespace flash::filters {
namespace {

// The gradient sampled at each ratio 0..255; the lists pair up by position, extra entries ignored.
std::array<uint32_t, 256> rampOf(const GradientGlowFilter& f) {
    std::array<uint32_t, 256> ramp{};
    const size_t n = std::min({f.colors.size(), f.alphas.size(), f.ratios.size()});
    if (n == 0) return ramp;
    auto stopColor = [&](size_t i) {
        const double a = std::clamp(std::isnan(f.alphas[i]) ? 0.0 : f.alphas[i], 0.0, 1.0);
        return std::array<double, 4>{a * 255, static_cast<double>((f.colors[i] >> 16) & 0xFF),
                                     static_cast<double>((f.colors[i] >> 8) & 0xFF),
                                     static_cast<double>(f.colors[i] & 0xFF)};
    };
    auto ratio = [&](size_t i) { return std::clamp(std::isnan(f.ratios[i]) ? 0.0 : f.ratios[i], 0.0, 255.0); };
    for (int m = 0; m < 256; ++m) {
        size_t hi = 0;
        while (hi < n && ratio(hi) < m) ++hi;
        std::array<double, 4> c;
        if (hi == 0) {
            c = stopColor(0);
        } else if (hi == n) {
            c = stopColor(n - 1);
        } else {
            const double r0 = ratio(hi - 1), r1 = ratio(hi);
            const double t = r1 > r0 ? (m - r0) / (r1 - r0) : 1;
            const auto a = stopColor(hi - 1), b = stopColor(hi);
            for (int k = 0; k < 4; ++k) c[k] = a[k] + (b[k] - a[k]) * t;
        }
        auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
        ramp[m] = byte(c[0]) << 24 | byte(c[1]) << 16 | byte(c[2]) << 8 | byte(c[3]);
    }
    return ramp;
}

GlowSpec specOf(const GradientGlowFilter& f) {
    GlowSpec s;
    s.placement = f.type == u"outer"  ? GlowSpec::Placement::Outer
                  : f.type == u"full" ? GlowSpec::Placement::Full
                                      : GlowSpec::Placement::Inner;
    s.ramp = rampOf(f);
    s.blurX = f.blurX;
    s.blurY = f.blurY;
    s.strength = f.strength;
    s.passes = f.quality;
    s.setOffset(f.angle, f.distance);
    s.knockout = f.knockout;
    return s;
}

std::vector<uint32_t> colorsOf(const Value& v) {
    std::vector<uint32_t> out;
    for (const Value& c : display::valuesOf(v)) out.push_back(c.toUint32());
    return out;
}

}  // namespace

GradientGlowFilter::GradientGlowFilter(double distance, double angle, std::vector<uint32_t> colors,
                                       std::vector<double> alphas, std::vector<double> ratios, double blurX,
                                       double blurY, double strength, int32_t quality, std::u16string type,
                                       bool knockout)
    : distance(distance), angle(angle), colors(std::move(colors)), alphas(std::move(alphas)),
      ratios(std::move(ratios)), blurX(blurX), blurY(blurY), strength(strength), quality(quality),
      type(std::move(type)), knockout(knockout) {}

GradientGlowFilter::GradientGlowFilter(double distance, double angle, const Value& colors, const Value& alphas,
                                       const Value& ratios, double blurX, double blurY, double strength,
                                       int32_t quality, std::u16string type, bool knockout)
    : GradientGlowFilter(distance, angle, colorsOf(colors), display::numbersOf(alphas), display::numbersOf(ratios),
                         blurX, blurY, strength, quality, std::move(type), knockout) {}

Value GradientGlowFilter::colorsValue() const {
    std::vector<Value> out(colors.begin(), colors.end());
    return display::arrayOf(out);
}
void GradientGlowFilter::setColorsValue(const Value& v) {
    colors = colorsOf(v);
}
Value GradientGlowFilter::alphasValue() const {
    return display::arrayOfNumbers(alphas);
}
void GradientGlowFilter::setAlphasValue(const Value& v) {
    alphas = display::numbersOf(v);
}
Value GradientGlowFilter::ratiosValue() const {
    return display::arrayOfNumbers(ratios);
}
void GradientGlowFilter::setRatiosValue(const Value& v) {
    ratios = display::numbersOf(v);
}

std::shared_ptr<BitmapFilter> GradientGlowFilter::clone() const {
    return create<GradientGlowFilter>(distance, angle, colors, alphas, ratios, blurX, blurY, strength, quality, type,
                                      knockout);
}

FilterMargins GradientGlowFilter::margins() const {
    return specOf(*this).margins();
}

void GradientGlowFilter::apply(const render::PixelView& view) const {
    paintGlow(view, specOf(*this));
}

namespace {
const auto registration =
    Registration<GradientGlowFilter>(u"flash.filters.GradientGlowFilter", u"flash.filters.BitmapFilter")
        .constructor<double, double, Value, Value, Value, double, double, double, int32_t, std::u16string, bool>(
            4.0, 45.0, Value(null), Value(null), Value(null), 4.0, 4.0, 1.0, 1, std::u16string(u"inner"), false)
        .field(u"distance", &GradientGlowFilter::distance)
        .field(u"angle", &GradientGlowFilter::angle)
        .accessor(u"colors", &GradientGlowFilter::colorsValue, &GradientGlowFilter::setColorsValue)
        .accessor(u"alphas", &GradientGlowFilter::alphasValue, &GradientGlowFilter::setAlphasValue)
        .accessor(u"ratios", &GradientGlowFilter::ratiosValue, &GradientGlowFilter::setRatiosValue)
        .field(u"blurX", &GradientGlowFilter::blurX)
        .field(u"blurY", &GradientGlowFilter::blurY)
        .field(u"strength", &GradientGlowFilter::strength)
        .field(u"quality", &GradientGlowFilter::quality)
        .field(u"type", &GradientGlowFilter::type)
        .field(u"knockout", &GradientGlowFilter::knockout);
}  // namespace

}  // namespace flash::filters
