// The UI configuration pack's body in both lineage forms. The first input byte picks the form
// (bit 0: a ZIP archive, else zlib records) and, for the records, whether the rest is taken as the
// decompressed records and compressed here (bit 1) or as the body itself. Oracle: exactly one of
// the two callbacks, once; for compressed records, done exactly when a plain walk of the records
// (a signed name length that is not negative, the name, a big-endian length, the document, up to
// the very last byte) finds every length inside the bytes and no document whose markup is broken,
// with as many documents as there are elements (an empty or text-only document is skipped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/utils/ByteArray.h"
#include "flash/xml/XML.h"
#include "preloader/RecordPack.h"
#include "preloader/ZipPack.h"

namespace {

enum class Document { Element, Skipped, Broken };

Document kindOf(const std::string& utf8) {
    try {
        const auto xml = flash::xml::XML::parse(flash::fromUtf8(utf8));
        return xml && xml->isElement() ? Document::Element : Document::Skipped;
    } catch (const flash::Error&) {
        return Document::Broken;
    }
}

// The number of documents, or none for records that do not hold together.
std::optional<size_t> walk(const std::string& records) {
    size_t at = 0, count = 0;
    while (at != records.size()) {
        const auto nameLength = static_cast<int8_t>(records[at++]);
        if (nameLength < 0 || records.size() - at < static_cast<size_t>(nameLength)) return std::nullopt;
        at += static_cast<size_t>(nameLength);
        if (records.size() - at < 4) return std::nullopt;
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<uint8_t>(records[at++]);
        if (records.size() - at < length) return std::nullopt;
        const Document kind = kindOf(records.substr(at, length));
        if (kind == Document::Broken) return std::nullopt;
        at += length;
        if (kind == Document::Element) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static flash::Player player;
    edition::RunningPreloader::start(edition::Editions::base());
    const bool zip = data[0] & 1;
    const bool compressHere = data[0] & 2;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);

    auto body = flash::utils::ByteArray::fromText(rest);
    if (!zip && compressHere) body->compress();
    int done = 0, failed = 0;
    size_t documents = 0;
    const auto onDone = [&](preloader::UiConfigPack::Documents d) {
        ++done;
        documents = d.size();
    };
    const auto onFailed = [&](const std::u16string&) { ++failed; };
    if (zip) {
        preloader::ZipPack pack;
        pack.unpack(body, onDone, onFailed);
        player.runUntil([&] { return done + failed > 0; }, 1000);
        player.advance(5);
    } else {
        preloader::RecordPack().unpack(body, onDone, onFailed);
    }
    if (done + failed != 1) std::abort();
    if (!zip && compressHere) {
        const auto expected = walk(rest);
        if (expected.has_value() != (done == 1)) std::abort();
        if (expected && *expected != documents) std::abort();
    }
    return 0;
}
