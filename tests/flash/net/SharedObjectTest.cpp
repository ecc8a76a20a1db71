/*
 * Checks that SharedObject keeps dynamic properties in files below a "localstore" folder and reads
 * them back. A store is obtained with getLocal, changed through data() and written by flush();
 * forgetAll() then stands in for a restart, so the next getLocal must go to disk. A scripted
 * policy can refuse or delay a flush, and a delayed answer arrives when the player advances. The
 * later tests feed damaged bytes to the loader and to the codec directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "flash/core/Array.h"
#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/events/NetStatusEvent.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/net/SharedObjectCodec.h"
#include "flash/utils/ByteArray.h"
#include "support/TestPaths.h"

using flash::Value;
using flash::net::SharedObject;
namespace fs = std::filesystem;

namespace {

class SharedObjectTest : public ::testing::Test {
protected:
    // The table of stores and the flush policy are static, so they are reset on both sides of a
    // test to keep one from affecting the next.
    SharedObjectTest() {
        flash::filesystem::File::setStorageRoot(storage.path());
        SharedObject::forgetAll();
        SharedObject::setFlushPolicy(nullptr);
    }
    ~SharedObjectTest() override {
        // The destructor body runs before the members go, so the player and the storage folder
        // still exist while the stores are dropped.
        SharedObject::forgetAll();
        SharedObject::setFlushPolicy(nullptr);
    }
    fs::path solFile(const std::string& relative) const { return storage.path() / "localstore" / relative; }

    testsupport::TempDir storage;
    flash::Player player;
};

// The listener captures this, so the log must not be moved or die while the store can still
// dispatch.
struct StatusLog {
    std::vector<std::u16string> codes;
    explicit StatusLog(SharedObject& so) {
        so.addEventListener(flash::events::NetStatusEvent::NET_STATUS, [this](flash::events::Event& e) {
            codes.push_back(static_cast<flash::events::NetStatusEvent&>(e).code());
        });
    }
};

}  // namespace

TEST_F(SharedObjectTest, ValuesSurviveANewRun) {
    auto so = SharedObject::getLocal(u"vandrel_settings");
    // Leaving out the path means the same as "/", so both calls give the same pointer.
    EXPECT_EQ(so, SharedObject::getLocal(u"vandrel_settings", Value(u"/")));  // one object while held
    auto& d = *so->data();
    // The values cover cases a codec easily loses: a negative int, a double with no short decimal
    // form, a uint above the int limit of 2147483647, and text outside ASCII.
    d.setDynamic(u"resHeight", Value(-480));
    d.setDynamic(u"fullScreen", Value(false));
    d.setDynamic(u"ratio", Value(0.1 + 0.2));
    d.setDynamic(u"big", Value(uint32_t(4000000000u)));
    d.setDynamic(u"name", Value(u"ação"));
    d.setDynamic(u"none", Value(flash::null));
    auto index = flash::newObject({{u"ui-a-png", Value(u"0f3a")}, {u"version", Value(3)}});
    d.setDynamic(u"index", Value(index));
    d.setDynamic(u"again", Value(index));  // the same object twice
    d.setDynamic(u"bytes", Value(flash::utils::ByteArray::fromText("PNG\0x")));
    d.setDynamic(u"list", Value(flash::Array::of({Value(1), Value(u"two")})));
    d.setDynamic(u"when", Value(flash::create<flash::Date>(1.5e12)));
    EXPECT_EQ(so->flush(), u"flushed");
    EXPECT_TRUE(fs::exists(solFile("vandrel_settings.sol")));
    // An empty relative name gives the store folder itself, where no temporary file may remain
    // after the flush.
    for (const auto& entry : fs::directory_iterator(solFile("")))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

    // The old object is still held by so. Without forgetAll, getLocal would return it and nothing
    // would be read from disk.
    SharedObject::forgetAll();
    auto back = SharedObject::getLocal(u"vandrel_settings");
    EXPECT_NE(back, so);
    const auto& b = *back->data();
    EXPECT_EQ(b.findDynamic(u"resHeight")->toInt32(), -480);
    EXPECT_EQ(b.findDynamic(u"fullScreen")->kind(), Value::Kind::Boolean);
    EXPECT_FALSE(b.findDynamic(u"fullScreen")->toBoolean());
    // The comparison is exact on purpose: a stored double must come back with the same value, not
    // a rounded one.
    EXPECT_EQ(b.findDynamic(u"ratio")->toNumber(), 0.1 + 0.2);
    EXPECT_EQ(b.findDynamic(u"big")->toNumber(), 4000000000.0);
    EXPECT_EQ(b.findDynamic(u"name")->toString(), u"ação");
    EXPECT_TRUE(b.findDynamic(u"none")->isNull());
    // The shared object must come back as one object under two names, not as two equal copies.
    EXPECT_EQ(b.findDynamic(u"index")->objectPtr(), b.findDynamic(u"again")->objectPtr());
    EXPECT_EQ(b.findDynamic(u"index")->toObject()->findDynamic(u"ui-a-png")->toString(), u"0f3a");
    EXPECT_EQ(b.findDynamic(u"bytes")->as<flash::utils::ByteArray>()->length(), 3u);  // "PNG" before the zero
    EXPECT_EQ(b.findDynamic(u"list")->as<flash::Array>()->join(), u"1,two");
    EXPECT_EQ(b.findDynamic(u"when")->as<flash::Date>()->time(), 1.5e12);
    std::vector<std::u16string> order;
    for (const auto& [name, value] : b.dynamicProperties()) order.push_back(name);
    // Properties are read back in the order in which they were set.
    EXPECT_EQ(order.front(), u"resHeight");
    EXPECT_EQ(order.back(), u"when");
}

TEST_F(SharedObjectTest, NamesBecomeFilesBelowTheStoreFolderOnly) {
    auto index = SharedObject::getLocal(u"quillon/files", Value(u"/"));
    index->data()->setDynamic(u"data", Value(flash::newObject()));
    // 20971520 is 20 * 1024 * 1024. With no policy installed, the size asked for does not hold up
    // the write.
    index->flush(20971520);
    EXPECT_TRUE(fs::exists(solFile("quillon/files.sol")));
    SharedObject::getLocal(u"ui-a-png", Value(u"/"))->flush();
    EXPECT_TRUE(fs::exists(solFile("ui-a-png.sol")));
    // The path argument becomes folders below the store folder, created as needed.
    SharedObject::getLocal(u"x", Value(u"/some/path/"))->flush();
    EXPECT_TRUE(fs::exists(solFile("some/path/x.sol")));
    EXPECT_EQ(SharedObject::folder()->path(), storage.path() / "localstore");

    // Names are checked more strictly than File paths: "a//b" and "a/./b" are refused here, not
    // tidied up.
    for (const std::u16string bad : {u"", u"a b", u"../x", u"a/../b", u"x:y", u"a//b", u"/abs", u"a\\b", u"q?", u"h#",
                                     u".", u"a/./b", u"semi;colon"})
        EXPECT_THROW(SharedObject::getLocal(bad), flash::Error) << std::string(bad.begin(), bad.end());
    EXPECT_THROW(SharedObject::getLocal(u"ok", Value(u"/../..")), flash::Error);
}

TEST_F(SharedObjectTest, FlushAnswersCanBeScripted) {
    auto so = SharedObject::getLocal(u"quillon/files", Value(u"/"));
    StatusLog log(*so);
    so->data()->setDynamic(u"k", Value(1));
    std::vector<int32_t> asked;
    // The policy captures this variable by reference, so assigning to it below changes the next
    // answer without installing a new policy.
    SharedObject::FlushAnswer next = SharedObject::FlushAnswer::PendingThenRefused;
    SharedObject::setFlushPolicy([&](const SharedObject&, int32_t minDiskSpace) {
        asked.push_back(minDiskSpace);
        return next;
    });

    // A refusal after waiting is reported only by the event on the next turn, and no file is
    // written.
    EXPECT_EQ(so->flush(20971520), u"pending");
    player.advance(1);
    EXPECT_EQ(log.codes, (std::vector<std::u16string>{u"SharedObject.Flush.Failed"}));
    EXPECT_FALSE(fs::exists(solFile("quillon/files.sol")));

    next = SharedObject::FlushAnswer::PendingThenGranted;
    EXPECT_EQ(so->flush(20971520), u"pending");
    EXPECT_FALSE(fs::exists(solFile("quillon/files.sol")));
    EXPECT_EQ(log.codes.size(), 1u);  // nothing inside flush
    player.advance(1);
    EXPECT_EQ(log.codes.back(), u"SharedObject.Flush.Success");
    EXPECT_TRUE(fs::exists(solFile("quillon/files.sol")));

    next = SharedObject::FlushAnswer::Refused;
    try {
        // An immediate refusal throws from flush itself. With no argument the policy is asked for
        // 0 bytes, the last entry in the list below.
        so->flush();
        FAIL();
    } catch (const flash::Error& e) {
        EXPECT_EQ(e.errorID(), 2130);
    }
    EXPECT_EQ(asked, (std::vector<int32_t>{20971520, 20971520, 0}));

    // The refused flush must not add an event later, so the count stays at the two from the
    // delayed answers.
    player.advance(1);
    EXPECT_EQ(log.codes.size(), 2u);
}

TEST_F(SharedObjectTest, AStoreNobodyHoldsGoesWithItsDataAndAWaitingWriteKeepsItsStore) {
    // Weak pointers watch the store and its bytes without keeping them alive.
    std::weak_ptr<SharedObject> let;
    std::weak_ptr<flash::utils::ByteArray> bytes;
    {
        auto so = SharedObject::getLocal(u"file-a");
        auto b = flash::utils::ByteArray::fromText("saved");
        so->data()->setDynamic(u"data", Value(b));
        so->flush();
        let = so, bytes = b;
    }
    // Once flushed, nothing but the caller owned the store, so leaving the block frees both it and
    // its data.
    EXPECT_TRUE(let.expired());
    EXPECT_TRUE(bytes.expired());
    // Read from disk again; many stores opened and let go leave no table behind them either.
    for (int i = 0; i < 1000; ++i) SharedObject::getLocal(u"many" + flash::Value(i).toString());
    auto again = SharedObject::getLocal(u"file-a");
    EXPECT_EQ(again->data()->findDynamic(u"data")->as<flash::utils::ByteArray>()->length(), 5u);

    SharedObject::setFlushPolicy([](const SharedObject&, int32_t) { return SharedObject::FlushAnswer::PendingThenGranted; });
    {
        auto so = SharedObject::getLocal(u"file-b");
        so->data()->setDynamic(u"k", Value(7));
        EXPECT_EQ(so->flush(), u"pending");
        let = so;
    }
    EXPECT_FALSE(let.expired());  // waits for its write
    player.advance(1);
    EXPECT_TRUE(let.expired());
    // The earlier object is gone, so the 7 can only come from the file written on that turn.
    EXPECT_EQ(SharedObject::getLocal(u"file-b")->data()->findDynamic(u"k")->toInt32(), 7);
}

TEST_F(SharedObjectTest, ClearEmptiesTheDataAndRemovesTheFile) {
    auto so = SharedObject::getLocal(u"quillon/files", Value(u"/"));
    auto data = so->data();
    data->setDynamic(u"a", Value(1));
    data->setDynamic(u"b", Value(2));
    so->flush();
    so->clear();
    // clear() empties the existing data object instead of replacing it, so references taken
    // earlier stay valid.
    EXPECT_EQ(so->data(), data);
    EXPECT_TRUE(data->dynamicProperties().empty());
    EXPECT_FALSE(fs::exists(solFile("quillon/files.sol")));
    SharedObject::forgetAll();
    EXPECT_TRUE(SharedObject::getLocal(u"quillon/files", Value(u"/"))->data()->dynamicProperties().empty());
}

TEST_F(SharedObjectTest, ADamagedFileReadsAsAnEmptyStore) {
    auto so = SharedObject::getLocal(u"good");
    so->data()->setDynamic(u"list", Value(flash::Array::of({Value(u"x"), Value(2.5)})));
    so->data()->setDynamic(u"self", Value(so->data()));  // a cycle
    so->flush();
    std::ifstream in(solFile("good.sol"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // The self reference is already on disk. Removing it here lets the reference-counted data be
    // freed.
    so->data()->deleteProperty(u"self");

    // Keeps the first six bytes and follows them with a little-endian count of 0x7FFFFFFF: over
    // two billion properties announced, with no bytes behind them.
    std::string hugeCount = good.substr(0, 6);
    hugeCount += std::string("\xFF\xFF\xFF\x7F", 4);
    // {o: {r: <itself>}, o: 1}: the second "o" would leave the first one's cycle unreachable.
    const std::string repeatedName("VSOL\x01\x08\x02\0\0\0\x01\0\0\0o\x08\x01\0\0\0\x01\0\0\0r\x0b\x01\0\0\0"
                                   "\x01\0\0\0o\x04\x01\0\0\0",
                                   40);
    // The inputs are an empty file, foreign text, a store three bytes short, one with extra bytes
    // at the end, one with a wrong first letter, and the two built above. Each must read as empty
    // as a whole; properties decoded before the fault do not count.
    for (const std::string& bytes : {std::string(), std::string("garbage that is not a store"),
                                     good.substr(0, good.size() - 3), good + "tail", "XSOL" + good.substr(4), hugeCount,
                                     repeatedName}) {
        {
            // The inner block closes the stream, so the bytes are on disk before getLocal reads
            // them.
            std::ofstream out(solFile("bad.sol"), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        SharedObject::forgetAll();
        auto bad = SharedObject::getLocal(u"bad");
        EXPECT_TRUE(bad->data()->dynamicProperties().empty());
        // The damaged file is kept aside, and the next flush does not write over it.
        bad->data()->setDynamic(u"fresh", Value(1));
        bad->flush();
        std::ifstream aside(solFile("bad.sol.bad"), std::ios::binary);
        // The name set aside is the same in every round, so the copy kept from the round before
        // must give way to the current bytes.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), bytes);
        // bad is still held, so without this getLocal would return it and not prove that the flush
        // reached the disk.
        SharedObject::forgetAll();
        EXPECT_EQ(SharedObject::getLocal(u"bad")->data()->getProperty(u"fresh").toInt32(), 1);
    }
    auto decoded = flash::net::SharedObjectCodec::decode(std::span(reinterpret_cast<const uint8_t*>(good.data()), good.size()));
    ASSERT_TRUE(decoded);
    // The decoded cycle must lead back to the root object itself, not to a copy of it.
    EXPECT_EQ(decoded->findDynamic(u"self")->objectPtr(), decoded.get());
    decoded->deleteProperty(u"self");  // break the cycle
}

// A large record cut short is undone in one pass per object, not one pass per property.
TEST_F(SharedObjectTest, ALargeDamagedRecordIsDroppedWhole) {
    constexpr uint32_t kCount = 200000;
    std::string bytes("VSOL\x01\x08", 6);
    auto u32 = [&](uint32_t v) {
        // Writes the lowest byte first: 200000, or 0x00030D40, becomes 40 0D 03 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    u32(kCount);
    // Each property is its name length, its name, a type byte and a four-byte value, so "p0" takes
    // 4 + 2 + 1 + 4 = 11 bytes.
    for (uint32_t k = 0; k < kCount; ++k) {
        const std::string name = "p" + std::to_string(k);
        u32(static_cast<uint32_t>(name.size()));
        bytes += name;
        bytes.push_back('\x04');  // an int
        u32(k);
    }
    // Only the last integer is now incomplete, so the fault shows after 199999 whole properties,
    // the costliest point at which to undo the record.
    bytes.pop_back();
    const std::span data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_FALSE(flash::net::SharedObjectCodec::decode(data));
}
