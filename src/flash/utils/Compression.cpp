#include "flash/utils/Compression.h"

#include <libdeflate.h>
#include <sys/mman.h>
#include <unistd.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "flash/core/Error.h"

namespace flash::utils {
namespace {

[[noreturn]] void fail() {
    throw IOError(u"Error #2058: There was an error decompressing the data.", 2058);
}

constexpr uint64_t kLzmaMemoryLimit = uint64_t(256) << 20;

[[noreturn]] void tooLarge() {
    throw IOError(u"Error #2058: There was an error decompressing the data (output too large).", 2058);
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    Decompressor() {
        if (!d) throw std::bad_alloc();
    }
    ~Decompressor() { libdeflate_free_decompressor(d); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Bytes after the stream are ignored, as zlib does.
    libdeflate_result run(std::span<const uint8_t> data, Wrapper wrapper, uint8_t* out, size_t room, size_t* produced) {
        size_t used = 0;
        return wrapper == Wrapper::Zlib
                   ? libdeflate_zlib_decompress_ex(d, data.data(), data.size(), out, room, &used, produced)
                   : libdeflate_deflate_decompress_ex(d, data.data(), data.size(), out, room, &used, produced);
    }
};

// No deflate stream unpacks beyond about 1032 bytes per byte: a header announcing more lies.
size_t mostUnpackedFrom(size_t packed) {
    constexpr size_t kMaxRatio = 1032, kSlack = 1024;
    return packed > (SIZE_MAX - kSlack) / kMaxRatio ? SIZE_MAX : packed * kMaxRatio + kSlack;
}

// Room for a pass whose size is not known: one mapping per thread, kept between calls. Its first
// kKeptResident bytes stay mapped in, so a reused room costs no page faults (handing them back after
// each use made the pass half as slow again); pages past that go back to the system as reclaimable
// (MADV_FREE), so one huge stream does not keep its memory. Unwritten, pages cost nothing.
class ScratchRoom {
public:
    ~ScratchRoom() { unmap(); }
    uint8_t* get(size_t size) {
        if (size > size_) {
            unmap();
            void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            base_ = static_cast<uint8_t*>(p);
            size_ = size;
        }
        return base_;
    }
    void release(size_t used) {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        const size_t span = std::min(size_, (used + page - 1) / page * page);
        if (span > kKeptResident) ::madvise(base_ + kKeptResident, span - kKeptResident, MADV_FREE);
    }
    static constexpr size_t kKeptResident = size_t{16} << 20;  // a multiple of any page size

private:
    void unmap() {
        if (base_) ::munmap(base_, size_);
        base_ = nullptr;
        size_ = 0;
    }
    uint8_t* base_ = nullptr;
    size_t size_ = 0;
};

// A whole, well-formed stream in one call: libdeflate is much faster than zlib's streaming
// inflate but needs the output room up front. A known size is that room, in the result itself.
// Without one the room is the cap, left uninitialised (pages never written cost no memory) and
// copied once into the result; a small stream first tries a few MiB, so that it does not map the
// whole cap on every call.
Bytes inflateWhole(std::span<const uint8_t> data, Wrapper wrapper, size_t cap, Room room) {
    Decompressor dec;
    size_t produced = 0;
    if (room.size > 0) {
        const size_t exact = std::min({room.size, cap, mostUnpackedFrom(data.size())});
        Bytes out(room.headroom + exact);
        const libdeflate_result rc = dec.run(data, wrapper, out.data() + room.headroom, exact, &produced);
        if (rc == LIBDEFLATE_SUCCESS) {
            out.resize(room.headroom + produced);
            if (produced < exact / 2) out.shrink_to_fit();
            return out;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) fail();
        if (exact >= cap) tooLarge();
    }
    thread_local ScratchRoom scratch;
    uint8_t* buffer = scratch.get(std::max<size_t>(cap, 1));
    const libdeflate_result rc = dec.run(data, wrapper, buffer, cap, &produced);
    struct Release {
        ScratchRoom& room;
        const size_t& used;
        ~Release() { room.release(used); }
    } release{scratch, produced};
    if (rc == LIBDEFLATE_INSUFFICIENT_SPACE) {
        produced = cap;
        tooLarge();
    }
    if (rc != LIBDEFLATE_SUCCESS) {
        produced = cap;  // how far a broken stream wrote is not told
        fail();
    }
    Bytes out;
    out.reserve(room.headroom + produced);
    out.resize(room.headroom);
    out.insert(out.end(), buffer, buffer + produced);
    return out;
}

// zlib's streaming inflate: what a stream that ends early or breaks off held before, and the
// count of input bytes used. The output stands after `room.headroom` bytes.
Bytes inflateStreaming(std::span<const uint8_t> data, Wrapper wrapper, size_t cap, Room room, Truncation truncation,
                       size_t* consumed) {
    z_stream zs{};
    if (inflateInit2(&zs, wrapper == Wrapper::Zlib ? 15 : -15) != Z_OK) fail();
    const size_t head = room.headroom;
    const size_t first = room.size > 0 ? std::min({room.size, cap, mostUnpackedFrom(data.size())})
                                       : std::min(cap, std::max<size_t>(data.size() * 4, 4096));
    Bytes out(head + first);
    zs.next_in = const_cast<Bytef*>(data.data());
    size_t inLeft = data.size();
    int rc = Z_OK;
    for (;;) {
        if (zs.avail_in == 0 && inLeft > 0) {
            const auto chunk = static_cast<uInt>(std::min<size_t>(inLeft, std::numeric_limits<uInt>::max()));
            zs.avail_in = chunk;
            inLeft -= chunk;
        }
        if (head + zs.total_out == out.size()) {
            if (zs.total_out >= cap) {
                // Full at the cap: only an immediate end of stream is acceptable.
                uint8_t probe;
                zs.next_out = &probe;
                zs.avail_out = 1;
                rc = ::inflate(&zs, Z_NO_FLUSH);
                if (rc == Z_STREAM_END && zs.avail_out == 1) break;
                inflateEnd(&zs);
                tooLarge();
            }
            out.resize(head + std::min(cap, std::max<size_t>(zs.total_out * 2, 4096)));
        }
        zs.next_out = out.data() + head + zs.total_out;
        zs.avail_out =
            static_cast<uInt>(std::min<size_t>(out.size() - head - zs.total_out, std::numeric_limits<uInt>::max()));
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0) {
            if (truncation == Truncation::Accept) break;
            inflateEnd(&zs);
            fail();
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            if (truncation == Truncation::Accept && zs.total_out > 0) break;
            inflateEnd(&zs);
            fail();
        }
    }
    out.resize(head + zs.total_out);
    if (consumed) *consumed = data.size() - inLeft - zs.avail_in;
    inflateEnd(&zs);
    return out;
}

}  // namespace

Bytes inflate(std::span<const uint8_t> data, Wrapper wrapper, size_t cap, Truncation truncation, size_t* consumed) {
    if (truncation == Truncation::Reject && !consumed) return inflateWhole(data, wrapper, cap, Room{});
    return inflateStreaming(data, wrapper, cap, Room{}, truncation, consumed);
}

Bytes inflate(std::span<const uint8_t> data, Wrapper wrapper, size_t cap, Room room, Truncation truncation) {
    if (truncation == Truncation::Reject) return inflateWhole(data, wrapper, cap, room);
    return inflateStreaming(data, wrapper, cap, room, truncation, nullptr);
}

Bytes deflate(std::span<const uint8_t> data, Wrapper wrapper, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, wrapper == Wrapper::Zlib ? 15 : -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw IOError(u"compression failed");
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 16);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = ::deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw IOError(u"compression failed");
    return out;
}

