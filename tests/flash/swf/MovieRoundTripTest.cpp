// A movie with every tag the runtime reads, written in each form and read back unchanged.
#include <gtest/gtest.h>

#include "flash/swf/AbcFile.h"
#include "flash/swf/MovieReader.h"
#include "flash/swf/MovieWriter.h"
#include "flash/swf/TagWriter.h"

using namespace flash::swf;

namespace {

// Builds one shape that richMovie reuses for its four shape versions. It holds the fullest
// content, with half-transparent colours, gradients, new styles and an extended count, and
// richMovie then strips what an older version cannot store. A feature added here needs a matching
// strip there, or the older versions stop comparing equal.
Shape everyKindOfShape() {
    Shape s;
    FillStyle solid;
    solid.color = {255, 0, 0, 128};
    FillStyle linear;
    linear.type = FillStyle::LinearGradient;
    linear.matrix.scaleX = 3000;
    linear.matrix.scaleY = 3000;
    linear.gradient.records = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 0}}};
    FillStyle radial = linear;
    radial.type = FillStyle::RadialGradient;
    radial.gradient.spreadMode = 1;
    radial.gradient.interpolationMode = 1;
    FillStyle bitmap;
    bitmap.type = FillStyle::ClippedBitmap;
    bitmap.bitmapId = 3;
    bitmap.matrix.translateX = 40;
    s.styles.fills = {solid, linear, radial, bitmap};
    LineStyle thin;
    thin.width = 40;
    thin.color = {0, 0, 255, 255};
    s.styles.lines = {thin};

    // The first five records, from this style change to the curve, use nothing that version 1
    // lacks, because richMovie cuts the list right after them for that version. Keep new styles
    // out of these five.
    StyleChange start;
    start.moveX = -100;
    start.moveY = 200;
    start.fill1 = 1;
    start.line = 1;
    s.records.emplace_back(start);
    s.records.emplace_back(StraightEdge{400, 0});
    s.records.emplace_back(StraightEdge{0, 400});
    // -65535 needs 17 signed bits, the widest delta that an edge record can state, and a delta on
    // both axes takes the general form rather than the horizontal or vertical one.
    s.records.emplace_back(StraightEdge{-65535, 3});
    s.records.emplace_back(CurvedEdge{-200, 0, -200, -400});
    StyleChange restyle;
    restyle.fill0 = 2;
    // An explicit 0 selects no fill and is written out, unlike an unset field, which leaves the
    // current fill as it was.
    restyle.fill1 = 0;
    ShapeStyles more;
    for (int i = 0; i < 300; ++i) more.fills.push_back(solid);  // the extended style count
    restyle.newStyles = more;
    s.records.emplace_back(restyle);
    StyleChange late;
    // Fill indices count from 1, so 300 is the last of the new fills. It needs 9 bits, which only
    // reads back if the index width is renewed together with the styles.
    late.fill1 = 300;
    s.records.emplace_back(late);
    s.records.emplace_back(StraightEdge{1, 1});
    return s;
}

