/*
 * Stores and converts bytes held either in bytes_ or in a vector shared with others; data() picks
 * the one in force, and own() makes a private copy before a change. Typed reads end in take, which
 * checks the range and advances the position, and typed writes end in reserveWrite, which grows
 * the buffer when needed. compress and uncompress swap the whole content for a new vector. The
 * registration at the end exposes the methods by name and fills in arguments left out.
 */
#include "flash/utils/ByteArray.h"

#include <atomic>
#include <bit>
#include <cctype>
#include <cstring>
#include <limits>
#include <new>

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/utils/MemoryLimits.h"
#include "flash/utils/CompressionAlgorithm.h"
#include "flash/utils/Endian.h"
#include "flash/utils/MemoryLimits.h"

namespace flash::utils {
namespace {

// One limit for all buffers; being atomic, it can be set on one thread while another reads it.
std::atomic<size_t> uncompressCap{MemoryLimits::UNCOMPRESSED_BYTES};

enum class Charset { Utf8, Latin1, Ascii };

// Names match without regard to ASCII case. Characters from 0x80 up become '?', which keeps
// tolower within the values it accepts and prevents a match.
Charset charsetOf(std::u16string_view name) {
    std::string lower;
    for (char16_t c : name) lower.push_back(c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
    if (lower == "iso-8859-1" || lower == "latin1" || lower == "iso8859-1" || lower == "windows-1252") return Charset::Latin1;
    if (lower == "us-ascii" || lower == "ascii") return Charset::Ascii;
    return Charset::Utf8;  // "utf-8" and every name we do not know
}

std::u16string decodeUtf8Text(std::span<const uint8_t> bytes) {
    // The mark goes before the search for a zero byte: EF BB BF 41 00 42 gives "A".
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
    if (bytes.empty()) return {};  // an empty buffer may have no storage, and memchr wants some
    // The runtime's texts end at a zero byte.
    const auto* end = static_cast<const uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()));
    const size_t n = end ? static_cast<size_t>(end - bytes.data()) : bytes.size();
    return fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
}

}  // namespace

size_t ByteArray::uncompressLimit() {
    return uncompressCap.load();
}