namespace {

// Runs the decoder over `head` (a header made here) and then the caller's stream, never joining
// them. With a known size the output room is that size (at most what the stream could plausibly
// hold at first, grown when it holds more); without one it doubles as it fills.
Bytes lzmaRun(lzma_stream& strm, std::span<const uint8_t> head, std::span<const uint8_t> stream, uint64_t knownSize,
              size_t cap, Truncation truncation, size_t headroom) {
    struct End {
        lzma_stream& s;
        ~End() { lzma_end(&s); }
    } end{strm};
    const size_t plausible = stream.size() > (SIZE_MAX >> 8) ? SIZE_MAX : std::max<size_t>(stream.size() << 8, size_t(1) << 20);
    const size_t first = knownSize != UINT64_MAX ? std::min<size_t>({size_t(knownSize), cap, plausible})
                                                 : std::min(cap, std::max<size_t>(stream.size() * 4, 4096));
    Bytes out(headroom + first);
    strm.next_in = head.data();
    strm.avail_in = head.size();
    bool onStream = head.empty();
    if (onStream) {
        strm.next_in = stream.data();
        strm.avail_in = stream.size();
    }
    for (;;) {
        if (strm.avail_in == 0 && !onStream) {
            onStream = true;
            strm.next_in = stream.data();
            strm.avail_in = stream.size();
        }
        const size_t produced = strm.total_out;
        if (headroom + produced == out.size()) {
            if (produced >= cap) tooLarge();
            const size_t wanted = knownSize != UINT64_MAX ? std::min<size_t>(size_t(knownSize), cap) : produced * 2;
            out.resize(headroom + std::min(cap, std::max<size_t>({wanted, produced * 2, 4096})));
        }
        strm.next_out = out.data() + headroom + produced;
        strm.avail_out = out.size() - headroom - produced;
        const lzma_ret rc = lzma_code(&strm, onStream && strm.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
        if (rc == LZMA_STREAM_END) break;
        if (rc == LZMA_OK) continue;
        if (truncation == Truncation::Accept && (rc == LZMA_BUF_ERROR || rc == LZMA_DATA_ERROR) && strm.total_out > 0)
            break;
        fail();
    }
    out.resize(headroom + strm.total_out);
    return out;
}

uint64_t sizeField(std::span<const uint8_t> header) {
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) size |= uint64_t(header[5 + i]) << (8 * i);
    return size;
}

Bytes lzmaAlone(std::span<const uint8_t> header, std::span<const uint8_t> stream, size_t cap, Truncation truncation,
                size_t headroom) {
    const uint64_t size = sizeField(header);
    if (size != UINT64_MAX && size > cap) tooLarge();
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&strm, kLzmaMemoryLimit) != LZMA_OK) fail();
    return lzmaRun(strm, header, stream, size, cap, truncation, headroom);
}

}  // namespace

