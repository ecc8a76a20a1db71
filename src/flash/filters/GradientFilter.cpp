/*
 * Keeps the settings that gradient filters share and turns them into the GlowSpec their painting
 * needs. Arrays from the runtime become plain vectors in the constructor and the setters, without
 * comparing their lengths; ramp() settles that when it pairs them up as stops. spec() computes the
 * whole ramp anew on each call, so changed fields need no refresh.
 */
#include "flash/filters/GradientFilter.h"

#include <algorithm>
#include <cmath>

#include "flash/display/ValueLists.h"

namespace flash::filters {
namespace {

std::vector<uint32_t> colorsOf(const Value& v) {
    std::vector<uint32_t> out;
    for (const Value& c : display::valuesOf(v)) out.push_back(c.toUint32());
    return out;
}

}  // namespace

GradientFilter::GradientFilter(double distance, double angle, std::vector<uint32_t> colors, std::vector<double> alphas,
                               std::vector<double> ratios, double blurX, double blurY, double strength,
                               int32_t quality, std::u16string type, bool knockout)
    : distance(distance), angle(angle), colors(std::move(colors)), alphas(std::move(alphas)),
      ratios(std::move(ratios)), blurX(blurX), blurY(blurY), strength(strength), quality(quality),
      type(std::move(type)), knockout(knockout) {}

GradientFilter::GradientFilter(double distance, double angle, const Value& colors, const Value& alphas,
                               const Value& ratios, double blurX, double blurY, double strength, int32_t quality,
                               std::u16string type, bool knockout)
    : GradientFilter(distance, angle, colorsOf(colors), display::numbersOf(alphas), display::numbersOf(ratios), blurX,
                     blurY, strength, quality, std::move(type), knockout) {}

// Builds a new array from the filter's own vector, so changing an entry of it has no effect until
// the array is assigned back.
Value GradientFilter::colorsValue() const {
    std::vector<Value> out(colors.begin(), colors.end());
    return display::arrayOf(out);
}
void GradientFilter::setColorsValue(const Value& v) {
    colors = colorsOf(v);
}
Value GradientFilter::alphasValue() const {
    return display::arrayOfNumbers(alphas);
}
void GradientFilter::setAlphasValue(const Value& v) {
    alphas = display::numbersOf(v);
}
Value GradientFilter::ratiosValue() const {
    return display::arrayOfNumbers(ratios);
}
void GradientFilter::setRatiosValue(const Value& v) {
    ratios = display::numbersOf(v);
}

GlowSpec GradientFilter::spec() const {
    GlowSpec s;
    s.placement = GlowSpec::placementOf(type);
    s.ramp = ramp();
    s.blurX = blurX;
    s.blurY = blurY;
    s.strength = strength;
    s.passes = quality;
    s.setOffset(angle, distance);
    s.knockout = knockout;
    return s;
}

std::array<uint32_t, 256> GradientFilter::ramp() const {
    std::array<uint32_t, 256> ramp{};
    // The shortest list sets the number of stops: 3 colours, 2 alphas and 3 ratios make 2.
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    // Without stops the ramp stays fully transparent.
    if (n == 0) return ramp;
    auto stopColor = [&](size_t i) {
        // NaN is replaced first, as std::clamp would pass it on. Alpha leads the array, the order
        // in which the bytes are packed below.
        const double a = std::clamp(std::isnan(alphas[i]) ? 0.0 : alphas[i], 0.0, 1.0);
        return std::array<double, 4>{a * 255, static_cast<double>((colors[i] >> 16) & 0xFF),
                                     static_cast<double>((colors[i] >> 8) & 0xFF), static_cast<double>(colors[i] & 0xFF)};
    };
    auto ratio = [&](size_t i) { return std::clamp(std::isnan(ratios[i]) ? 0.0 : ratios[i], 0.0, 255.0); };
    for (int m = 0; m < 256; ++m) {
        // Finds the first stop, in list order, whose ratio is at least m. The ratios are not
        // sorted: with 200 before 100, the first colour holds up to 200 and the second follows at
        // once.
        size_t hi = 0;
        while (hi < n && ratio(hi) < m) ++hi;
        std::array<double, 4> c;
        if (hi == 0) {
            // Entries up to the first ratio hold the first stop's colour, and those past every
            // ratio hold the last one's.
            c = stopColor(0);
        } else if (hi == n) {
            c = stopColor(n - 1);
        } else {
            const double r0 = ratio(hi - 1), r1 = ratio(hi);
            // Here r0 < m <= r1. With ratios 0 and 255, entry 51 gives t 0.2, so an alpha running
            // from 0 to 1 reaches byte 51.
            const double t = r1 > r0 ? (m - r0) / (r1 - r0) : 1;
            const auto a = stopColor(hi - 1), b = stopColor(hi);
            // Blends plain colours with alpha as a separate channel; premultiplying waits until
            // the painters read the ramp.
            for (int k = 0; k < 4; ++k) c[k] = a[k] + (b[k] - a[k]) * t;
        }
        auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
        ramp[static_cast<size_t>(m)] = byte(c[0]) << 24 | byte(c[1]) << 16 | byte(c[2]) << 8 | byte(c[3]);
    }
    return ramp;
}

}  // namespace flash::filters
