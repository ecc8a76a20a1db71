#include "flash/swf/MovieReader.h"

#include <algorithm>

#include "flash/core/NumberText.h"
#include "flash/swf/ByteReader.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/TagReader.h"
#include "flash/utils/Compression.h"

namespace flash::swf {

bool MovieReader::looksLikeMovie(std::span<const uint8_t> b) {
    return b.size() >= 3 && (b[0] == 'F' || b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
}

namespace {

// The whole stream on the fast path; a stream cut short or damaged keeps what unpacked before the
// fault, as the runtime plays a movie up to where its bytes break off.
template <class Decode>
utils::Bytes unpackedOrPart(MovieReader::Body& body, const Decode& decode) {
    try {
        return decode(utils::Truncation::Reject);
    } catch (const Error&) {
        utils::Bytes part = decode(utils::Truncation::Accept);
        body.cut = true;
        return part;
    }
}

}  // namespace

MovieReader::Body MovieReader::unpack(std::span<const uint8_t> bytes, const Unpacking& how) {
    if (!looksLikeMovie(bytes)) throw FormatError(u"not a movie: the signature is not FWS, CWS or ZWS");
    if (bytes.size() < 8) throw FormatError(u"not a movie: the file header is cut short");
    Body body;
    body.version = bytes[3];
    body.declaredLength = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    // A length below the header's own 8 bytes states nothing: players take the length from the
    // data, as far as the cap allows.
    const bool lengthStated = body.declaredLength >= 8;
    const size_t declaredBody = lengthStated ? body.declaredLength - 8 : 0;
    const bool bounded = how.lengthBoundsBody && lengthStated;
    if (bounded && declaredBody > how.cap)
        throw FormatError(u"the header claims " + intToString(body.declaredLength) + u" bytes, more than a movie may hold");
    const size_t cap = bounded ? declaredBody : how.cap;
    // The header's size is the room of one pass, unless it claims beyond the cap.
    const utils::Room room{declaredBody <= cap ? declaredBody : 0, how.headroom};
    const auto decode = [&](auto&& unpacked) {
        return how.keepPart ? unpackedOrPart(body, unpacked) : unpacked(utils::Truncation::Reject);
    };
    try {
        switch (bytes[0]) {
            case 'F': {
                body.form = Form::Uncompressed;
                const auto rest = bytes.subspan(8);
                const size_t size = bounded ? std::min(rest.size(), declaredBody) : rest.size();
                body.bytes.reserve(how.headroom + size);
                body.bytes.resize(how.headroom);
                body.bytes.insert(body.bytes.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(size));
                break;
            }
            case 'C':
                body.form = Form::Zlib;
                body.bytes = decode([&](utils::Truncation t) {
                    return utils::inflate(bytes.subspan(8), utils::Wrapper::Zlib, cap, room, t);
                });
                break;
            default: {
                body.form = Form::Lzma;
                if (bytes.size() < 17) throw FormatError(u"the compressed header is cut short");
                // A dictionary larger than the whole body is never used: clamp it, so that a hostile
                // header cannot make the decoder allocate one.
                uint8_t properties[5];
                std::copy_n(bytes.begin() + 12, 5, properties);
                const uint32_t dictionary = uint32_t(properties[1]) | uint32_t(properties[2]) << 8 |
                                            uint32_t(properties[3]) << 16 | uint32_t(properties[4]) << 24;
                const uint32_t enough = static_cast<uint32_t>(std::max<size_t>(lengthStated ? declaredBody : cap, 4096));
                if (dictionary > enough)
                    for (int i = 0; i < 4; ++i) properties[1 + i] = uint8_t(enough >> (8 * i));
                body.bytes = decode([&](utils::Truncation t) {
                    const uint64_t unpacked = lengthStated ? declaredBody : UINT64_MAX;  // the stream's own end
                    return utils::lzmaDecode(properties, bytes.subspan(17), unpacked, cap, t, how.headroom);
                });
                break;
            }
        }
    } catch (const FormatError&) {
        throw;
    } catch (const Error& e) {
        throw FormatError(u"the compressed body cannot be unpacked (" + e.message() + u")");
    }
    return body;
}

Movie MovieReader::read(std::span<const uint8_t> bytes) {
    const Body body = unpack(bytes);
    Movie movie;
    movie.header.form = body.form;
    movie.header.version = body.version;
    movie.header.fileLength = body.declaredLength;
    ByteReader in(body.bytes, body.version);
    try {
        movie.header.frameSize = in.rect();
        movie.header.frameRate = in.u16();
        movie.header.frameCount = in.u16();
    } catch (const FormatError& e) {
        throw FormatError(u"frame header: " + e.message());
    }
    // Messages count offsets in the unpacked movie, header included.
    if (body.cut) {
        movie.damage = u"the compressed body breaks off after " + intToString(static_cast<int64_t>(body.bytes.size()));
        movie.damage += body.declaredLength >= 8 ? u" of " + intToString(int64_t(body.declaredLength) - 8) + u" bytes" : u" bytes";
    }
    movie.tags = TagReader::readTags(in, 8, &movie.damage);
    return movie;
}

}  // namespace flash::swf
