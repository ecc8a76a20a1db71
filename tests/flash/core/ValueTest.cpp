/*
 * Checks the script value type and the conversions beneath it: numbers to text and back, wrapping
 * to 32 bits, truth, the two kinds of equality, and the ordered dynamic properties of objects. The
 * conversions build on each other, as text becomes an integer by first becoming a double. The
 * property tests keep a list of expected names beside the object and compare the two after sets
 * and deletes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flash/core/NumberText.h"
#include "flash/core/Object.h"
#include "flash/core/Value.h"

using flash::Value;

TEST(Value, NumberToTextMatchesRuntime) {
    struct Case {
        double in;
        std::u16string out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Plain digits are used from 0.000001 up to below 1e21, and an exponent outside that range.
    // The text carries as many digits as are needed to read back the same double, so 0.1 + 0.2
    // shows its rounding while 1.5 stays short. Negative zero loses its sign.
    for (const auto& c : std::vector<Case>{{90, u"90"},
                                           {1.5, u"1.5"},
                                           {1e21, u"1e+21"},
                                           {1e20, u"100000000000000000000"},
                                           {0.1 + 0.2, u"0.30000000000000004"},
                                           {-0.0, u"0"},
                                           {0.000001, u"0.000001"},
                                           {0.0000001, u"1e-7"},
                                           {1.2345e-10, u"1.2345e-10"},
                                           {-42.25, u"-42.25"},
                                           {123456789012, u"123456789012"},
                                           {std::nan(""), u"NaN"},
                                           {inf, u"Infinity"},
                                           {-inf, u"-Infinity"},
                                           {4294967295.0, u"4294967295"},
                                           {5e-324, u"5e-324"},
                                           {1.7976931348623157e308, u"1.7976931348623157e+308"}})
        EXPECT_EQ(flash::numberToString(c.in), c.out) << c.in;
}

TEST(Value, TextToNumberFollowsToNumber) {
    struct Case {
        std::u16string in;
        double out;
    };
    // Surrounding white space is ignored, and blank text is 0, not NaN. Numbers too large for a
    // double become infinity with their sign, and those too small become 0.
    for (const auto& c : std::vector<Case>{{u"0x1F", 31},
                                           {u"  12 ", 12},
                                           {u"", 0},
                                           {u" \t\n", 0},
                                           {u"-1.5e3", -1500},
                                           {u"+.5", 0.5},
                                           {u"5.", 5},
                                           {u"Infinity", std::numeric_limits<double>::infinity()},
                                           {u"-Infinity", -std::numeric_limits<double>::infinity()},
                                           {u"1e400", std::numeric_limits<double>::infinity()},
                                           {u"-1e400", -std::numeric_limits<double>::infinity()},
                                           {u"1e-400", 0},
                                           {u"0.1", 0.1},
                                           {u"2.2250738585072014e-308", 2.2250738585072014e-308}})
        EXPECT_EQ(flash::stringToNumber(c.in), c.out) << std::string(c.in.begin(), c.in.end());
    // The whole text has to be a number, so "12px" gives NaN instead of 12. Hex takes no sign, and
    // "inf" and "nan" must be refused although the C library's strtod accepts them.
    for (const auto* bad : {u"abc", u"1e", u"0x", u"0xG", u"12px", u".", u"--1", u"-0x10", u"inf", u"nan"})
        EXPECT_TRUE(std::isnan(flash::stringToNumber(bad))) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
}

TEST(Value, Int32AndUint32Wrap) {
    // The fraction is cut off, the rest is taken modulo 2^32, and for toInt32 the upper half is
    // read as negative: 4294967295 becomes -1 and 2147483648 becomes INT32_MIN. NaN and infinity
    // give 0. A plain C++ cast would be undefined for such values.
    EXPECT_EQ(flash::toInt32(std::nan("")), 0);
    EXPECT_EQ(flash::toInt32(4294967295.0), -1);
    EXPECT_EQ(flash::toInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(flash::toInt32(-1.9), -1);
    EXPECT_EQ(flash::toUint32(-1), 4294967295u);
    EXPECT_EQ(flash::toUint32(std::numeric_limits<double>::infinity()), 0u);
    EXPECT_EQ(Value(u"0x1F").toInt32(), 31);
    EXPECT_EQ(Value(u"abc").toInt32(), 0);
}

TEST(Value, TruthinessAndText) {
    EXPECT_FALSE(Value().toBoolean());
    EXPECT_FALSE(Value(flash::null).toBoolean());
    EXPECT_FALSE(Value(0.0).toBoolean());
    EXPECT_FALSE(Value(std::nan("")).toBoolean());
    EXPECT_FALSE(Value(u"").toBoolean());
    EXPECT_TRUE(Value(u"0").toBoolean());
    EXPECT_TRUE(Value(u"false").toBoolean());
    EXPECT_TRUE(Value(flash::newObject()).toBoolean());
    EXPECT_EQ(Value().toString(), u"undefined");
    EXPECT_EQ(Value(flash::null).toString(), u"null");
    EXPECT_EQ(Value(true).toString(), u"true");
    // This number is above INT32_MAX, so it would print as negative if it were held as a signed
    // int.
    EXPECT_EQ(Value(uint32_t{4000000000u}).toString(), u"4000000000");
    EXPECT_EQ(Value(flash::newObject()).toString(), u"[object Object]");
}

TEST(Value, Equality) {
    // The == operator compares numbers by value whether they came from int or double, but doesn't
    // convert text to a number; looseEquals does. Loosely, undefined equals null, yet 0 doesn't.
    EXPECT_TRUE(Value(1) == Value(1.0));
    EXPECT_FALSE(Value(std::nan("")) == Value(std::nan("")));
    EXPECT_FALSE(Value(u"1") == Value(1));
    EXPECT_TRUE(Value(u"1").looseEquals(Value(1)));
    EXPECT_TRUE(Value().looseEquals(Value(flash::null)));
    EXPECT_FALSE(Value(0).looseEquals(Value(flash::null)));
    auto o = flash::newObject();
    // Objects are equal by identity, so two separate empty ones differ.
    EXPECT_TRUE(Value(o) == Value(o));
    EXPECT_FALSE(Value(o) == Value(flash::newObject()));
}

TEST(Value, DynamicPropertiesKeepInsertionOrderAsTheyGrowAndShrink) {
    auto o = flash::newObject();
    std::vector<std::u16string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back(u"k" + flash::intToString(i));
        o->setDynamic(names.back(), Value(i));
    }
    o->setDynamic(u"k3", Value(u"again"));  // an update keeps the key's place
    // The second delete returns false because the key is already gone. The expected list then
    // drops its first name to match.
    EXPECT_TRUE(o->deleteProperty(u"k0"));
    EXPECT_FALSE(o->deleteProperty(u"k0"));
    names.erase(names.begin());
    std::vector<std::u16string> seen;
    for (const auto& [k, v] : o->dynamicProperties()) seen.push_back(k);
    EXPECT_EQ(seen, names);
    EXPECT_EQ(o->getProperty(u"k3").toString(), u"again");
    EXPECT_EQ(o->getProperty(u"k39").toInt32(), 39);
    EXPECT_TRUE(o->getProperty(u"k0").isUndefined());
}

TEST(Value, DeletesOneByOneKeepTheOrderOfWhatStaysAndReleaseAtOnce) {
    auto o = flash::newObject();
    std::vector<std::u16string> kept;
    for (int i = 0; i < 1000; ++i) o->setDynamic(u"k" + flash::intToString(i), Value(i));
    // Every other key goes; a key deleted and set again moves to the end.
    for (int i = 0; i < 1000; i += 2) EXPECT_TRUE(o->deleteProperty(u"k" + flash::intToString(i)));
    // k10 was among the even keys just deleted, so setting it again adds it after k999. The
    // expected list is therefore the 500 odd keys in order, then k10.
    o->setDynamic(u"k10", Value(u"back"));
    for (int i = 1; i < 1000; i += 2) kept.push_back(u"k" + flash::intToString(i));
    kept.push_back(u"k10");
    std::vector<std::u16string> seen;
    for (const auto& [k, v] : o->dynamicProperties()) seen.push_back(k);
    EXPECT_EQ(seen, kept);
    EXPECT_EQ(o->getProperty(u"k10").toString(), u"back");
    EXPECT_TRUE(o->getProperty(u"k12").isUndefined());
    // The last of the original keys must still lead to its own value after 500 deletes before it.
    EXPECT_EQ(o->getProperty(u"k999").toInt32(), 999);

    // A deleted value is let go by the delete itself, not at the next read of the order.
    auto held = flash::newObject();
    // The weak pointer watches the object without keeping it alive. Once held is reset, the
    // property is the last owner, so expired must turn true with the delete. Nothing may read the
    // properties in between, or the test would no longer show that the delete did it.
    std::weak_ptr<flash::Object> watch = held;
    o->setDynamic(u"held", Value(held));
    held.reset();
    EXPECT_TRUE(o->deleteProperty(u"held"));
    EXPECT_TRUE(watch.expired());

    for (const auto& name : kept) EXPECT_TRUE(o->deleteProperty(name));
    EXPECT_TRUE(o->dynamicProperties().empty());
    // An emptied object must take new keys as a fresh one does, with no trace of the old order.
    // The size is asserted first because the next line indexes element 0.
    o->setDynamic(u"fresh", Value(1));
    ASSERT_EQ(o->dynamicProperties().size(), 1u);
    EXPECT_EQ(o->dynamicProperties()[0].first, u"fresh");
}
