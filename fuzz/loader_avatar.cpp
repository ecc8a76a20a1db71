// Avatar resources (".bswf") as the server sends them: tagged header values, then the embedded
// movie. Oracle: a second, plainly written reader of the same table agrees with AvatarResourceFile
// on failure, on every value and on the movie's bytes; and a DomainResourceLoad given the bytes
// ends with exactly one "complete" and no object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/jostrel/loader/AvatarResourceFile.h"
#include "com/jostrel/loader/DomainResourceLoad.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/utils/ByteArray.h"

namespace {

using com::jostrel::loader::AvatarResourceFile;
using flash::Value;

struct Expected {
    // Keyed by name, so a tag that occurs twice keeps its last value and counts once in the size
    // comparison.
    std::map<std::u16string, Value> values;
    std::vector<uint8_t> movie;
};

// The table of the format, read with plain index arithmetic.
std::optional<Expected> reference(const uint8_t* d, size_t n) {
    Expected out;
    size_t i = 0;
    // Big-endian number of len bytes: 01 02 gives 258. It checks no bounds, so each case must test
    // the remaining length before calling it.
    const auto be = [&](size_t at, size_t len) {
        uint32_t v = 0;
        for (size_t k = 0; k < len; ++k) v = v << 8 | d[at + k];
        return v;
    };
    while (i < n) {
        // Read as signed, so bytes from 0x80 up become negative tags and fall to the default case,
        // which skips just that byte.
        const auto tag = static_cast<int8_t>(d[i++]);
        switch (tag) {
            case 1:
            case 6:
            case 4:
                if (i + 1 > n) return std::nullopt;
                // Tag 4 is true for any nonzero byte; tags 1 and 6 keep the byte's sign, so 0xFF
                // gives -1.
                if (tag == 4)
                    out.values[u"noShadow"] = Value(d[i] != 0);
                else
                    out.values[tag == 1 ? u"sizeType" : u"curTotalFrameX"] = Value(static_cast<int32_t>(static_cast<int8_t>(d[i])));
                i += 1;
                break;
            case 2:
            case 3:
            case 8: {
                if (i + 2 > n) return std::nullopt;
                const size_t len = be(i, 2);
                // The length counts only the text, not its own two bytes. A text running past the
                // end fails the whole read, dropping the values already collected.
                if (i + 2 + len > n) return std::nullopt;
                const auto text = flash::utils::ByteArray::fromBytes(std::span(d + i + 2, len))->readUTFBytes(static_cast<uint32_t>(len));
                out.values[tag == 2 ? u"standsPara" : tag == 3 ? u"walksPara" : u"attackPara"] = Value(text);
                i += 2 + len;
                break;
            }
            case 5:
            case 7:
            case 9:
                if (i + 4 > n) return std::nullopt;
                out.values[tag == 5 ? u"showNamePosY" : tag == 7 ? u"offsetY" : u"flight"] = Value(static_cast<int32_t>(be(i, 4)));
                i += 4;
                break;
            case 16: {
                if (i + 4 > n) return std::nullopt;
                const auto count = static_cast<int32_t>(be(i, 4));
                i += 4;
                // The sign is tested before the cast, which would turn a negative count into a
                // huge one. The comparison is with n - i, the bytes that remain.
                if (count < 0 || static_cast<size_t>(count) > n - i) return std::nullopt;
                // A count of 0 stands for everything that is left. With 10 bytes remaining, 0
                // takes 10 and 4 takes 4; the return then leaves anything after the movie unread.
                const size_t len = count == 0 ? n - i : static_cast<size_t>(count);
                out.movie.assign(d + i, d + i + len);
                return out;
            }
            default:
                break;
        }
    }
    // Input that ends without tag 16 still succeeds, with an empty movie; so does empty input.
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = AvatarResourceFile::read(std::span(data, size));
    const auto expected = reference(data, size);
    if (read.has_value() != expected.has_value()) std::abort();
    if (read) {
        const auto& got = read->header->dynamicProperties();
        // Equal sizes, plus every name read being found with an equal value, mean that neither
        // side has an extra entry.
        if (got.size() != expected->values.size()) std::abort();
        for (const auto& [name, value] : got) {
            const auto want = expected->values.find(name);
            if (want == expected->values.end() || !(want->second == value)) std::abort();
        }
        if (read->movie->bytes() != expected->movie) std::abort();
    }

    // The whole loader: one "complete", no object, whatever the embedded movie holds.
    static flash::Player player;
    edition::RunningPreloader::start(edition::Editions::base());
    auto loader = flash::create<com::jostrel::loader::DomainResourceLoad>();
    int completes = 0;
    bool object = false;
    // Listening starts before loadFromBytes, so a "complete" sent inside that call is counted too.
    loader->addEventListener(com::jostrel::loaderii::LoaderEventII::COMPLETE, [&](flash::events::Event& e) {
        ++completes;
        object = !dynamic_cast<com::jostrel::loaderii::LoaderEventII&>(e).data().isNullish();
    });
    auto info = flash::create<com::jostrel::loader::data::LoaderInfo>();
    info->setUrl(Value(u"res/role/hero.bswf"));
    loader->loadFromBytes(flash::utils::ByteArray::fromBytes(std::span(data, size)), info);
    player.runUntil([&] { return completes > 0; }, 1000);
    // The player runs on after the first "complete", so that a late second one is counted before
    // the check.
    player.advance(5);
    if (completes != 1 || object) std::abort();
    loader->dispose();
    return 0;
}
