/*
 * Parses an avatar resource in one forward pass: a one-byte tag, then a value whose type the tag
 * decides, until the movie or the end of the bytes. Cursor checks the bounds and gives none
 * instead of reading too far, and read then gives up the whole file. The name tables serve twice,
 * since they name the header property and also choose how its value is read.
 */
#include "com/jostrel/loader/AvatarResourceFile.h"

#include <string>

namespace com::jostrel::loader {
namespace {

// Big-endian reads that report a value running past the end instead of reading it.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    // The position moves only after a length check, so it never passes the size and the
    // subtraction cannot wrap.
    size_t left() const { return bytes_.size() - at_; }

    // The position stays put on failure. The highest byte comes first: 01 02 reads as 1 * 256 + 2
    // = 258.
    std::optional<uint64_t> number(size_t size) {
        if (left() < size) return std::nullopt;
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) value = value << 8 | bytes_[at_ + i];
        at_ += size;
        return value;
    }
    // The byte is signed: FF reads as -1.
    std::optional<int32_t> int8() {
        const auto v = number(1);
        return v ? std::optional<int32_t>(static_cast<int8_t>(*v)) : std::nullopt;
    }
    std::optional<int32_t> int32() {
        const auto v = number(4);
        return v ? std::optional<int32_t>(static_cast<int32_t>(static_cast<uint32_t>(*v))) : std::nullopt;
    }
    // The piece is a view into the caller's bytes and lasts only as long as they do.
    std::optional<std::span<const uint8_t>> take(size_t count) {
        if (left() < count) return std::nullopt;
        const auto piece = bytes_.subspan(at_, count);
        at_ += count;
        return piece;
    }
    // An unsigned 16-bit byte count, then that many bytes of UTF-8, read as the runtime reads them.
    std::optional<std::u16string> text() {
        // If the count is read but its bytes are missing, the position stays after the count; that
        // does no harm, because read stops at the first failure.
        const auto count = number(2);
        const auto piece = count ? take(static_cast<size_t>(*count)) : std::nullopt;
        if (!piece) return std::nullopt;
        return flash::utils::ByteArray::fromBytes(*piece)->readUTFBytes(static_cast<uint32_t>(piece->size()));
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Null means that the tag is not of this kind, and read goes on to the next table. A tag listed in
// two tables would be read by the first one tried.
const char16_t* textTagName(int32_t tag) {
    switch (tag) {
        case 2: return u"standsPara";
        case 3: return u"walksPara";
        case 8: return u"attackPara";
        default: return nullptr;
    }
}

const char16_t* int8TagName(int32_t tag) {
    switch (tag) {
        case 1: return u"sizeType";
        case 6: return u"curTotalFrameX";
        default: return nullptr;
    }
}

const char16_t* int32TagName(int32_t tag) {
    switch (tag) {
        case 5: return u"showNamePosY";
        case 7: return u"offsetY";
        case 9: return u"flight";
        default: return nullptr;
    }
}

}  // namespace

std::optional<AvatarResourceFile> AvatarResourceFile::read(std::span<const uint8_t> bytes) {
    Cursor in(bytes);
    // Both parts start empty, so empty input, or a file without a movie, still gives a result with
    // no null members.
    AvatarResourceFile file{flash::newObject(), flash::create<flash::utils::ByteArray>()};
    while (!in.atEnd()) {
        // The loop condition leaves at least one byte, so the tag is present.
        const int32_t tag = *in.int8();
        if (tag == MOVIE_TAG) {
            const auto count = in.int32();
            // A negative count is refused before the cast to size_t, which would turn it into a
            // huge one.
            if (!count || *count < 0) return std::nullopt;
            // A count of 0 takes every byte that follows.
            const auto movie = in.take(*count == 0 ? in.left() : static_cast<size_t>(*count));
            if (!movie) return std::nullopt;
            file.movie = flash::utils::ByteArray::fromBytes(*movie);
            // The movie ends the parse: bytes after a counted movie are not looked at.
            break;
        }
        if (const char16_t* name = textTagName(tag)) {
            const auto value = in.text();
            if (!value) return std::nullopt;
            file.header->setDynamic(name, flash::Value(*value));
        } else if (const char16_t* name = int8TagName(tag)) {
            const auto value = in.int8();
            if (!value) return std::nullopt;
            file.header->setDynamic(name, flash::Value(*value));
        } else if (const char16_t* name = int32TagName(tag)) {
            const auto value = in.int32();
            if (!value) return std::nullopt;
            file.header->setDynamic(name, flash::Value(*value));
        } else if (tag == 4) {
            const auto value = in.int8();
            if (!value) return std::nullopt;
            // Any byte other than 0 counts as true.
            file.header->setDynamic(u"noShadow", flash::Value(*value != 0));
        }
        // Any other tag carries no value.
    }
    return file;
}

}  // namespace com::jostrel::loader
