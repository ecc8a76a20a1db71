/*
 * Checks how numbers become text, how parseInt and parseFloat read numbers from the front of a
 * text, and how the Math functions round, compare and draw random values. The conversion and
 * rounding tests are tables of input and expected result run through one loop. Where a result can
 * be NaN they compare through expectSame, because NaN is not equal even to itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes a label because a failure inside this helper would otherwise not tell which table row it
// came from.
void expectSame(double got, double want, const std::string& label) {
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << label << " gave " << got;
    else
        EXPECT_EQ(got, want) << label;
}
}  // namespace

TEST(NumberText, MoreOfTheRuntimesNumberTexts) {
    struct Case {
        double in;
        std::u16string out;
    };
    // The texts carry just enough digits to read back as the same double, so 0.1 * 3 shows its
    // rounding error and 4.35 does not. Exponents start at 1e21 upwards and below 1e-6 downwards:
    // 0.0000015 is written out while -1e-7 is not. The literal with twenty-one nines has no double
    // of its own and rounds to 1e21.
    for (const auto& c : std::vector<Case>{{100, u"100"},
                                           {1.0 / 3, u"0.3333333333333333"},
                                           {2.0 / 3, u"0.6666666666666666"},
                                           {123e-20, u"1.23e-18"},
                                           {999999999999999999999.0, u"1e+21"},
                                           {9007199254740992.0, u"9007199254740992"},
                                           {-1e-7, u"-1e-7"},
                                           {1.5e300, u"1.5e+300"},
                                           {0.1 * 3, u"0.30000000000000004"},
                                           {12.34, u"12.34"},
                                           {2147483648.0, u"2147483648"},
                                           {-2147483649.0, u"-2147483649"},
                                           {1e-6 * 1.5, u"0.0000015"},
                                           {4.35, u"4.35"}})
        EXPECT_EQ(flash::numberToString(c.in), c.out) << c.in;
}

TEST(NumberText, ParseIntReadsTheLongestRunOfDigits) {
    struct Case {
        std::u16string in;
        int32_t radix;
        double out;
    };
    // Radix 0 means that the text decides: 0x selects 16, anything else 10, so a leading zero as
    // in "010" does not mean octal. With radix 10 given, "0x1F" stops at the x and yields 0. A
    // digit too large for the radix ends the run as well: "102" in base 2 reads "10", which is 2.
    // No digits at all, or a radix outside 2 to 36, gives NaN. 9007199254740993 lies between two
    // doubles and rounds to the even one.
    for (const auto& c : std::vector<Case>{{u"42px", 0, 42},
                                           {u" -12.9", 0, -12},
                                           {u"\t+7", 0, 7},
                                           {u"0x1F", 0, 31},
                                           {u"0X1f", 16, 31},
                                           {u"1F", 16, 31},
                                           {u"-0x10", 0, -16},
                                           {u"0x1F", 10, 0},
                                           {u"010", 0, 10},
                                           {u"z", 36, 35},
                                           {u"777", 8, 511},
                                           {u"102", 2, 2},
                                           {u"9007199254740993", 0, 9007199254740992.0},
                                           {u"1e3", 0, 1},
                                           {u"", 0, kNaN},
                                           {u"abc", 0, kNaN},
                                           {u"0x", 0, kNaN},
                                           {u"-", 0, kNaN},
                                           {u"12", 1, kNaN},
                                           {u"12", 37, kNaN},
                                           {u"2", 2, kNaN}})
        expectSame(flash::parseInt(c.in, c.radix), c.out, flash::toUtf8(c.in) + " radix " + std::to_string(c.radix));
}

TEST(NumberText, ParseFloatReadsTheLongestDecimalPrefix) {
    struct Case {
        std::u16string in;
        double out;
    };
    // An exponent counts only if digits follow it, so "1e+" reads as 1, while "-.5e2x" takes the
    // e2 and gives -50. Hex is not known here: "0x1F" ends after the 0. Infinity must be spelled
    // with its capital I. Values too large or too small become infinity or 0 instead of an error.
    for (const auto& c : std::vector<Case>{{u"3.14abc", 3.14},
                                           {u".5", 0.5},
                                           {u"-.5e2x", -50},
                                           {u"1e", 1},
                                           {u"1e+", 1},
                                           {u"5.", 5},
                                           {u"  2.5  ", 2.5},
                                           {u"+3", 3},
                                           {u"Infinityx", kInf},
                                           {u"-Infinity", -kInf},
                                           {u"0x1F", 0},
                                           {u"1e400", kInf},
                                           {u"1e99999999999999999999", kInf},  // an exponent beyond any integer
                                           {u"1e-99999999999999999999", 0},
                                           {u"abc", kNaN},
                                           {u".", kNaN},
                                           {u"e5", kNaN},
                                           {u"", kNaN},
                                           {u"infinity", kNaN}})
        expectSame(flash::parseFloat(c.in), c.out, flash::toUtf8(c.in));
}

TEST(Math, RoundTakesHalvesUp) {
    struct Case {
        double in, out;
    };
    // Two rows catch a plain floor(x + 0.5). For 0.49999999999999994 the sum itself rounds to 1,
    // and for 4503599627370497 it rounds to the next even integer, so both results would be one
    // too high.
    for (const auto& c : std::vector<Case>{{2.5, 3},
                                           {-2.5, -2},
                                           {1.4999, 1},
                                           {-1.5, -1},
                                           {-1.51, -2},
                                           {0.49999999999999994, 0},
                                           {4503599627370497.0, 4503599627370497.0},
                                           {-0.4, -0.0},
                                           {kInf, kInf},
                                           {kNaN, kNaN}}) {
        expectSame(flash::Math::round(c.in), c.out, std::to_string(c.in));
        // EXPECT_EQ holds 0.0 and -0.0 for equal, so the sign of a zero needs a check of its own;
        // -0.4 must give -0.0.
        if (c.out == 0) {
            EXPECT_EQ(std::signbit(flash::Math::round(c.in)), std::signbit(c.out)) << c.in;
        }
    }
    EXPECT_TRUE(std::isnan(flash::Math::min(1, kNaN)));
    EXPECT_TRUE(std::signbit(flash::Math::min(0.0, -0.0)));
    EXPECT_EQ(flash::Math::max(-3, 2), 2);
}

TEST(Math, RandomIsRepeatableWhenSeededAndStaysBelowOne) {
    flash::Math::seedRandom(7);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) first.push_back(flash::Math::random());
    flash::Math::seedRandom(7);
    // ASSERT ends the test at the first difference, as every later draw would most likely differ
    // too.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(flash::Math::random(), first[i]);
    // Each bound starts at the opposite end of the interval, so the first value replaces it.
    double lo = 1, hi = 0;
    for (double v : first) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_GE(lo, 0.0);
    EXPECT_LT(hi, 1.0);
    EXPECT_LT(lo, 0.01);  // spread over the whole interval
    EXPECT_GT(hi, 0.99);
    flash::Math::seedRandom(8);
    EXPECT_NE(flash::Math::random(), first[0]);
}
