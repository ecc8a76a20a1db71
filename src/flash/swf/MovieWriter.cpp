#include "flash/swf/MovieWriter.h"

#include "flash/swf/ByteWriter.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/TagWriter.h"
#include "flash/utils/Compression.h"

namespace flash::swf {

std::vector<uint8_t> MovieWriter::write(const Movie& movie) {
    const auto& h = movie.header;
    ByteWriter body(h.version);
    body.rect(h.frameSize);
    body.u16(h.frameRate);
    body.u16(h.frameCount);
    TagWriter::writeTags(body, movie.tags);
    if (body.size() > 0xFFFFFFFFu - 8) throw FormatError(u"movie too long");
    const uint32_t length = static_cast<uint32_t>(body.size() + 8);

    ByteWriter out(h.version);
    out.u8(h.form == Form::Uncompressed ? 'F' : h.form == Form::Zlib ? 'C' : 'Z');
    out.u8('W');
    out.u8('S');
    out.u8(h.version);
    out.u32(length);
    switch (h.form) {
        case Form::Uncompressed: out.bytes(body.bytes()); break;
        case Form::Zlib: out.bytes(utils::deflate(body.bytes(), utils::Wrapper::Zlib, 9)); break;
        case Form::Lzma: {
            // The LZMA-alone layout is 5 property bytes, an 8-byte size, then the stream; a movie
            // keeps the stream's length and the properties, and its own length field for the size.
            const auto alone = utils::lzmaEncodeAlone(body.bytes());
            const auto stream = std::span<const uint8_t>(alone).subspan(13);
            out.u32(static_cast<uint32_t>(stream.size()));
            out.bytes(std::span<const uint8_t>(alone).first(5));
            out.bytes(stream);
            break;
        }
    }
    return out.take();
}

}  // namespace flash::swf
