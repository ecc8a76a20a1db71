/*
 * Turns loosely typed stored values into settings within known ranges. Absent keys leave the
 * fields alone; unsuitable values fall back to a default or are clamped.
 */
#include "host/HostSettings.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

bool isWholeNumber(const flash::Value& v) {
    if (!v.isNumber()) return false;
    const double d = v.toNumber();
    // Infinity equals its own floor, so the finite test is what rejects it.
    return std::isfinite(d) && d == std::floor(d);
}

template <size_t N>
bool isOneOf(const flash::Value& v, const std::array<int32_t, N>& options) {
    if (!isWholeNumber(v)) return false;
    // Compares as doubles, before any narrowing: 4294967321 would otherwise wrap to 25 and pass.
    return std::find(options.begin(), options.end(), v.toNumber()) != options.end();
}

}  // namespace

void HostSettings::read(const std::function<flash::Value(std::u16string_view)>& get) {
    if (const auto v = get(u"resHeight"); !v.isUndefined()) resHeight = isOneOf(v, RES_OPTIONS) ? v.toInt32() : -480;
    if (const auto v = get(u"fullScreen"); !v.isUndefined()) fullScreen = v.toBoolean();
    if (const auto v = get(u"platform"); !v.isUndefined())
        platform = static_cast<int32_t>(std::clamp(v.toNumber() == v.toNumber() ? std::trunc(v.toNumber()) : 0.0,
                                                   0.0, double(PLATFORM_COUNT - 1)));
    if (const auto v = get(u"quality2"); !v.isUndefined()) {
        const double q = v.toNumber();
        // q == q is false only for NaN, which becomes 2. 1.7 becomes 1 and counts as touched; 9
        // becomes 2 and does not.
        quality = static_cast<int32_t>(std::clamp(q == q ? std::trunc(q) : 2.0, 0.0, 2.0));
        qualityTouched = quality != 2;
    }
    if (const auto v = get(u"fps"); !v.isUndefined()) fps = isOneOf(v, FPS_OPTIONS) ? v.toInt32() : 25;
}

}  // namespace host
