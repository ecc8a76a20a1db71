/*
 * Turns the filter records of a placement into the runtime's filter objects, one object per record
 * and in the same order. The byte overload parses the list first and hands the records to the
 * record overload, which dispatches each one by its type through `Convert`. The small helpers
 * above it bring the stored fixed-point numbers, radians and colour bytes into the doubles,
 * degrees and 0 to 1 alphas that the filters take. Nothing is kept between calls, so each call
 * makes new objects.
 */
#include "flash/swf/PlacedFilters.h"

#include <cmath>
#include <numbers>

#include "flash/filters/BevelFilter.h"
#include "flash/filters/BlurFilter.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/ConvolutionFilter.h"
#include "flash/filters/DropShadowFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/filters/GradientBevelFilter.h"
#include "flash/filters/GradientGlowFilter.h"
#include "flash/swf/FormatError.h"

namespace flash::swf {
namespace {

using Filter = std::shared_ptr<filters::BitmapFilter>;

double fixed(int32_t v) {
    return v / double(kFixedOne);
}
// Signed 8.8, used for strengths: 0x0180 is 384, and 384 / 256 gives 1.5.
double fixed8(int16_t v) {
    return v / double(kFixed8One);
}
// Angles are stored as 16.16 radians: 51472 / 65536 is about 0.7854, which gives about 45 degrees.
double degrees(int32_t radians) {
    return fixed(radians) * 180 / std::numbers::pi;
}
double alphaOf(const Rgba& c) {
    return c.a / 255.0;
}

// Inner and on-top pick where a bevel or gradient filter draws.
std::u16string typeOf(const FilterBevel& f) {
    // On-top is tested first, so a record with both flags set is "full", not "inner".
    return f.onTop ? u"full" : f.inner ? u"inner" : u"outer";
}

struct Convert {
    Filter operator()(const FilterShadow& f) const {
        // Without the source composited over it, only the shadow shows.
        return create<filters::DropShadowFilter>(fixed(f.distance), degrees(f.angle), f.color.rgb(), alphaOf(f.color),
                                                 fixed(f.blurX), fixed(f.blurY), fixed8(f.strength), f.passes, f.inner,
                                                 f.knockout, !f.compositeSource);
    }
    Filter operator()(const FilterBlur& f) const {
        return create<filters::BlurFilter>(fixed(f.blurX), fixed(f.blurY), f.passes);
    }
    Filter operator()(const FilterGlow& f) const {
        return create<filters::GlowFilter>(f.color.rgb(), alphaOf(f.color), fixed(f.blurX), fixed(f.blurY),
                                           fixed8(f.strength), f.passes, f.inner, f.knockout);
    }
    Filter operator()(const FilterBevel& f) const {
        if (f.kind == FilterBevel::Bevel) {
            // The record stores the shadow colour first, while the filter takes the highlight
            // first. A missing colour becomes `Rgba{}`, which is opaque black because alpha
            // defaults to 255.
            const Rgba shadow = f.colors.size() > 0 ? f.colors[0] : Rgba{}, highlight = f.colors.size() > 1 ? f.colors[1] : Rgba{};
            return create<filters::BevelFilter>(fixed(f.distance), degrees(f.angle), highlight.rgb(), alphaOf(highlight),
                                                shadow.rgb(), alphaOf(shadow), fixed(f.blurX), fixed(f.blurY),
                                                fixed8(f.strength), f.passes, typeOf(f), f.knockout);
        }
        std::vector<uint32_t> colors;
        std::vector<double> alphas, ratios;
        // Colours and ratios are paired by index and the loop stops at the shorter list, so the
        // three arrays handed to the filter have equal length. Four colours with three ratios give
        // three entries.
        for (size_t i = 0; i < f.colors.size() && i < f.ratios.size(); ++i) {
            colors.push_back(f.colors[i].rgb());
            alphas.push_back(alphaOf(f.colors[i]));
            ratios.push_back(f.ratios[i]);
        }
        if (f.kind == FilterBevel::GradientGlow)
            return create<filters::GradientGlowFilter>(fixed(f.distance), degrees(f.angle), colors, alphas, ratios,
                                                       fixed(f.blurX), fixed(f.blurY), fixed8(f.strength), f.passes,
                                                       typeOf(f), f.knockout);
        return create<filters::GradientBevelFilter>(fixed(f.distance), degrees(f.angle), colors, alphas, ratios,
                                                    fixed(f.blurX), fixed(f.blurY), fixed8(f.strength), f.passes,
                                                    typeOf(f), f.knockout);
    }
    Filter operator()(const FilterConvolution& f) const {
        return create<filters::ConvolutionFilter>(f.matrixX, f.matrixY, std::vector<double>(f.matrix.begin(), f.matrix.end()),
                                                  f.divisor, f.bias, f.preserveAlpha, f.clamp, f.color.rgb(),
                                                  alphaOf(f.color));
    }
    Filter operator()(const FilterColorMatrix& f) const {
        filters::ColorMatrixFilter::Values m;
        // NaN and infinite entries become 0, so that one bad number cannot spread through the
        // colour sums.
        for (size_t i = 0; i < m.size(); ++i) m[i] = std::isfinite(f.matrix[i]) ? f.matrix[i] : 0;
        return create<filters::ColorMatrixFilter>(m);
    }
};

}  // namespace

std::vector<Filter> placedFilters(const std::vector<FilterRecord>& records) {
    std::vector<Filter> out;
    for (const auto& r : records) out.push_back(std::visit(Convert{}, r));
    return out;
}

std::vector<Filter> placedFilters(std::span<const uint8_t> list) {
    // The whole list is parsed before any filter is made, so a format error never yields a partial
    // result. Other exceptions pass through to the caller.
    try {
        return placedFilters(FilterList::read(list));
    } catch (const FormatError&) {
        return {};
    }
}

}  // namespace flash::swf
