// Hostile or damaged movies are refused with a message that says what and where.
#include <gtest/gtest.h>

#include "flash/core/Utf8.h"
#include "flash/swf/ByteWriter.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/MovieReader.h"
#include "flash/swf/MovieWriter.h"
#include "flash/utils/Compression.h"

using namespace flash::swf;

namespace {

Movie smallMovie(Form form) {
    Movie m;
    m.header.form = form;
    m.header.frameSize = {0, 2000, 0, 2000};
    DefineShape shape;
    shape.version = 3;
    shape.id = 1;
    FillStyle fill;
    shape.shape.styles.fills = {fill};
    StyleChange start;
    start.moveX = 0;
    start.moveY = 0;
    start.fill1 = 1;
    shape.shape.records = {start, StraightEdge{100, 0}, StraightEdge{0, 100}, StraightEdge{-100, -100}};
    m.tags.emplace_back(shape);
    m.tags.emplace_back(ShowFrame{});
    return m;
}

std::vector<uint8_t> withLength(std::vector<uint8_t> bytes, uint32_t length) {
    if (bytes.size() < 8) return bytes;
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(length >> (8 * i));
    return bytes;
}

std::u16string errorOf(const std::vector<uint8_t>& bytes) {
    try {
        MovieReader::read(bytes);
    } catch (const FormatError& e) {
        return e.message();
    }
    return u"(read)";
}

}  // namespace

TEST(MovieReader, HostileHeadersAreRefused) {
    const auto plain = MovieWriter::write(smallMovie(Form::Uncompressed));
    const auto zlib = MovieWriter::write(smallMovie(Form::Zlib));
    const auto lzma = MovieWriter::write(smallMovie(Form::Lzma));
    auto damagedZlib = zlib;
    damagedZlib[12] ^= 0xFF;
    auto damagedLzma = lzma;
    for (size_t i = 20; i < damagedLzma.size(); ++i) damagedLzma[i] = 0xFF;
    // A zlib stream that unpacks to far more than its header claims (a compression bomb).
    const std::vector<uint8_t> zeros(1 << 20, 0);
    auto bomb = std::vector<uint8_t>{'C', 'W', 'S', 10, 0, 0, 0, 0};
    const auto packed = flash::utils::deflate(zeros, flash::utils::Wrapper::Zlib, 9);
    bomb.insert(bomb.end(), packed.begin(), packed.end());
    bomb = withLength(bomb, 4096);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::u16string message;
    };
    const std::vector<Case> cases = {
        {"empty", {}, u"not a movie"},
        {"a picture", {0x89, 'P', 'N', 'G', 0, 0, 0, 0}, u"not a movie"},
        {"header cut short", {'F', 'W', 'S', 10, 30}, u"cut short"},
        {"length below the header", withLength(plain, 7), u"smaller than the header"},
        {"length beyond any movie", withLength(plain, 0xFFFFFFF0u), u"more than a movie may hold"},
        {"damaged zlib body", damagedZlib, u"cannot be unpacked"},
        {"zlib body larger than claimed", bomb, u"cannot be unpacked"},
        {"damaged lzma body", damagedLzma, u"cannot be unpacked"},
        {"lzma header cut short", std::vector<uint8_t>(lzma.begin(), lzma.begin() + 15), u"cut short"},
        {"no frame header", std::vector<uint8_t>(plain.begin(), plain.begin() + 9), u"frame header"},
    };
    for (const auto& c : cases) {
        const auto message = errorOf(c.bytes);
        EXPECT_NE(message.find(c.message), std::u16string::npos) << c.what << ": " << flash::toUtf8(message);
    }
}

TEST(MovieReader, BrokenTagsNameTheTagAndItsOffset) {
    const auto good = MovieWriter::write(smallMovie(Form::Uncompressed));
    // The shape tag follows the 8-byte header and the frame header (stage rectangle, rate, count).
    auto rectSize = [](const Rect& r) {
        ByteWriter w;
        w.rect(r);
        return w.size();
    };
    const size_t tagAt = 8 + rectSize(smallMovie(Form::Uncompressed).header.frameSize) + 4;
    auto overlong = good;
    overlong[tagAt] |= 0x3F;  // a long header whose 32-bit length then reads far beyond the end
    const auto longMessage = errorOf(overlong);
    const auto where = u"DefineShape3 at offset " + flash::ascii(std::to_string(tagAt)) + u": its length";
    EXPECT_NE(longMessage.find(where), std::u16string::npos) << flash::toUtf8(longMessage);

    auto badFill = good;
    badFill[tagAt + 2 + 2 + rectSize({}) + 1] = 0x77;  // tag header, id, bounds, fill count, then the type
    const auto fillMessage = errorOf(badFill);
    EXPECT_NE(fillMessage.find(u"unknown fill style type 119"), std::u16string::npos) << flash::toUtf8(fillMessage);

    // Cut anywhere inside the tags, a movie is an error or a shorter movie, never a crash.
    for (size_t n = tagAt; n < good.size(); ++n) {
        try {
            MovieReader::read(std::span(good).first(n));
        } catch (const FormatError&) {
        }
    }
}

TEST(MovieReader, UnknownTagsAreKeptAndABodyWithoutEndIsAccepted) {
    Movie m = smallMovie(Form::Uncompressed);
    m.tags.insert(m.tags.begin(), UnknownTag{88, {1, 2, 3}});
    auto bytes = MovieWriter::write(m);
    bytes.resize(bytes.size() - 2);  // drop the End tag
    const Movie back = MovieReader::read(withLength(bytes, static_cast<uint32_t>(bytes.size())));
    ASSERT_EQ(back.tags.size(), 3u);
    EXPECT_EQ(std::get<UnknownTag>(back.tags[0]).code, 88);
    EXPECT_EQ(std::get<UnknownTag>(back.tags[0]).body, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(MovieReader, AnLzmaDictionaryBeyondTheBodyIsNotAllocated) {
    // The properties claim a 4 GB dictionary; the decoder only ever needs the body's length.
    auto bytes = MovieWriter::write(smallMovie(Form::Lzma));
    for (int i = 0; i < 4; ++i) bytes[13 + i] = 0xFF;
    EXPECT_EQ(MovieReader::read(bytes).tags, smallMovie(Form::Lzma).tags);
}
