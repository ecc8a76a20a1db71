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

MovieReader::Body MovieReader::unpack(std::span<const uint8_t> bytes) {
    if (!looksLikeMovie(bytes)) throw FormatError(u"not a movie: the signature is not FWS, CWS or ZWS");
    if (bytes.size() < 8) throw FormatError(u"not a movie: the file header is cut short");
    Body body;
    body.version = bytes[3];
    body.declaredLength = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    if (body.declaredLength < 8) throw FormatError(u"the header's length is smaller than the header");
    const size_t declaredBody = body.declaredLength - 8;
    if (declaredBody > kMaxBodyBytes)
        throw FormatError(u"the header claims " + intToString(body.declaredLength) + u" bytes, more than a movie may hold");
    try {
        switch (bytes[0]) {
            case 'F': {
                body.form = Form::Uncompressed;
                const auto rest = bytes.subspan(8);
                body.bytes.assign(rest.begin(), rest.begin() + std::min(rest.size(), declaredBody));
                break;
            }
            case 'C':
                body.form = Form::Zlib;
                body.bytes = utils::inflate(bytes.subspan(8), utils::Wrapper::Zlib, declaredBody);
                break;
            default: {
                body.form = Form::Lzma;
                if (bytes.size() < 17) throw FormatError(u"the compressed header is cut short");
                body.bytes = utils::lzmaDecode(bytes.subspan(12, 5), bytes.subspan(17), declaredBody, declaredBody);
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
    movie.tags = TagReader::readTags(in, 8);
    return movie;
}

}  // namespace flash::swf
