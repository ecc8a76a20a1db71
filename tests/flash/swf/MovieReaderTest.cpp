// Hostile movies are refused with a message that says what and where; damaged ones read as players
// read them, with the damage named.
#include <gtest/gtest.h>

#include "flash/core/Utf8.h"
#include "flash/swf/AbcFile.h"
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
    damagedZlib[8] ^= 0xFF;  // the stream's own header: nothing unpacks
    auto damagedLzma = lzma;
    for (size_t i = 17; i < damagedLzma.size(); ++i) damagedLzma[i] = 0xFF;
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
        {"length beyond any movie", withLength(plain, 0xFFFFFFF0u), u"more than a movie may hold"},
        {"damaged zlib header", damagedZlib, u"cannot be unpacked"},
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
    auto badFill = good;
    badFill[tagAt + 2 + 2 + rectSize({}) + 1] = 0x77;  // tag header, id, bounds, fill count, then the type
    const Movie unfilled = MovieReader::read(badFill);
    EXPECT_EQ(unfilled.tags, std::vector<Tag>{ShowFrame{}});  // the shape is passed by, the frame after it stands
    EXPECT_NE(unfilled.damage.find(u"DefineShape3 at offset " + flash::ascii(std::to_string(tagAt)) + u": unknown fill style type 119"),
              std::u16string::npos)
        << flash::toUtf8(unfilled.damage);

    // Cut anywhere inside the tags, a movie reads as the tags before the cut.
    const Movie whole = MovieReader::read(good);
    for (size_t n = tagAt; n < good.size(); ++n) {
        const Movie part = MovieReader::read(std::span(good).first(n));
        ASSERT_LE(part.tags.size(), whole.tags.size());
        EXPECT_TRUE(std::equal(part.tags.begin(), part.tags.end(), whole.tags.begin())) << n;
    }
}

// What a player shows of a damaged movie: a tag whose length runs past the end stops the list there
// (a sprite's own list when the damage is inside it); a whole tag that does not read is passed by.
TEST(MovieReader, DamagedMoviesAreReadUpToTheDamage) {
    Movie m = smallMovie(Form::Uncompressed);
    m.tags.push_back(UnknownTag{88, std::vector<uint8_t>(50, 8)});
    const auto whole = MovieWriter::write(m);
    const size_t lastAt = whole.size() - 2 - (2 + 50);  // the unknown tag, before the End tag

    // The last tag's length runs past the end of the movie.
    auto overlong = whole;
    overlong.resize(whole.size() - 2 - 10);
    const Movie longer = MovieReader::read(withLength(overlong, static_cast<uint32_t>(overlong.size())));
    EXPECT_EQ(longer.tags, smallMovie(Form::Uncompressed).tags);
    EXPECT_NE(longer.damage.find(u"tag 88 at offset " + flash::ascii(std::to_string(lastAt)) + u": its length 50 runs past the end"),
              std::u16string::npos)
        << flash::toUtf8(longer.damage);

    // A sprite whose last PlaceObject3 ends before its depth: the sprite keeps its first frame, and
    // the movie's tags after the sprite stand.
    const std::vector<uint8_t> spriteBody = {5, 0, 1, 0,            // id 5, one frame
                                             0x40, 0x00,            // ShowFrame
                                             0x83, 0x11, 0x06, 0x00, 0x01};  // PlaceObject3, 3 bytes: flags, flags, half a depth
    Movie withSprite = smallMovie(Form::Zlib);
    withSprite.tags.insert(withSprite.tags.begin(), UnknownTag{39, spriteBody});
    const Movie sprite = MovieReader::read(MovieWriter::write(withSprite));
    ASSERT_EQ(sprite.tags.size(), 3u);
    const auto& read = std::get<DefineSprite>(sprite.tags[0]);
    EXPECT_EQ(read.id, 5);
    EXPECT_EQ(read.tags, std::vector<Tag>{ShowFrame{}});
    EXPECT_EQ(sprite.tags[1], smallMovie(Form::Zlib).tags[0]);
    EXPECT_NE(sprite.damage.find(u"PlaceObject3 at offset 2: needs 2 bytes"), std::u16string::npos) << flash::toUtf8(sprite.damage);

    // A compressed movie whose stream breaks off in its last tag.
    for (const Form form : {Form::Zlib, Form::Lzma}) {
        Movie big = smallMovie(form);
        std::vector<uint8_t> noise(20000);
        for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        big.tags.push_back(UnknownTag{89, noise});
        auto bytes = MovieWriter::write(big);
        bytes.resize(bytes.size() / 2);
        const Movie cut = MovieReader::read(bytes);
        EXPECT_EQ(cut.tags, smallMovie(form).tags);
        EXPECT_NE(cut.damage.find(u"the compressed body breaks off after "), std::u16string::npos) << flash::toUtf8(cut.damage);
    }
    EXPECT_TRUE(MovieReader::read(whole).damage.empty());
}

