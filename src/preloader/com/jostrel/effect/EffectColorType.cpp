/*
 * Finds the four gradient colours for a colour name by walking a small fixed table, and registers
 * the ten names as static fields so that callers can use them instead of literals.
 */
#include "com/jostrel/effect/EffectColorType.h"

#include <utility>

#include "flash/core/Registration.h"

namespace com::jostrel::effect {

using C = EffectColorType;

// The match is exact and case-sensitive: "ice" gives 0x003366, 0x336699, 0x6699CC and 0x99CCFF,
// while "Ice" gives null. The result points into the static table, so it stays valid and must not
// be freed.
const C::Colors* EffectColorType::colorsOf(std::u16string_view name) {
    // Rows point at the name constants, so each name is spelled in one place. A new colour needs a
    // constant, a row here and a registration below.
    static const std::pair<const std::u16string*, Colors> table[] = {
        {&AQUA, {0x003333, 0x006666, 0x00CCCC, 0x00FFFF}},   {&BLUE, {0x003399, 0x003399, 0x0099FF, 0x99CCFF}},
        {&GOLD, {0x660000, 0xFF6600, 0xFFAA00, 0xFFFFCC}},   {&GREEN, {0x006600, 0x339900, 0x99FF00, 0xFFFFCC}},
        {&ICE, {0x003366, 0x336699, 0x6699CC, 0x99CCFF}},    {&NEON, {0x3333CC, 0x6633CC, 0x9999FF, 0xCCCCFF}},
        {&OCEAN, {0x003333, 0x336666, 0x99CCCC, 0xCCFFFF}},  {&SILVER, {0x333333, 0x666666, 0xBBBBBB, 0xFFFFFF}},
        {&SPARK, {0x000066, 0x006699, 0x33CCFF, 0xCCFFFF}},  {&YELLOW, {0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
    };
    for (const auto& [key, colors] : table)
        if (*key == name) return &colors;
    // Callers have to check for this before reading a colour.
    return nullptr;
}

namespace {
const auto registration = flash::Registration<C>(u"com.jostrel.effect.EffectColorType", u"Object", "preloader")
                              .staticField(u"AQUA", &C::AQUA)
                              .staticField(u"BLUE", &C::BLUE)
                              .staticField(u"GOLD", &C::GOLD)
                              .staticField(u"GREEN", &C::GREEN)
                              .staticField(u"ICE", &C::ICE)
                              .staticField(u"NEON", &C::NEON)
                              .staticField(u"OCEAN", &C::OCEAN)
                              .staticField(u"SILVER", &C::SILVER)
                              .staticField(u"SPARK", &C::SPARK)
                              .staticField(u"YELLOW", &C::YELLOW);
}  // namespace

}  // namespace com::jostrel::effect