void ByteArray::setUncompressLimit(size_t bytes) {
    uncompressCap.store(bytes);
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(Bytes bytes) {
    return create<ByteArray>(std::move(bytes));
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(std::span<const uint8_t> bytes) {
    return create<ByteArray>(Bytes(bytes.begin(), bytes.end()));
}

std::shared_ptr<ByteArray> ByteArray::fromText(std::string_view utf8) {
    return create<ByteArray>(Bytes(utf8.begin(), utf8.end()));
}

std::shared_ptr<ByteArray> ByteArray::fromShared(std::shared_ptr<const Bytes> bytes) {
    auto buffer = create<ByteArray>();
    // A null pointer leaves shared_ unset, so the result is an ordinary empty buffer.
    if (bytes) buffer->shared_ = std::move(bytes);
    return buffer;
}

// Every change of the bytes in place must go through here, or it would miss the vector that data()
// returns. Pointers taken from data() before the call may no longer refer to this buffer's bytes.
Bytes& ByteArray::own() {
    if (shared_) {
        // Copy first, then let go: the source must still be alive, and if the copy throws the
        // buffer is still shared and unchanged.
        bytes_ = *shared_;
        shared_.reset();
    }
    return bytes_;
}

std::shared_ptr<ByteArray> ByteArray::clone() const {
    // The constructor takes its bytes by value, so the clone gets a full copy even when this
    // buffer is shared.
    auto copy = create<ByteArray>(data());
    copy->bigEndian_ = bigEndian_;
    return copy;
}

void ByteArray::setLength(uint32_t length) {
    // Tested before own(), so a refused length does not cost a copy of shared bytes.
    if (length > MemoryLimits::BYTE_ARRAY) throw errors::outOfMemory();
    try {
        // Both the copy in own() and the resize can run out of memory; either one surfaces as the
        // runtime's own error.
        own().resize(length);
    } catch (const std::bad_alloc&) {
        throw errors::outOfMemory();
    }
}

const std::u16string& ByteArray::endian() const {
    return bigEndian_ ? Endian::BIG : Endian::LITTLE;
}

void ByteArray::setEndian(std::u16string_view endian) {
    if (endian == Endian::BIG)
        bigEndian_ = true;
    else if (endian == Endian::LITTLE)
        bigEndian_ = false;
    else
        throw errors::notAcceptedValue(u"type");
}

// The span points into the buffer and holds only until the bytes change, so callers decode or copy
// it at once. With length 10 and position 8, take(4) throws and the position stays 8.
std::span<const uint8_t> ByteArray::take(size_t count) {
    if (count > bytesAvailable()) throw errors::endOfFile();
    std::span<const uint8_t> s(data().data() + position_, count);
    position_ += static_cast<uint32_t>(count);
    return s;
}

// Makes room for count bytes at the position, moves the position past them and returns where to
// write. With length 4 and position 6, two bytes grow the buffer to 8 and leave bytes 4 and 5
// zero.
uint8_t* ByteArray::reserveWrite(size_t count) {
    // Added in 64 bits, since a position near the 32-bit maximum would otherwise wrap to a small
    // end and pass the checks.
    const uint64_t end = uint64_t(position_) + count;
    if (end > std::numeric_limits<uint32_t>::max()) throw errors::indexOutOfBounds();
    if (end > data().size()) setLength(static_cast<uint32_t>(end));
    // Fetched only after the resize, which may move the storage; own() also covers a shared buffer
    // that did not need to grow.
    uint8_t* p = own().data() + position_;
    position_ = static_cast<uint32_t>(end);
    return p;
}

void ByteArray::writeRaw(const uint8_t* data, size_t size) {
    // An empty write changes nothing, even with the position past the end, where reserveWrite
    // would have grown the buffer.
    if (size == 0) return;
    std::memmove(reserveWrite(size), data, size);
}

uint64_t ByteArray::readNumber(size_t size) {
    const auto s = take(size);
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) {
        // k visits the most significant byte first: bytes 12 34 (hex) give 0x1234 in big-endian
        // order and 0x3412 in little-endian order.
        const size_t k = bigEndian_ ? i : size - 1 - i;
        v = (v << 8) | s[k];
    }
    return v;
}

void ByteArray::writeNumber(uint64_t value, size_t size) {
    uint8_t* p = reserveWrite(size);
    for (size_t i = 0; i < size; ++i) {
        // Step i stores the i-th lowest byte: for 0x1234 in two big-endian bytes, p[1] gets 0x34
        // and then p[0] gets 0x12. Bits above size bytes are dropped.
        const size_t k = bigEndian_ ? size - 1 - i : i;
        p[k] = static_cast<uint8_t>(value >> (8 * i));
    }
}

bool ByteArray::readBoolean() {
    return take(1)[0] != 0;
}
int32_t ByteArray::readByte() {
    // The signed cast extends the sign: byte 0xFF reads as -1 here and as 255 in readUnsignedByte.
    return static_cast<int8_t>(take(1)[0]);
}
uint32_t ByteArray::readUnsignedByte() {
    return take(1)[0];
}
int32_t ByteArray::readShort() {
    return static_cast<int16_t>(readNumber(2));
}
uint32_t ByteArray::readUnsignedShort() {
    return static_cast<uint16_t>(readNumber(2));
}
int32_t ByteArray::readInt() {
    return static_cast<int32_t>(readNumber(4));
}
uint32_t ByteArray::readUnsignedInt() {
    return static_cast<uint32_t>(readNumber(4));
}
double ByteArray::readFloat() {
    // The four bytes are reinterpreted, not converted: 0x3F800000 becomes 1.0, then widens to
    // double.
    return std::bit_cast<float>(static_cast<uint32_t>(readNumber(4)));
}
double ByteArray::readDouble() {
    return std::bit_cast<double>(readNumber(8));
}

std::u16string ByteArray::readUTF() {
    const uint32_t start = position_;
    const auto length = static_cast<uint32_t>(readNumber(2));
    if (length > bytesAvailable()) {
        // readNumber has already moved past the count, so the position is put back by hand; a
        // failed read can then be repeated once more bytes have arrived.
        position_ = start;
        throw errors::endOfFile();
    }
    return readUTFBytes(length);
}

std::u16string ByteArray::readUTFBytes(uint32_t length) {
    return decodeUtf8Text(take(length));
}

std::u16string ByteArray::readMultiByte(uint32_t length, std::u16string_view charSet) {
    const Charset cs = charsetOf(charSet);
    // The position moves by the full length even if a zero byte ends the text earlier.
    const auto s = take(length);
    if (cs == Charset::Utf8) return decodeUtf8Text(s);
    std::u16string out;
    out.reserve(s.size());
    for (uint8_t b : s) {
        if (b == 0) break;
        // Latin-1 bytes equal their code points, so 0xE9 becomes U+00E9; read as ASCII, the same
        // byte becomes u'?'.
        out.push_back(cs == Charset::Ascii && b > 0x7F ? u'?' : char16_t(b));
    }
    return out;
}

void ByteArray::readBytes(ByteArray& target, uint32_t offset, uint32_t length) {
    // Zero means the rest; if nothing remains, length is still 0 and the call returns below
    // without touching target.
    if (length == 0) length = bytesAvailable();
    if (length > bytesAvailable()) throw errors::endOfFile();
    const uint64_t end = uint64_t(offset) + length;
    if (end > std::numeric_limits<uint32_t>::max()) throw errors::indexOutOfBounds();
    if (length == 0) return;
    // Reading into itself: take a copy of the source range first.
    Bytes chunk(data().begin() + position_, data().begin() + position_ + length);
    // The target only ever grows: 3 bytes at offset 2 of a 10-byte target leave it 10 long, with
    // the bytes around them kept.
    if (end > target.data().size()) target.setLength(static_cast<uint32_t>(end));
    std::memcpy(target.own().data() + offset, chunk.data(), length);
    // Moved last, so a failure to grow the target leaves the position where it was.
    position_ += length;
}

void ByteArray::writeBoolean(bool value) {
    writeNumber(value ? 1 : 0, 1);
}
void ByteArray::writeByte(int32_t value) {
    // Only the low 8 bits are kept: -1 is stored as 0xFF and 256 as 0.
    writeNumber(static_cast<uint8_t>(value), 1);
}
void ByteArray::writeShort(int32_t value) {
    // Only the low 16 bits are kept: 70000 is stored as 4464.
    writeNumber(static_cast<uint16_t>(value), 2);
}
void ByteArray::writeInt(int32_t value) {
    writeNumber(static_cast<uint32_t>(value), 4);
}
void ByteArray::writeUnsignedInt(uint32_t value) {
    writeNumber(value, 4);
}
void ByteArray::writeFloat(double value) {
    // Narrowing to single precision loses digits, so 0.1 does not read back as exactly the same
    // double.
    writeNumber(std::bit_cast<uint32_t>(static_cast<float>(value)), 4);
}
void ByteArray::writeDouble(double value) {
    writeNumber(std::bit_cast<uint64_t>(value), 8);
}

void ByteArray::writeUTF(std::u16string_view text) {
    const std::string utf8 = toUtf8(text);
    // The count covers UTF-8 bytes, not characters, and has to fit the 16-bit prefix; the test
    // comes before anything is written.
    if (utf8.size() > 0xFFFF) throw errors::indexOutOfBounds();
    writeNumber(utf8.size(), 2);
    writeRaw(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

void ByteArray::writeUTFBytes(std::u16string_view text) {
    const std::string utf8 = toUtf8(text);
    writeRaw(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

void ByteArray::writeMultiByte(std::u16string_view text, std::u16string_view charSet) {
    const Charset cs = charsetOf(charSet);
    if (cs == Charset::Utf8) return writeUTFBytes(text);
    const char16_t limit = cs == Charset::Ascii ? 0x7F : 0xFF;
    Bytes out;
    out.reserve(text.size());
    // Works on UTF-16 units, so a character outside the basic plane, stored as two surrogates, is
    // written as two question marks.
    for (char16_t c : text) out.push_back(c <= limit ? static_cast<uint8_t>(c) : uint8_t('?'));
    writeRaw(out.data(), out.size());
}

void ByteArray::writeBytes(const ByteArray& source, uint32_t offset, uint32_t length) {
    const size_t size = source.data().size();
    if (offset > size) throw errors::indexOutOfBounds();
    // An offset equal to the size passes the test above and leaves length 0, so nothing is
    // written.
    if (length == 0) length = static_cast<uint32_t>(size - offset);
    if (uint64_t(offset) + length > size) throw errors::indexOutOfBounds();
    // memmove in writeRaw keeps a write of a buffer into itself correct; growing may move the
    // source, so copy when it is this buffer.
    if (&source == this) {
        Bytes chunk(data().begin() + offset, data().begin() + offset + length);
        writeRaw(chunk.data(), chunk.size());
    } else {
        // Two buffers may share one vector. own() then drops this buffer's reference, but source
        // keeps its own, so the pointer stays valid during the copy.
        writeRaw(source.data().data() + offset, length);
    }
}

// The span must not point into this buffer, because growing may move the storage before the bytes
// are copied.
void ByteArray::writeBytes(std::span<const uint8_t> bytes) {
    writeRaw(bytes.data(), bytes.size());
}

void ByteArray::compress(std::u16string_view algorithm) {
    if (algorithm != CompressionAlgorithm::ZLIB && algorithm != CompressionAlgorithm::DEFLATE &&
        algorithm != CompressionAlgorithm::LZMA)
        throw errors::notAcceptedValue(u"algorithm");
    // The name is checked first, so an unknown algorithm is an error even for an empty buffer; an
    // empty buffer otherwise keeps its position too.
    if (data().empty()) return;
    if (algorithm == CompressionAlgorithm::LZMA)
        bytes_ = lzmaEncodeAlone(data());
    else
        bytes_ = utils::deflate(data(), algorithm == CompressionAlgorithm::ZLIB ? Wrapper::Zlib : Wrapper::Raw);
    // Without this reset data() would go on returning the old shared bytes. It must also precede
    // the next line, whose length() has to measure the compressed result.
    shared_.reset();
    position_ = length();
}

void ByteArray::uncompress(std::u16string_view algorithm) {
    if (algorithm != CompressionAlgorithm::ZLIB && algorithm != CompressionAlgorithm::DEFLATE &&
        algorithm != CompressionAlgorithm::LZMA)
        throw errors::notAcceptedValue(u"algorithm");
    if (data().empty()) return;
    const size_t cap = uncompressLimit();
    // bytes_ is assigned only once the decoder has returned, and shared_ and the position change
    // after that, so an exception leaves all three as they were.
    try {
        if (algorithm == CompressionAlgorithm::LZMA)
            bytes_ = lzmaDecodeAlone(data(), cap);
        else
            bytes_ = utils::inflate(data(), algorithm == CompressionAlgorithm::ZLIB ? Wrapper::Zlib : Wrapper::Raw, cap);
        shared_.reset();
    } catch (const std::bad_alloc&) {
        throw errors::outOfMemory();
    }
    position_ = 0;
}

void ByteArray::clear() {
    // Swapping with an empty temporary gives the memory back, where vector::clear would keep the
    // capacity. The byte order is not reset.
    Bytes().swap(bytes_);
    shared_.reset();
    position_ = 0;
}

std::u16string ByteArray::toString() const {
    // Starts at the first byte whatever the position is, leaves the position alone, and ends at a
    // zero byte.
    return decodeUtf8Text(data());
}

namespace {

// A value that as<ByteArray>() cannot turn into a buffer is reported as a null parameter under the
// given name. The reference is usable only while the caller's value keeps the object alive.
ByteArray& nonNull(const Value& v, std::u16string_view name) {
    auto b = v.as<ByteArray>();
    if (!b) throw errors::nullParameter(name);
    return *b;
}

uint32_t argUint(std::span<const Value> args, size_t i) {
    // A missing argument becomes 0, which readBytes and writeBytes take as offset 0 or as the
    // whole remaining length.
    return i < args.size() ? args[i].toUint32() : 0;
}

std::u16string argText(std::span<const Value> args, size_t i, std::u16string_view fallback) {
    // An explicit null counts as left out, so both cases select the fallback.
    return i < args.size() && !args[i].isNullish() ? args[i].toString() : std::u16string(fallback);
}

// Entries made with rawMethod receive the argument list itself, which lets optional arguments be
// absent; compress and uncompress called without one use zlib.
const auto registration =
    Registration<ByteArray>(u"flash.utils.ByteArray", u"Object")
        .accessor(u"length", &ByteArray::length, &ByteArray::setLength)
        .accessor(u"position", &ByteArray::position, &ByteArray::setPosition)
        .getter(u"bytesAvailable", &ByteArray::bytesAvailable)
        .accessor(u"endian", &ByteArray::endian, &ByteArray::setEndian)
        .method(u"readBoolean", &ByteArray::readBoolean)
        .method(u"readByte", &ByteArray::readByte)
        .method(u"readUnsignedByte", &ByteArray::readUnsignedByte)
        .method(u"readShort", &ByteArray::readShort)
        .method(u"readUnsignedShort", &ByteArray::readUnsignedShort)
        .method(u"readInt", &ByteArray::readInt)
        .method(u"readUnsignedInt", &ByteArray::readUnsignedInt)
        .method(u"readFloat", &ByteArray::readFloat)
        .method(u"readDouble", &ByteArray::readDouble)
        .method(u"readUTF", &ByteArray::readUTF)
        .method(u"readUTFBytes", &ByteArray::readUTFBytes)
        .method(u"readMultiByte", &ByteArray::readMultiByte)
        .rawMethod(u"readBytes",
                   [](ByteArray& self, std::span<const Value> args) {
                       // With no arguments an empty Value stands in, so nonNull reports the
                       // missing buffer instead of args[0] being read beyond the span.
                       self.readBytes(nonNull(args.empty() ? Value() : args[0], u"bytes"), argUint(args, 1), argUint(args, 2));
                       return Value();
                   })
        .method(u"writeBoolean", &ByteArray::writeBoolean)
        .method(u"writeByte", &ByteArray::writeByte)
        .method(u"writeShort", &ByteArray::writeShort)
        .method(u"writeInt", &ByteArray::writeInt)
        .method(u"writeUnsignedInt", &ByteArray::writeUnsignedInt)
        .method(u"writeFloat", &ByteArray::writeFloat)
        .method(u"writeDouble", &ByteArray::writeDouble)
        .method(u"writeUTF", &ByteArray::writeUTF)
        .method(u"writeUTFBytes", &ByteArray::writeUTFBytes)
        .method(u"writeMultiByte", &ByteArray::writeMultiByte)
        .rawMethod(u"writeBytes",
                   [](ByteArray& self, std::span<const Value> args) {
                       self.writeBytes(nonNull(args.empty() ? Value() : args[0], u"bytes"), argUint(args, 1), argUint(args, 2));
                       return Value();
                   })
        .rawMethod(u"compress",
                   [](ByteArray& self, std::span<const Value> args) {
                       self.compress(argText(args, 0, CompressionAlgorithm::ZLIB));
                       return Value();
                   })
        .rawMethod(u"uncompress",
                   [](ByteArray& self, std::span<const Value> args) {
                       self.uncompress(argText(args, 0, CompressionAlgorithm::ZLIB));
                       return Value();
                   })
        .method(u"deflate", &ByteArray::deflate)
        .method(u"inflate", &ByteArray::inflate)
        .method(u"clear", &ByteArray::clear)
        .rawMethod(u"toString", [](ByteArray& self, std::span<const Value>) { return Value(self.toString()); });

}  // namespace

}  // namespace flash::utils
