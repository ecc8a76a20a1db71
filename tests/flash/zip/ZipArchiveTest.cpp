/*
 * Builds ZIP archives in memory and checks what ZipArchive makes of them. ZipBuilder writes the
 * headers from an item's fields, so a test can state a wrong size, method or checksum while the
 * rest stays consistent. The static read is tested for content, order and limits, and loadBytes
 * for the moment when its entries and its event become visible. Archives that lie or exceed a
 * limit are expected as flash::IOError.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/events/Event.h"
#include "flash/utils/Compression.h"
#include "flash/zip/ZipArchive.h"

using flash::utils::Bytes;
using flash::zip::ZipArchive;

namespace {

// Writes archives by hand, so that a test can make them lie.
struct ZipBuilder {
    // The defaults describe an honest deflated entry; a hostile case overrides just the field it
    // wants to falsify.
    struct Item {
        std::string name;
        Bytes data;
        bool deflate = true;
        int64_t statedSize = -1;  // -1: the true size
        int method = -1;          // -1: 0 or 8 by `deflate`
        bool badCrc = false;
    };
    std::vector<Item> items;

    // ZIP numbers are stored low byte first: 0x21 is written as 21 00.
    static void u16(Bytes& b, uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void u32(Bytes& b, uint32_t v) {
        u16(b, v & 0xFFFF);
        u16(b, v >> 16);
    }

    // Local headers with their bodies go straight into out, while the matching central records
    // collect in a second buffer and are appended after the last body. The end record comes last,
    // as it needs the size and position of that directory.
    Bytes build() const {
        Bytes out, central;
        for (const auto& it : items) {
            const Bytes body = it.deflate ? flash::utils::deflate(it.data, flash::utils::Wrapper::Raw) : it.data;
            // Taken over the unpacked data, as the format asks, whether or not the body is
            // deflated.
            uint32_t crc = static_cast<uint32_t>(crc32(0, it.data.data(), static_cast<uInt>(it.data.size())));
            // One flipped bit is enough to make the stored checksum wrong.
            if (it.badCrc) crc ^= 1;
            const uint32_t size = it.statedSize >= 0 ? static_cast<uint32_t>(it.statedSize) : static_cast<uint32_t>(it.data.size());
            const uint32_t method = it.method >= 0 ? static_cast<uint32_t>(it.method) : (it.deflate ? 8 : 0);
            // Must be taken before the local header is appended, because the central record points
            // to where that header starts.
            const auto offset = static_cast<uint32_t>(out.size());
            // Writes both kinds of header, since they share most fields in the same order. The
            // central form adds a version in front and, before the name, the fields that end with
            // the offset. Sharing the code means a false size or checksum is repeated in both
            // places.
            auto header = [&](Bytes& b, bool isCentral) {
                u32(b, isCentral ? 0x02014b50 : 0x04034b50);
                if (isCentral) u16(b, 20);
                u16(b, 20);
                u16(b, 0);
                u16(b, method);
                u16(b, 0);
                u16(b, 0x21);
                u32(b, crc);
                // The packed length is always the true one; only the unpacked size on the next
                // line can be made to lie.
                u32(b, static_cast<uint32_t>(body.size()));
                u32(b, size);
                u16(b, static_cast<uint32_t>(it.name.size()));
                u16(b, 0);
                if (isCentral) {
                    u16(b, 0);
                    u16(b, 0);
                    u16(b, 0);
                    u32(b, 0);
                    u32(b, offset);
                }
                b.insert(b.end(), it.name.begin(), it.name.end());
            };
            header(out, false);
            out.insert(out.end(), body.begin(), body.end());
            header(central, true);
        }
        // Read before the directory is appended, otherwise it would point past the directory.
        const auto centralOffset = static_cast<uint32_t>(out.size());
        out.insert(out.end(), central.begin(), central.end());
        u32(out, 0x06054b50);
        u16(out, 0);
        u16(out, 0);
        // The entry count appears twice, once for this disk and once for the whole archive; with a
        // single disk they are equal.
        u16(out, static_cast<uint32_t>(items.size()));
        u16(out, static_cast<uint32_t>(items.size()));
        u32(out, static_cast<uint32_t>(central.size()));
        u32(out, centralOffset);
        u16(out, 0);
        return out;
    }
};

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesInStoredOrder) {
    ZipBuilder z;
    z.items.push_back({"b.xml", text("<style name=\"b\"/>"), true});
    z.items.push_back({"dir/", {}, false});
    z.items.push_back({"a.xml", text("<style name=\"a\"/>"), false});
    z.items.push_back({"empty.xml", {}, true});
    // The name is written as raw bytes and the header flags stay zero, so nothing marks it as
    // UTF-8; it must still be read as UTF-8.
    z.items.push_back({"ação.xml", Bytes(100000, 'x'), true});
    const auto entries = ZipArchive::read(z.build());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, u"b.xml");
    EXPECT_EQ(entries[0].data->toString(), u"<style name=\"b\"/>");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_EQ(entries[2].name, u"a.xml");
    EXPECT_EQ(entries[2].data->bytes(), text("<style name=\"a\"/>"));
    // An empty entry still has a data object, with length zero.
    EXPECT_EQ(entries[3].data->length(), 0u);
    EXPECT_EQ(entries[4].name, u"ação.xml");
    EXPECT_EQ(entries[4].data->bytes(), Bytes(100000, 'x'));
}

TEST(ZipArchive, HostileArchivesAreIOErrors) {
    const Bytes doc = text("<style name=\"x\">some text that deflates</style>");
    auto one = [](ZipBuilder::Item item) {
        ZipBuilder z;
        z.items.push_back(std::move(item));
        return z.build();
    };
    const Bytes good = one({"x.xml", doc, true});
    // Limits of 1 MiB for an entry, 3 MiB in total and 4 entries, small enough to exceed with
    // little data.
    ZipArchive::Limits small;
    small.maxEntryBytes = 1 << 20;
    small.maxTotalBytes = 3 << 20;
    small.maxEntries = 4;
    ZipBuilder many;
    // Five tiny entries break the count limit alone.
    for (int i = 0; i < 5; ++i) many.items.push_back({"f" + std::to_string(i), doc, true});
    ZipBuilder total;
    // Four entries of exactly 1 MiB respect the count and entry limits, so only the total of 4 MiB
    // against 3 MiB can cause the refusal.
    for (int i = 0; i < 4; ++i) total.items.push_back({"f" + std::to_string(i), Bytes(1 << 20, 'z'), true});

    struct Case {
        const char* name;
        Bytes archive;
    };
    // Each archive has one thing wrong. The bomb that states 100 bytes matters most: its header
    // fits the limits, so the refusal has to come from what the data unpacks to.
    const std::vector<Case> cases = {
        {"garbage", text("PK\x03\x04 this is not an archive at all")},
        {"empty input", {}},
        {"truncated", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"states a smaller size", one({"x.xml", doc, true, int64_t(doc.size() - 5)})},
        {"states a larger size", one({"x.xml", doc, true, int64_t(doc.size() + 5)})},
        {"stored and states a smaller size", one({"x.xml", doc, false, int64_t(doc.size() - 5)})},
        {"bad checksum", one({"x.xml", doc, true, -1, -1, true})},
        {"unknown method", one({"x.xml", doc, false, -1, 12})},
        {"bomb", one({"zeros", Bytes(8 << 20, 0), true})},
        {"bomb that states a small size", one({"zeros", Bytes(8 << 20, 0), true, 100})},
        {"too many entries", many.build()},
        {"too much in total", total.build()},
    };
    for (const auto& c : cases) {
        try {
            ZipArchive::read(c.archive, small);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const flash::IOError&) {
        }
    }
    // The untouched archive passes under the same limits, so the refusals above are not caused by
    // limits that refuse everything.
    EXPECT_EQ(ZipArchive::read(good, small).size(), 1u);
}

TEST(ZipArchive, ReportsTheArchiveReadOnALaterTurn) {
    flash::Player player;
    ZipBuilder z;
    z.items.push_back({"a.xml", text("<a/>"), true});
    auto archive = flash::create<ZipArchive>();
    int completes = 0;
    archive->addEventListener(flash::events::Event::COMPLETE, [&](flash::events::Event&) { ++completes; });
    archive->loadBytes(*flash::utils::ByteArray::fromBytes(z.build()));
    // loadBytes has already read the entries when it returns, but the event waits until the player
    // advances. A listener added right after the call would therefore still hear it.
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(archive->entries().size(), 1u);
    player.advance(1);
    EXPECT_EQ(completes, 1);
    // Bad bytes throw from the call itself and are not reported through an event.
    EXPECT_THROW(archive->loadBytes(*flash::utils::ByteArray::fromText("nope")), flash::IOError);
}
