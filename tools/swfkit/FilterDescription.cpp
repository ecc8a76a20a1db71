/*
 * Checks a JSON list of filters and converts each one into the record that the movie's filter list
 * stores. filtersOf hands each entry to filterOf, which picks a reader by the text of "filter".
 * That reader first refuses keys its kind does not have, then fills a record, converting lengths
 * and angles to 32-bit fixed point and strengths to 16-bit. Nothing is kept between calls, and one
 * bad value throws, so a caller never gets part of a list.
 */
#include "FilterDescription.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "DescriptionFields.h"

namespace swfkit {
namespace {

using nlohmann::json;
using namespace flash::swf;

// Scales to fixed point and rounds to the nearest step. The negated test also refuses NaN, for
// which any comparison is false, so the cast below sees a value that fits.
int32_t fixedOf(double v, const std::string& where) {
    const double scaled = std::round(v * kFixedOne);
    if (!(std::abs(scaled) <= std::numeric_limits<int32_t>::max())) fail(where, "a number is out of range");
    return static_cast<int32_t>(scaled);
}

// The same conversion for the 16-bit fields, with the range of int16_t as its limit.
int16_t fixed8Of(double v, const std::string& where) {
    const double scaled = std::round(v * kFixed8One);
    if (!(std::abs(scaled) <= std::numeric_limits<int16_t>::max())) fail(where, "a strength is out of range");
    return static_cast<int16_t>(scaled);
}

// The upper limit is the caller's because the kinds differ: 15 for the bevels and gradient
// filters, 31 for the others. A fraction such as 1.5 is refused, not rounded.
uint8_t qualityOf(const json& v, unsigned most, const std::string& where) {
    const double q = number(v, "quality", 1, where);
    if (q < 0 || q > most || q != std::floor(q)) fail(where, "quality is a whole number from 0 to " + std::to_string(most));
    return static_cast<uint8_t>(q);
}

// Descriptions give degrees and records hold radians: the default of 45 becomes about 0.785 before
// the fixed-point step.
int32_t radians(const json& v, const std::string& where) {
    return fixedOf(number(v, "angle", 45, where) * std::numbers::pi / 180, where);
}

// "inner", "outer" or "full", as the inner and on-top bits.
void placeOf(const json& v, FilterBevel& f, const std::string& where) {
    // Two bits hold the three choices: inner sets inner alone, outer sets neither and full sets
    // both.
    const auto type = text(v, "type", "inner", where);
    if (type != "inner" && type != "outer" && type != "full") fail(where, "type is inner, outer or full");
    f.inner = type != "outer";
    f.onTop = type == "full";
}

FilterRecord shadowOf(const json& v, const std::string& where) {
    allowOnly(v, {"filter", "distance", "angle", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner",
                  "knockout", "hideObject"},
              where);
    FilterShadow f;
    // The default colour is given as JSON so that it takes the same path through colorOf as a
    // written one.
    f.color = colorOf(v.value("color", json("#000000")), number(v, "alpha", 1, where), where);
    f.blurX = fixedOf(number(v, "blurX", 4, where), where), f.blurY = fixedOf(number(v, "blurY", 4, where), where);
    f.angle = radians(v, where), f.distance = fixedOf(number(v, "distance", 4, where), where);
    f.strength = fixed8Of(number(v, "strength", 1, where), where);
    f.inner = flag(v, "inner", false, where), f.knockout = flag(v, "knockout", false, where);
    // The record stores the opposite of the description's flag: hideObject false means the source
    // is drawn with its shadow.
    f.compositeSource = !flag(v, "hideObject", false, where);
    f.passes = qualityOf(v, 31, where);
    return f;
}

FilterRecord glowOf(const json& v, const std::string& where) {
    allowOnly(v, {"filter", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"}, where);
    FilterGlow f;
    // The defaults differ from the shadow's: red, a blur of 6 and a strength of 2.
    f.color = colorOf(v.value("color", json("#FF0000")), number(v, "alpha", 1, where), where);
    f.blurX = fixedOf(number(v, "blurX", 6, where), where), f.blurY = fixedOf(number(v, "blurY", 6, where), where);
    f.strength = fixed8Of(number(v, "strength", 2, where), where);
    f.inner = flag(v, "inner", false, where), f.knockout = flag(v, "knockout", false, where);
    f.passes = qualityOf(v, 31, where);
    return f;
}

FilterRecord blurOf(const json& v, const std::string& where) {
    allowOnly(v, {"filter", "blurX", "blurY", "quality"}, where);
    FilterBlur f;
    f.blurX = fixedOf(number(v, "blurX", 4, where), where), f.blurY = fixedOf(number(v, "blurY", 4, where), where);
    f.passes = qualityOf(v, 31, where);
    return f;
}

// Serves three kinds that share a record. A plain bevel has two named colours and no ratios; the
// gradient kinds take lists instead, so each form has its own set of allowed keys.
FilterRecord bevelOf(const json& v, FilterBevel::Kind kind, const std::string& where) {
    if (kind == FilterBevel::Bevel)
        allowOnly(v, {"filter", "distance", "angle", "highlightColor", "highlightAlpha", "shadowColor", "shadowAlpha",
                      "blurX", "blurY", "strength", "quality", "type", "knockout"},
                  where);
    else
        allowOnly(v, {"filter", "distance", "angle", "colors", "alphas", "ratios", "blurX", "blurY", "strength",
                      "quality", "type", "knockout"},
                  where);
    FilterBevel f;
    f.kind = kind;
    if (kind == FilterBevel::Bevel) {
        // The order counts, since the record has no names for the two: shadow first, highlight
        // second.
        f.colors = {colorOf(v.value("shadowColor", json("#000000")), number(v, "shadowAlpha", 1, where), where),
                    colorOf(v.value("highlightColor", json("#FFFFFF")), number(v, "highlightAlpha", 1, where), where)};
    } else {
        // These tests come before the size is used below, so n is from 1 to 16.
        if (!v.contains("colors") || !v.at("colors").is_array() || v.at("colors").empty() || v.at("colors").size() > 16)
            fail(where, "a gradient filter has 1 to 16 colours");
        const size_t n = v.at("colors").size();
        // A list of alphas must be as long as the colours; without one each colour is opaque.
        const auto alphas = v.contains("alphas") ? numbers(v.at("alphas"), n, where + ": alphas") : std::vector<double>(n, 1);
        std::vector<double> ratios;
        if (v.contains("ratios")) {
            ratios = numbers(v.at("ratios"), n, where + ": ratios");
        } else {
            // Spreads the colours evenly over 0 to 255: three get 0, 127.5 and 255. A single
            // colour gets 0, which avoids dividing by n - 1 = 0.
            for (size_t i = 0; i < n; ++i) ratios.push_back(n > 1 ? 255.0 * double(i) / double(n - 1) : 0);
        }
        // Colours and ratios are added in pairs, so both lists keep the same length and order.
        for (size_t i = 0; i < n; ++i) {
            f.colors.push_back(colorOf(v.at("colors")[i], alphas[i], where));
            // Rounds before clamping, so 127.5 is stored as 128 and a ratio of 300 as 255.
            f.ratios.push_back(static_cast<uint8_t>(std::clamp(std::lround(ratios[i]), 0L, 255L)));
        }
    }
    f.blurX = fixedOf(number(v, "blurX", 4, where), where), f.blurY = fixedOf(number(v, "blurY", 4, where), where);
    f.angle = radians(v, where), f.distance = fixedOf(number(v, "distance", 4, where), where);
    f.strength = fixed8Of(number(v, "strength", 1, where), where);
    placeOf(v, f, where);
    f.knockout = flag(v, "knockout", false, where);
    // The bevel records of the SWF format keep the passes in four bits, so 15 is the most they
    // hold.
    f.passes = qualityOf(v, 15, where);
    return f;
}

FilterRecord convolutionOf(const json& v, const std::string& where) {
    allowOnly(v, {"filter", "matrixX", "matrixY", "matrix", "divisor", "bias", "preserveAlpha", "clamp", "color", "alpha"},
              where);
    FilterConvolution f;
    const double x = number(v, "matrixX", 0, where), y = number(v, "matrixY", 0, where);
    // Tested while still doubles, so that the casts to a byte lose nothing.
    if (x < 0 || y < 0 || x > 255 || y > 255 || x != std::floor(x) || y != std::floor(y))
        fail(where, "matrixX and matrixY are whole numbers from 0 to 255");
    f.matrixX = static_cast<uint8_t>(x), f.matrixY = static_cast<uint8_t>(y);
    // The matrix needs matrixX times matrixY numbers: 3 by 3 asks for nine. With both sizes left
    // at 0 the matrix must be empty or absent.
    for (double k : numbers(v.value("matrix", json::array()), size_t{f.matrixX} * f.matrixY, where + ": matrix"))
        f.matrix.push_back(static_cast<float>(k));
    f.divisor = static_cast<float>(number(v, "divisor", 1, where));
    f.bias = static_cast<float>(number(v, "bias", 0, where));
    f.preserveAlpha = flag(v, "preserveAlpha", true, where);
    f.clamp = flag(v, "clamp", true, where);
    // The alpha defaults to 0 here, unlike the other filters, so the default colour is fully
    // transparent.
    f.color = colorOf(v.value("color", json("#000000")), number(v, "alpha", 0, where), where);
    return f;
}

FilterRecord colorMatrixOf(const json& v, const std::string& where) {
    allowOnly(v, {"filter", "matrix"}, where);
    if (!v.contains("matrix")) fail(where, "a colour matrix has its 20 numbers in \"matrix\"");
    FilterColorMatrix f;
    const auto m = numbers(v.at("matrix"), 20, where + ": matrix");
    for (size_t i = 0; i < f.matrix.size(); ++i) f.matrix[i] = static_cast<float>(m[i]);
    return f;
}

FilterRecord filterOf(const json& v, const std::string& where) {
    if (!v.is_object()) fail(where, "a filter is an object");
    // A missing "filter" reads as an empty text, matches no kind and ends in the failure below.
    const auto kind = text(v, "filter", "", where);
    if (kind == "dropShadow") return shadowOf(v, where);
    if (kind == "glow") return glowOf(v, where);
    if (kind == "blur") return blurOf(v, where);
    if (kind == "bevel") return bevelOf(v, FilterBevel::Bevel, where);
    if (kind == "gradientGlow") return bevelOf(v, FilterBevel::GradientGlow, where);
    if (kind == "gradientBevel") return bevelOf(v, FilterBevel::GradientBevel, where);
    if (kind == "convolution") return convolutionOf(v, where);
    if (kind == "colorMatrix") return colorMatrixOf(v, where);
    fail(where, "\"filter\" is dropShadow, glow, blur, bevel, gradientGlow, gradientBevel, convolution or colorMatrix");
}

}  // namespace

std::vector<FilterRecord> filtersOf(const json& list, const std::string& where) {
    // The SWF format counts a filter list in one byte, hence the limit of 255.
    if (!list.is_array() || list.empty() || list.size() > 255) fail(where, "filters are a list of 1 to 255 filters");
    std::vector<FilterRecord> out;
    // Messages count filters from 1, so the entry at index 0 is "filter 1".
    for (size_t i = 0; i < list.size(); ++i) out.push_back(filterOf(list[i], where + " filter " + std::to_string(i + 1)));
    return out;
}

}  // namespace swfkit