// A tag whose length is whole but whose body does not read, in the middle of a movie: passed by,
// recorded, and the code block after it read.
TEST(MovieReader, ADamagedTagInTheMiddleIsPassedByAndTheCodeAfterItIsRead) {
    const AbcFile code = AbcFile::forClasses({{u"game.Main", u"flash.display.MovieClip"}}, {});
    Movie m;
    m.header.frameSize = {0, 2000, 0, 2000};
    m.tags = {FileAttributes{FileAttributes::kActionScript3},
              UnknownTag{70, {0x06, 0x00, 0x01}},                 // PlaceObject3 cut inside its depth
              UnknownTag{36, {1, 0, 9, 1, 0, 1, 0}},              // DefineBitsLossless2 of an unknown format
              DoAbc{true, 1, u"game", code.write()},
              SymbolClass{{{0, u"game.Main"}}},
              ShowFrame{}};
    for (const Form form : {Form::Uncompressed, Form::Zlib, Form::Lzma}) {
        m.header.form = form;
        const Movie read = MovieReader::read(MovieWriter::write(m));
        ASSERT_EQ(read.tags.size(), 4u);
        EXPECT_EQ(read.tags[0], m.tags[0]);
        const auto* abc = read.find<DoAbc>();
        ASSERT_TRUE(abc);
        EXPECT_EQ(AbcFile::read(abc->abc).className(0), u"game.Main");
        EXPECT_EQ(read.tags[2], m.tags[4]);
        EXPECT_EQ(read.tags[3], m.tags[5]);
        // The first damage is named.
        EXPECT_EQ(read.damage.find(u"PlaceObject3 at offset "), 0u) << flash::toUtf8(read.damage);
    }
}

// A PlaceObject3 reads a class name when its flag is set, or for an image without a character id;
// an image with a character id has none.
TEST(MovieReader, PlaceObject3ReadsAClassNameByItsFlagsAsPlayersDo) {
    const uint8_t character = 0x02, className = 0x08, image = 0x10;
    struct Case {
        const char* what;
        uint8_t flags, flags2;
        std::vector<uint8_t> rest;  // after the depth
        std::optional<std::u16string> className;
        std::optional<uint16_t> characterId;
    };
    const std::vector<Case> cases = {
        {"class-name flag", 0, className, {'A', 0}, u"A", std::nullopt},
        {"image, no character", 0, image, {'B', '.', 'C', 0}, u"B.C", std::nullopt},
        {"image and character", character, image, {7, 0}, std::nullopt, 7},
        {"image, character and the flag", character, image | className, {'D', 0, 9, 0}, u"D", 9},
        {"character alone", character, 0, {5, 1}, std::nullopt, 0x105},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> body = {c.flags, c.flags2, 3, 0};
        body.insert(body.end(), c.rest.begin(), c.rest.end());
        Movie m;
        m.tags = {UnknownTag{70, body}, ShowFrame{}};
        const Movie read = MovieReader::read(MovieWriter::write(m));
        ASSERT_EQ(read.tags.size(), 2u) << c.what << ": " << flash::toUtf8(read.damage);
        const auto& place = std::get<PlaceObject>(read.tags[0]);
        EXPECT_EQ(place.depth, 3) << c.what;
        EXPECT_EQ(place.className, c.className) << c.what;
        EXPECT_EQ(place.characterId, c.characterId) << c.what;
        EXPECT_EQ(place.hasImage, (c.flags2 & image) != 0) << c.what;
        EXPECT_TRUE(read.damage.empty()) << c.what;
        // What is written reads back the same.
        EXPECT_EQ(MovieReader::read(MovieWriter::write(read)).tags, read.tags) << c.what;
    }
}

// A header length below the header's own 8 bytes: the length is taken from the data.
TEST(MovieReader, AHeaderLengthBelowEightReadsTheWholeData) {
    for (const Form form : {Form::Uncompressed, Form::Zlib, Form::Lzma}) {
        const Movie m = smallMovie(form);
        for (const uint32_t length : {0u, 7u}) {
            Movie read;
            ASSERT_NO_THROW(read = MovieReader::read(withLength(MovieWriter::write(m), length))) << int(form) << " " << length;
            EXPECT_EQ(read.tags, m.tags) << int(form) << " " << length;
            EXPECT_EQ(read.header.frameSize, m.header.frameSize);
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