// Only the header's form depends on the argument, so the second test can compare the unpacked
// bodies byte for byte. Character ids are unique: 1 to 4 are shapes, 5 to 8 bitmaps, 9 the text
// and 10 the sprite.
Movie richMovie(Form form) {
    Movie m;
    m.header.form = form;
    m.header.version = 15;
    // Sizes are in twips, 20 to a pixel, so the 11000 stored here comes back from width() as 550.
    m.header.frameSize = {0, 550 * 20, 0, 400 * 20};
    // An 8.8 number: the shift binds first, giving 7680 + 128 = 7808, and 7808 / 256 is the 30.5
    // frames per second checked later.
    m.header.frameRate = 30 << 8 | 128;
    m.header.frameCount = 2;
    m.tags.emplace_back(FileAttributes{FileAttributes::kActionScript3 | FileAttributes::kHasMetadata});
    m.tags.emplace_back(Metadata{u"<rdf:RDF/>"});
    m.tags.emplace_back(SetBackgroundColor{{0x33, 0x66, 0x99, 255}});
    DoAbc code;
    code.name = u"test-library";
    code.abc = AbcFile::forClasses({{u"demo.Main", u"flash.display.MovieClip"}}, {u"loadBytes"}).write();
    m.tags.emplace_back(code);
    // These three bytes are no parseable ABC file, so the tag survives only if its code is carried
    // as raw bytes.
    m.tags.emplace_back(DoAbc{false, 0, u"", {1, 2, 3}});

    for (uint8_t version = 1; version <= 4; ++version) {
        DefineShape shape;
        shape.version = version;
        shape.id = version;
        shape.bounds = {-100, 300, 200, 600};
        // Edge bounds and shape flags exist from version 4 on. Earlier versions keep them at zero,
        // since a value that is never stored could not come back equal.
        shape.edgeBounds = version == 4 ? Rect{-90, 290, 210, 590} : Rect{};
        shape.flags = version == 4 ? 1 : 0;
        shape.shape = everyKindOfShape();
        // Without a stored alpha a colour reads back as opaque, so the 128 and 0 set by
        // everyKindOfShape must become 255 first. The line colour is opaque already and needs no
        // change.
        if (version < 3) {  // colours without alpha
            for (auto& f : shape.shape.styles.fills) {
                f.color.a = 255;
                for (auto& g : f.gradient.records) g.color.a = 255;
            }
            for (auto& r : shape.shape.records)
                if (auto* c = std::get_if<StyleChange>(&r); c && c->newStyles)
                    for (auto& f : c->newStyles->fills) f.color.a = 255;
        }
        if (version == 1) {  // no extended counts and no new styles
            shape.shape.records.resize(5);
        }
        if (version == 4) {
            LineStyle fancy;
            fancy.width = 60;
            fancy.flags = LineStyle::kMiterJoin | 0x0002;
            // An 8.8 limit of 3.0, stored only for miter joins, so it depends on the join flag set
            // just above.
            fancy.miterLimit = 3 << 8;
            FillStyle focal = shape.shape.styles.fills[2];
            focal.type = FillStyle::FocalRadialGradient;
            focal.gradient.focalPoint = -128;
            fancy.fill = focal;
            shape.shape.styles.lines.push_back(fancy);
        }
        m.tags.emplace_back(shape);
    }
    // Bitmap data stays packed and opaque: neither byte run here is a complete zlib stream, so
    // nothing on the way may try to inflate it.
    m.tags.emplace_back(DefineBitsLossless{2, 5, 5, 2, 2, 0, {0x78, 0x9C, 1, 2, 3}});
    m.tags.emplace_back(DefineBitsLossless{1, 6, 3, 1, 1, 15, {9, 9}});
    m.tags.emplace_back(DefineBitsJpeg{2, 7, {0xFF, 0xD8, 0xFF, 0xD9}, {}});
    m.tags.emplace_back(DefineBitsJpeg{3, 8, {0xFF, 0xD8, 0xFF, 0xD9}, {0x78, 0x9C}});

    DefineEditText text;
    text.id = 9;
    text.bounds = {0, 2000, 0, 400};
    text.flags = DefineEditText::kWordWrap | DefineEditText::kMultiline | DefineEditText::kHtml;
    text.fontClass = u"DejaVu Sans";
    text.fontHeight = 240;
    text.color = {10, 20, 30, 255};
    text.maxLength = 50;
    text.layout = DefineEditText::Layout{2, 20, 40, 10, -5};
    text.variableName = u"";
    // The accented letter is one UTF-16 unit but two bytes in UTF-8, so a mix-up of character
    // count and byte length would show.
    text.initialText = u"Olá <b>mundo</b>";
    m.tags.emplace_back(text);

    DefineSprite sprite;
    sprite.id = 10;
    sprite.frameCount = 2;
    sprite.tags.emplace_back(FrameLabel{u"start", false});
    PlaceObject place;
    place.depth = 1;
    place.characterId = 1;
    place.name = u"body";
    place.matrix = Matrix{kFixedOne * 2, kFixedOne, 0, 0, 200, -200};
    sprite.tags.emplace_back(place);
    sprite.tags.emplace_back(ShowFrame{});
    sprite.tags.emplace_back(FrameLabel{u"end", true});
    sprite.tags.emplace_back(RemoveObject{1});
    sprite.tags.emplace_back(UnknownTag{12, {0}});  // frame script of the older format, kept raw
    sprite.tags.emplace_back(ShowFrame{});
    m.tags.emplace_back(sprite);

    PlaceObject rich;
    rich.version = 3;
    rich.depth = 2;
    rich.characterId = 10;
    rich.className = u"demo.Thing";
    rich.colorTransform = ColorTransform{128, 256, 256, 200, 10, -10, 0, 0};
    rich.ratio = 7;
    rich.clipDepth = 5;
    // The list has no length of its own, so a reader must walk its filters to find where the blend
    // mode begins. A wrong byte count here would shift the fields that follow.
    rich.filters = {1, 1, 0, 0, 4, 0, 0, 0, 4, 0, 1};  // a count, then one blur: its id and 9 bytes
    rich.blendMode = 3;
    rich.bitmapCache = 1;
    rich.visible = 1;
    rich.backgroundColor = Rgba{1, 2, 3, 4};
    m.tags.emplace_back(rich);
    // Id 0 stands for the main timeline, and 10 is the sprite defined above.
    m.tags.emplace_back(SymbolClass{{{0, u"demo.Main"}, {10, u"demo.Thing"}}});
    m.tags.emplace_back(ShowFrame{});
    // With move set and no character id, this changes the object that the previous frame left at
    // depth 2.
    PlaceObject moved;
    moved.depth = 2;
    moved.move = true;
    moved.matrix = Matrix{};
    m.tags.emplace_back(moved);
    // A short header has six bits for the length and keeps 63 as the mark of a long one, so 70
    // bytes force the long form.
    m.tags.emplace_back(UnknownTag{999, std::vector<uint8_t>(70, 0xAB)});  // long tag header
    m.tags.emplace_back(ShowFrame{});
    return m;
}

