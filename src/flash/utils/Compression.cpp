#include "flash/utils/Compression.h"

#include <libdeflate.h>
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

// A whole, well-formed stream in one call: libdeflate is much faster than zlib's streaming
// inflate but needs the output room up front, so the room grows until the stream fits or the
// cap is reached. The room is left uninitialised: pages never written cost no memory, so a
// generous first guess is cheap, and the result is one copy of what was produced.
Bytes inflateWhole(std::span<const uint8_t> data, Wrapper wrapper, size_t cap) {
    struct Decompressor {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Decompressor() { libdeflate_free_decompressor(d); }
    } dec;
    if (!dec.d) throw std::bad_alloc();
    constexpr size_t kFirstRatio = 8, kGrowth = 4;
    size_t room = std::min(cap, std::max<size_t>(data.size() > SIZE_MAX / kFirstRatio ? SIZE_MAX : data.size() * kFirstRatio,
                                                 size_t(64) << 10));
    for (;;) {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max<size_t>(room, 1)]);
        size_t produced = 0, used = 0;  // bytes after the stream are ignored, as zlib does
        const libdeflate_result rc =
            wrapper == Wrapper::Zlib
                ? libdeflate_zlib_decompress_ex(dec.d, data.data(), data.size(), buffer.get(), room, &used, &produced)
                : libdeflate_deflate_decompress_ex(dec.d, data.data(), data.size(), buffer.get(), room, &used, &produced);
        if (rc == LIBDEFLATE_SUCCESS) return Bytes(buffer.get(), buffer.get() + produced);
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) fail();
        if (room >= cap) tooLarge();
        room = room > cap / kGrowth ? cap : room * kGrowth;
    }
}

}  // namespace

Bytes inflate(std::span<const uint8_t> data, Wrapper wrapper, size_t cap, Truncation truncation, size_t* consumed) {
    if (truncation == Truncation::Reject && !consumed) return inflateWhole(data, wrapper, cap);
    z_stream zs{};
    if (inflateInit2(&zs, wrapper == Wrapper::Zlib ? 15 : -15) != Z_OK) fail();
    Bytes out;
    out.resize(std::min(cap, std::max<size_t>(data.size() * 4, 4096)));
    zs.next_in = const_cast<Bytef*>(data.data());
    size_t inLeft = data.size();
    int rc = Z_OK;
    for (;;) {
        if (zs.avail_in == 0 && inLeft > 0) {
            const auto chunk = static_cast<uInt>(std::min<size_t>(inLeft, std::numeric_limits<uInt>::max()));
            zs.avail_in = chunk;
            inLeft -= chunk;
        }
        if (zs.total_out == out.size()) {
            if (out.size() >= cap) {
                // Full at the cap: only an immediate end of stream is acceptable.
                uint8_t probe;
                zs.next_out = &probe;
                zs.avail_out = 1;
                rc = ::inflate(&zs, Z_NO_FLUSH);
                if (rc == Z_STREAM_END && zs.avail_out == 1) break;
                inflateEnd(&zs);
                tooLarge();
            }
            out.resize(std::min(cap, out.size() * 2));
        }
        zs.next_out = out.data() + zs.total_out;
        zs.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - zs.total_out, std::numeric_limits<uInt>::max()));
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
    out.resize(zs.total_out);
    if (consumed) *consumed = data.size() - inLeft - zs.avail_in;
    inflateEnd(&zs);
    return out;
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
Bytes lzmaRun(lzma_stream& strm, std::span<const uint8_t> input, size_t cap, Truncation truncation) {
    Bytes out(std::min(cap, std::max<size_t>(input.size() * 4, 4096)));
    strm.next_in = input.data();
    strm.avail_in = input.size();
    lzma_ret rc = LZMA_OK;
    for (;;) {
        if (strm.total_out == out.size()) {
            if (out.size() >= cap) {
                lzma_end(&strm);
                tooLarge();
            }
            out.resize(std::min(cap, out.size() * 2));
        }
        strm.next_out = out.data() + strm.total_out;
        strm.avail_out = out.size() - strm.total_out;
        rc = lzma_code(&strm, strm.avail_in ? LZMA_RUN : LZMA_FINISH);
        if (rc == LZMA_STREAM_END) break;
        if (rc == LZMA_OK) continue;
        if (truncation == Truncation::Accept && (rc == LZMA_BUF_ERROR || rc == LZMA_DATA_ERROR) && strm.total_out > 0)
            break;
        lzma_end(&strm);
        fail();
    }
    out.resize(strm.total_out);
    lzma_end(&strm);
    return out;
}
}  // namespace

Bytes lzmaDecodeAlone(std::span<const uint8_t> stream, size_t cap, Truncation truncation) {
    if (stream.size() < 13) fail();
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) size |= uint64_t(stream[5 + i]) << (8 * i);
    if (size != UINT64_MAX && size > cap) tooLarge();
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&strm, kLzmaMemoryLimit) != LZMA_OK) fail();
    return lzmaRun(strm, stream, cap, truncation);
}

Bytes lzmaDecode(std::span<const uint8_t> properties, std::span<const uint8_t> raw, uint64_t unpackedSize, size_t cap,
                 Truncation truncation) {
    if (properties.size() != 5) fail();
    Bytes alone(13 + raw.size());
    std::memcpy(alone.data(), properties.data(), 5);
    for (int i = 0; i < 8; ++i) alone[5 + i] = static_cast<uint8_t>(unpackedSize >> (8 * i));
    if (!raw.empty()) std::memcpy(alone.data() + 13, raw.data(), raw.size());
    return lzmaDecodeAlone(alone, cap, truncation);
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

}  // namespace flash::utils