Bytes lzmaDecodeAlone(std::span<const uint8_t> stream, size_t cap, Truncation truncation) {
    if (stream.size() < 13) fail();
    return lzmaAlone(stream.first(13), stream.subspan(13), cap, truncation, 0);
}

Bytes lzmaDecode(std::span<const uint8_t> properties, std::span<const uint8_t> raw, uint64_t unpackedSize, size_t cap,
                 Truncation truncation, size_t headroom) {
    if (properties.size() != 5) fail();
    uint8_t header[13];
    std::memcpy(header, properties.data(), 5);
    for (int i = 0; i < 8; ++i) header[5 + i] = static_cast<uint8_t>(unpackedSize >> (8 * i));
    return lzmaAlone(header, raw, cap, truncation, headroom);
}

Bytes lzmaEncodeAlone(std::span<const uint8_t> data, uint32_t preset) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset)) throw IOError(u"compression failed");
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&strm, &options) != LZMA_OK) throw IOError(u"compression failed");
    Bytes out(data.size() + data.size() / 2 + 1024);
    strm.next_in = data.data();
    strm.avail_in = data.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    lzma_ret rc;
    while ((rc = lzma_code(&strm, LZMA_FINISH)) == LZMA_OK) {
        const size_t used = strm.total_out;
        out.resize(out.size() * 2);
        strm.next_out = out.data() + used;
        strm.avail_out = out.size() - used;
    }
    out.resize(strm.total_out);
    lzma_end(&strm);
    if (rc != LZMA_STREAM_END) throw IOError(u"compression failed");
    // The alone encoder writes an unknown size; movies and readers want the real one.
    for (int i = 0; i < 8; ++i) out[5 + i] = static_cast<uint8_t>(uint64_t(data.size()) >> (8 * i));
    return out;
}

uint32_t crc32(std::span<const uint8_t> data) {
    return libdeflate_crc32(0, data.data(), data.size());
}

uint32_t adler32(std::span<const uint8_t> data) {
    return libdeflate_adler32(1, data.data(), data.size());
}

}  // namespace flash::utils
