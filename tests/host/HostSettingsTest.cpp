/*
 * Checks how stored values become settings: missing or unusable ones give defaults, the others are
 * clamped or matched against a list. Settings are read through a function from key to value, so a
 * map or a failing store can be passed in.
 */
#include "host/HostSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace host {

namespace {

// A missing key gives an undefined value, as for a setting that was never saved.
HostSettings readFrom(const std::map<std::u16string, flash::Value>& stored) {
    HostSettings s;
    s.read([&](std::u16string_view key) {
        auto it = stored.find(std::u16string(key));
        return it == stored.end() ? flash::Value() : it->second;
    });
    return s;
}

}  // namespace

TEST(HostSettings, DefaultsWithoutStoredValues) {
    const HostSettings s = readFrom({});
    EXPECT_EQ(s.resHeight, -480);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.platform, 0);
    EXPECT_EQ(s.quality, 2);
    EXPECT_FALSE(s.qualityTouched);
    EXPECT_EQ(s.fps, 25);
}

TEST(HostSettings, ClampsAndOptionLists) {
    struct Case { std::u16string key; flash::Value stored; int32_t expected; };
    // Platform is clamped to 0..5 and quality to 0..2, but resHeight and fps must match an option
    // exactly: -540.5 is not rounded to -540, and the text "0" is not taken as a number.
    const std::vector<Case> cases = {
        {u"resHeight", 720, -480},   {u"resHeight", 100000, 100000}, {u"resHeight", -540, -540},
        {u"resHeight", 0, 0},        {u"resHeight", -540.5, -480},   {u"resHeight", u"0", -480},
        {u"platform", 9, 5},         {u"platform", -3, 0},           {u"platform", 4, 4},
        {u"quality2", 7, 2},         {u"quality2", 0, 0},            {u"quality2", -1, 0},
        {u"fps", 50, 25},            {u"fps", 60, 60},               {u"fps", 40, 40},
    };
    for (const auto& c : cases) {
        const HostSettings s = readFrom({{c.key, c.stored}});
        const int32_t got = c.key == u"resHeight"  ? s.resHeight
                            : c.key == u"platform" ? s.platform
                            : c.key == u"quality2" ? s.quality
                                                   : s.fps;
        EXPECT_EQ(got, c.expected) << std::string(c.key.begin(), c.key.end()) << " " << c.stored.toNumber();
    }
}

TEST(HostSettings, OnlyAStoredQualityOtherThanTheDefaultCountsAsChosen) {
    // The 7 is clamped to 2 first, which equals the default, so it does not count as a choice.
    EXPECT_FALSE(readFrom({{u"quality2", 7}}).qualityTouched);
    EXPECT_FALSE(readFrom({{u"quality2", 2}}).qualityTouched);
    EXPECT_TRUE(readFrom({{u"quality2", 1}}).qualityTouched);
}

TEST(HostSettings, AFailedReadKeepsTheDefaultsOfTheKeysNotYetRead) {
    HostSettings s;
    // Values are stored one by one in reading order, so the two read before the error stay and the
    // rest keep their defaults.
    EXPECT_THROW(s.read([](std::u16string_view key) -> flash::Value {
        if (key == u"resHeight") return 0;
        if (key == u"fullScreen") return false;
        throw std::runtime_error("store unreadable");
    }),
                 std::runtime_error);
    EXPECT_EQ(s.resHeight, 0);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(s.platform, 0);
    EXPECT_EQ(s.fps, 25);
}

}  // namespace host