// The first tag that differs, by index and code, rather than a dump of every record.
std::string firstDifference(const std::vector<Tag>& a, const std::vector<Tag>& b) {
    // The common prefix is compared before the counts, so a dropped or inserted tag is reported
    // where the lists part.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!(a[i] == b[i])) return "tag " + std::to_string(i) + " (code " + std::to_string(TagWriter::codeOf(a[i])) + ")";
    if (a.size() != b.size()) return "tag count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    return "";
}

}  // namespace

TEST(MovieRoundTrip, EveryFormReadsBackIdentically) {
    for (Form form : {Form::Uncompressed, Form::Zlib, Form::Lzma}) {
        const Movie movie = richMovie(form);
        const auto bytes = MovieWriter::write(movie);
        const char* signature = form == Form::Uncompressed ? "FWS" : form == Form::Zlib ? "CWS" : "ZWS";
        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 3), signature);
        const Movie back = MovieReader::read(bytes);
        EXPECT_EQ(firstDifference(back.tags, movie.tags), "") << signature;
        Movie expected = movie;
        // The writer works out the length, so richMovie leaves it unset. It is copied over here to
        // compare the rest of the header, then checked by itself against the unpacked size.
        expected.header.fileLength = back.header.fileLength;
        EXPECT_EQ(back.header, expected.header) << signature;
        // The length field is the unpacked length, header included.
        EXPECT_EQ(back.header.fileLength, MovieReader::unpack(bytes).bytes.size() + 8);
        EXPECT_DOUBLE_EQ(back.header.framesPerSecond(), 30.5);
        EXPECT_DOUBLE_EQ(back.header.width(), 550);
    }
}

TEST(MovieRoundTrip, TheSameMovieUnpacksToOneBodyInEveryForm) {
    const auto plain = MovieReader::unpack(MovieWriter::write(richMovie(Form::Uncompressed)));
    for (Form form : {Form::Zlib, Form::Lzma}) {
        const auto packed = MovieWriter::write(richMovie(form));
        // Signature and length sit in the 8 header bytes that unpack leaves out, so the bodies can
        // match although the forms differ.
        EXPECT_EQ(MovieReader::unpack(packed).bytes, plain.bytes);
        EXPECT_LT(packed.size(), plain.bytes.size());
    }
}
