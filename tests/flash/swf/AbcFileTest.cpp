// Code blocks: the pool and class records, written and read back, and hostile blocks refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flash/swf/AbcFile.h"
#include "flash/swf/FormatError.h"

using namespace flash::swf;

TEST(AbcFile, ClassesAndTheirBasesAreNamedInFull) {
    const AbcFile abc = AbcFile::forClasses(
        {{u"game.Main", u"flash.display.MovieClip"}, {u"Top", u""}, {u"game.ui.Button", u"game.Main"}},
        {u"loadBytes", u"other"});
    const AbcFile back = AbcFile::read(abc.write());
    EXPECT_EQ(back, abc);
    ASSERT_EQ(back.instances.size(), 3u);
    EXPECT_EQ(back.className(0), u"game.Main");
    EXPECT_EQ(back.baseName(0), u"flash.display.MovieClip");
    EXPECT_EQ(back.className(1), u"Top");
    EXPECT_EQ(back.baseName(1), u"Object");
    EXPECT_EQ(back.baseName(2), u"game.Main");
    // Extra strings come first, where the movie's native code looks its call names up.
    EXPECT_EQ(*back.pool.string(1), u"loadBytes");
    EXPECT_EQ(*back.pool.string(2), u"other");
    EXPECT_EQ(back.pool.string(9999), nullptr);
}

TEST(AbcFile, EveryPoolTableRoundTrips) {
    AbcFile abc = AbcFile::forClasses({{u"a.B", u"Object"}}, {});
    abc.pool.ints = {0, -1, INT32_MIN, 300};
    abc.pool.uints = {0, 0xFFFFFFFFu};
    abc.pool.doubles = {0, 1.5, std::numeric_limits<double>::quiet_NaN()};
    const uint32_t ns = abc.pool.addPackageNamespace(u"x");
    abc.pool.nsSets.push_back({ns, 1});
    const auto setIndex = static_cast<uint32_t>(abc.pool.nsSets.size() - 1);
    abc.pool.multinames.push_back({ConstantPool::kMultiname, 0, abc.pool.addString(u"m"), setIndex, {}});
    abc.pool.multinames.push_back({ConstantPool::kTypeName, 0, 1, 0, {1, 0}});
    abc.pool.multinames.push_back({ConstantPool::kRTQNameL, 0, 0, 0, {}});
    abc.pool.strings.push_back(u"ünïcødé ✓");
    const AbcFile back = AbcFile::read(abc.write());
    EXPECT_EQ(back, abc);
    EXPECT_TRUE(std::isnan(back.pool.doubles[2]));
    EXPECT_EQ(back.pool.dottedName(static_cast<uint32_t>(back.pool.multinames.size() - 2)), u"a.B.<a.B,*>");
}

TEST(AbcFile, HostileBlocksAreRefused) {
    // A class naming a multiname that does not exist.
    AbcFile badIndex = AbcFile::forClasses({{u"a.B", u"Object"}}, {});
    badIndex.instances[0].name = 77;
    const AbcFile read = AbcFile::read(badIndex.write());
    EXPECT_THROW(read.className(0), FormatError);

    // A type name whose parameter is itself, forever.
    AbcFile cycle = AbcFile::forClasses({{u"a.B", u"Object"}}, {});
    const auto self = static_cast<uint32_t>(cycle.pool.multinames.size());
    cycle.pool.multinames.push_back({ConstantPool::kTypeName, 0, self, 0, {self}});
    cycle.instances[0].superName = self;
    EXPECT_THROW(AbcFile::read(cycle.write()).baseName(0), FormatError);

    // Cut short anywhere, the block is an error, never a crash.
    const auto bytes = AbcFile::forClasses({{u"a.B", u"c.D"}}, {u"s"}).write();
    for (size_t n = 0; n < 40 && n < bytes.size(); ++n) {
        try {
            const AbcFile part = AbcFile::read(std::span(bytes).first(n));
            for (size_t i = 0; i < part.instances.size(); ++i) part.className(i);
        } catch (const FormatError&) {
        }
    }
    // An unknown multiname kind names itself in the message.
    auto odd = AbcFile::forClasses({}, {}).write();
    odd.resize(4);
    const uint8_t pool[] = {0, 0, 0, 0, 0, 0, 2, 0x55};  // six empty tables, one multiname
    odd.insert(odd.end(), std::begin(pool), std::end(pool));
    try {
        AbcFile::read(odd);
        ADD_FAILURE();
    } catch (const FormatError& e) {
        EXPECT_NE(e.message().find(u"unknown kind 85"), std::u16string::npos);
    }
}
