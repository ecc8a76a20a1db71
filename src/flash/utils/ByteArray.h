// The runtime's byte buffer: a read/write position, numbers in either byte order, texts, and
// zlib, raw deflate and LZMA compression of the whole buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/utils/Compression.h"

namespace flash::utils {

class ByteArray : public Object {
public:
    ByteArray() = default;
    explicit ByteArray(Bytes bytes) : bytes_(std::move(bytes)) {}
    // Copies are explicit (clone): a buffer handed on is shared, never silently duplicated.
    ByteArray(const ByteArray&) = delete;
    ByteArray& operator=(const ByteArray&) = delete;

    static std::shared_ptr<ByteArray> fromBytes(Bytes bytes);
    static std::shared_ptr<ByteArray> fromBytes(std::span<const uint8_t> bytes);
    static std::shared_ptr<ByteArray> fromText(std::string_view utf8);
    // A buffer over bytes that others keep too: read in place, made its own at its first change.
    static std::shared_ptr<ByteArray> fromShared(std::shared_ptr<const Bytes> bytes);
    // A new buffer with the same bytes, position 0 and the same byte order.
    std::shared_ptr<ByteArray> clone() const;

    uint32_t length() const { return static_cast<uint32_t>(data().size()); }
    // Growing pads with zeros; the position is left where it was, even past the new end.
    void setLength(uint32_t length);
    uint32_t position() const { return position_; }
    void setPosition(uint32_t position) { position_ = position; }
    uint32_t bytesAvailable() const { return position_ < data().size() ? length() - position_ : 0; }
    const std::u16string& endian() const;
    // "bigEndian" (the default) or "littleEndian"; anything else is an ArgumentError.
    void setEndian(std::u16string_view endian);
    bool isBigEndian() const { return bigEndian_; }

    // Reads past the end throw EOFError and leave the position unchanged.
    bool readBoolean();
    int32_t readByte();
    uint32_t readUnsignedByte();
    int32_t readShort();
    uint32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    // A 16-bit byte count (in the buffer's byte order), then that many UTF-8 bytes.
    std::u16string readUTF();
    // `length` UTF-8 bytes; a leading byte-order mark is skipped and the text ends at a zero byte.
    std::u16string readUTFBytes(uint32_t length);
    // `length` bytes in the named character set ("utf-8", "iso-8859-1", "us-ascii"; others read as UTF-8).
    std::u16string readMultiByte(uint32_t length, std::u16string_view charSet);
    // Copies `length` bytes (0: all that remain) into target at offset; target's position stays.
    void readBytes(ByteArray& target, uint32_t offset = 0, uint32_t length = 0);

    void writeBoolean(bool value);
    void writeByte(int32_t value);
    void writeShort(int32_t value);
    void writeInt(int32_t value);
    void writeUnsignedInt(uint32_t value);
    void writeFloat(double value);
    void writeDouble(double value);
    // RangeError when the text needs more than 65535 UTF-8 bytes.
    void writeUTF(std::u16string_view text);
    void writeUTFBytes(std::u16string_view text);
    void writeMultiByte(std::u16string_view text, std::u16string_view charSet);
    // Writes `length` bytes of source from offset (0: up to its end); out of range is a RangeError.
    void writeBytes(const ByteArray& source, uint32_t offset = 0, uint32_t length = 0);
    void writeBytes(std::span<const uint8_t> bytes);

    // The whole buffer is replaced by its compressed form; the position moves to the end.
    void compress(std::u16string_view algorithm = u"zlib");
    // The whole buffer is replaced by its decompressed form and the position goes to 0. A damaged or
    // oversized stream is an IOError and leaves the buffer as it was.
    void uncompress(std::u16string_view algorithm = u"zlib");
    void deflate() { compress(u"deflate"); }
    void inflate() { uncompress(u"deflate"); }

    void clear();
    // The bytes as UTF-8 text (a byte-order mark skipped).
    std::u16string toString() const override;

    // Direct access for native code.
    const Bytes& bytes() const { return data(); }
    Bytes& mutableBytes() { return own(); }
    std::span<const uint8_t> view() const { return data(); }
    uint8_t operator[](size_t index) const { return index < data().size() ? data()[index] : 0; }

    // The largest output that uncompress accepts, for every buffer.
    static size_t uncompressLimit();
    static void setUncompressLimit(size_t bytes);

private:
    const Bytes& data() const { return shared_ ? *shared_ : bytes_; }
    // The bytes to change: a shared buffer is copied first.
    Bytes& own();
    std::span<const uint8_t> take(size_t count);
    uint8_t* reserveWrite(size_t count);
    uint64_t readNumber(size_t size);
    void writeNumber(uint64_t value, size_t size);
    void writeRaw(const uint8_t* data, size_t size);

    Bytes bytes_;
    // Set while the bytes are someone else's too; bytes_ is empty then.
    std::shared_ptr<const Bytes> shared_;
    uint32_t position_ = 0;
    bool bigEndian_ = true;
};

}  // namespace flash::utils
