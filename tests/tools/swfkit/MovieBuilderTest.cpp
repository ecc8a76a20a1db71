// swfkit: descriptions become movies that the reader reads back as described.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "MovieBuilder.h"
#include "support/TestPaths.h"
#include "flash/swf/AbcFile.h"
#include "flash/swf/FilterList.h"
#include "flash/swf/MovieReader.h"
#include "flash/swf/MovieWriter.h"
#include "flash/utils/Compression.h"

using namespace flash::swf;
using nlohmann::json;
using swfkit::MovieBuilder;

namespace {

// Turns JSON descriptions into movies and checks tags, pixels and error texts. Three tests read
// the art.swf that the build left under kBuilt, so the build must have run first; the others call
// MovieBuilder directly, with a description held in the test, and some write and read the movie
// again before checking it. Tags are picked by type with all and then addressed by their order
// among tags of that type, and pixelsOf unpacks a bitmap for comparison byte by byte.
const std::filesystem::path kSources = std::filesystem::path(VANDREL_SOURCE_DIR) / "tests/tools/swfkit/movies";
const std::filesystem::path kBuilt = std::filesystem::path(VANDREL_BINARY_DIR) / "test-movies/tools/swfkit/movies";

// A file that cannot be opened gives an empty vector, not an exception, so a caller that indexes
// the bytes has to check the size first.
std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

json artDescription() {
    std::ifstream in(kSources / "art.json");
    // The last two arguments make a syntax error throw and let the file carry comments.
    return json::parse(in, nullptr, true, true);
}

// The pointers lead into the given list, so the movie must outlive the result. Only this one level
// is searched: what lies inside a sprite is found by passing the sprite's own tags.
template <class T>
std::vector<const T*> all(const std::vector<Tag>& tags) {
    std::vector<const T*> out;
    for (const auto& t : tags)
        if (const auto* v = std::get_if<T>(&t)) out.push_back(v);
    return out;
}

// A movie that places one dot at depth 1 with these extra keys.
json placing(const json& extra) {
    json place = {{"symbol", "dot"}, {"depth", 1}};
    // An extra key of the same name replaces the default, so a case can also change the symbol or
    // the depth.
    for (const auto& [key, value] : extra.items()) place[key] = value;
    // The JSON library takes a braced list of string-and-value pairs as an object and other lists
    // as arrays, so the extra pair of braces is what makes a list of one symbol or one frame.
    return {{"symbols", {{{"name", "dot"}, {"shape", {{"fill", "#000000"}, {"rect", {0, 0, 1, 1}}}}}}},
            {"frames", {{{"place", {place}}}}}};
}

// The premultiplied pixels of a bitmap tag, row by row.
std::vector<uint8_t> pixelsOf(const DefineBitsLossless& bitmap) {
    return flash::utils::inflate(bitmap.data, flash::utils::Wrapper::Zlib, size_t(1) << 20);
}

}  // namespace

TEST(Swfkit, TheBuildWritesTheDescribedMovieInEveryForm) {
    // The build ran swfkit on art.json (ZWS); the same description in the other forms reads back alike.
    const auto built = readFile(kBuilt / "art.swf");
    // Stops the test here when the file is absent, since the next line would otherwise step past
    // the end of an empty vector.
    ASSERT_GE(built.size(), 17u) << "missing " << kBuilt / "art.swf";
    EXPECT_EQ(std::string(built.begin(), built.begin() + 3), "ZWS");
    const Movie described = MovieBuilder::fromFile(kSources / "art.json");
    // Compares with a movie built now from the same description, so an art.swf left from older art
    // fails here.
    EXPECT_EQ(MovieReader::read(built).tags, described.tags);

    for (const char* form : {"FWS", "CWS", "ZWS"}) {
        // Parsed anew for each pass, so that only the form differs between the three movies.
        json d = artDescription();
        d["form"] = form;
        Movie movie = MovieBuilder(d, kSources).build();
        const auto bytes = MovieWriter::write(movie);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), form);
        const Movie back = MovieReader::read(bytes);
        // The length depends on the written bytes and is not known to the built movie. Taking it
        // over lets the next line compare the rest of the header in one go.
        movie.header.fileLength = back.header.fileLength;
        EXPECT_EQ(back.header, movie.header) << form;
        EXPECT_EQ(back.tags, movie.tags) << form;
    }
}

TEST(Swfkit, CodeNamesTheLibraryTheClassesAndThePoolStrings) {
    const Movie m = MovieReader::read(readFile(kBuilt / "art.swf"));
    EXPECT_EQ(m.header.version, 15);
    EXPECT_DOUBLE_EQ(m.header.framesPerSecond(), 30);
    EXPECT_DOUBLE_EQ(m.header.width(), 320);
    EXPECT_EQ(m.header.frameCount, 2);
    ASSERT_TRUE(m.find<FileAttributes>());
    EXPECT_TRUE(m.find<FileAttributes>()->actionScript3());
    EXPECT_EQ(m.find<SetBackgroundColor>()->color.rgb(), 0x203040u);

    const auto* code = m.find<DoAbc>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->name, u"test-swfkit");
    const AbcFile abc = AbcFile::read(code->abc);
    // Has to hold before the classes are addressed by index 0 and 2 below.
    ASSERT_EQ(abc.instances.size(), 3u);
    EXPECT_EQ(abc.className(0), u"demo.Main");
    EXPECT_EQ(abc.baseName(0), u"flash.display.MovieClip");
    EXPECT_EQ(abc.baseName(2), u"flash.display.BitmapData");
    // Entry 0 of an ABC string pool is implied and never stored, so 1 is the first real string.
    EXPECT_EQ(*abc.pool.string(1), u"loadBytes");

    const auto* links = m.find<SymbolClass>();
    ASSERT_TRUE(links);
    ASSERT_EQ(links->symbols.size(), 3u);
    // Character id 0 stands for the main timeline, so this entry makes demo.Main the document
    // class.
    EXPECT_EQ(links->symbols[0].id, 0);
    EXPECT_EQ(links->symbols[0].name, u"demo.Main");
}

TEST(Swfkit, ArtIsWrittenAsDescribed) {
    const Movie m = MovieReader::read(readFile(kBuilt / "art.swf"));

    // The bitmap: premultiplied ARGB pixels of the PNG, row by row.
    const auto bitmaps = all<DefineBitsLossless>(m.tags);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->width, 2);
    // Format 5 stores four bytes for each pixel and has no colour table.
    EXPECT_EQ(bitmaps[0]->format, 5);
    const auto pixels = pixelsOf(*bitmaps[0]);
    // Two rows of two pixels: opaque red and half-clear green, then fully clear and opaque blue.
    // Premultiplying scales the green to its alpha: 255 * 128 / 255 = 128.
    const std::vector<uint8_t> expected = {255, 255, 0, 0, 128, 0, 128, 0, 0, 0, 0, 0, 255, 0, 0, 255};
    EXPECT_EQ(pixels, expected);

    // Shapes: the two-part box and the rectangle that shows the bitmap.
    const auto shapes = all<DefineShape>(m.tags);
    ASSERT_EQ(shapes.size(), 2u);
    const Shape& box = shapes[0]->shape;
    ASSERT_EQ(box.styles.fills.size(), 1u);
    EXPECT_EQ(box.styles.fills[0].color.rgb(), 0xFF0000u);
    // Widths are in twips, 20 to a pixel, so 40 is a line of 2 pixels.
    EXPECT_EQ(box.styles.lines[0].width, 40);
    // Records 0 to 4 belong to the first part. The second part opens with a style change that
    // brings its own style tables, so its fill is looked up there and not in the shape's first
    // table.
    const auto* second = std::get_if<StyleChange>(&box.records[5]);
    ASSERT_TRUE(second && second->newStyles);
    EXPECT_EQ(second->newStyles->fills[0].type, FillStyle::RadialGradient);
    EXPECT_EQ(second->newStyles->fills[0].gradient.records[1].color.a, 128);
    // The format has no circle record, so a round outline is made of quadratic curves; the count
    // runs over both parts of the shape.
    EXPECT_EQ(std::count_if(box.records.begin(), box.records.end(),
                            [](const ShapeRecord& r) { return std::holds_alternative<CurvedEdge>(r); }),
              8);
    // The order is left, right, top, bottom. An outline from 0 to 800 by 0 to 600 twips grows by
    // 20 on each side, half of the line's 40.
    EXPECT_EQ(shapes[0]->bounds, (Rect{-20, 820, -20, 620}));  // half the 2-pixel line around the rectangle
    // The shape refers to its bitmap by character id, so the ids must agree whatever numbers the
    // builder hands out.
    EXPECT_EQ(shapes[1]->shape.styles.fills[0].bitmapId, bitmaps[0]->id);

    const auto texts = all<DefineEditText>(m.tags);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->initialText, u"Olá");
    // Also in twips: 280 / 20 is a font height of 14 pixels.
    EXPECT_EQ(texts[0]->fontHeight, 280);
    // The format counts left as 0, right as 1 and centre as 2.
    EXPECT_EQ(texts[0]->layout->align, 2);
    EXPECT_TRUE(texts[0]->flags & DefineEditText::kNoSelect);
    EXPECT_TRUE(texts[0]->flags & DefineEditText::kReadOnly);

    // The sprite: two labelled frames, named children, a removal.
    const auto sprites = all<DefineSprite>(m.tags);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0]->frameCount, 2);
    const auto labels = all<FrameLabel>(sprites[0]->tags);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->name, u"lit");
    const auto places = all<PlaceObject>(sprites[0]->tags);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0]->name, u"back");
    EXPECT_EQ(places[1]->depth, 2);
    EXPECT_EQ(places[1]->matrix->translateX, 80);
    // Colour multipliers are 8.8 fixed point with 256 for one, so 128 is half opacity.
    EXPECT_EQ(places[2]->colorTransform->alphaMult, 128);
    EXPECT_EQ(all<RemoveObject>(sprites[0]->tags)[0]->depth, 2);

    // The main timeline: one turned, scaled placement, then a labelled second frame.
    const auto mainPlaces = all<PlaceObject>(m.tags);
    ASSERT_EQ(mainPlaces.size(), 1u);
    EXPECT_EQ(mainPlaces[0]->characterId, sprites[0]->id);
    // A quarter turn at scale 2 puts the whole factor into the skew terms: 2 * cos 90 = 0 lands in
    // scaleX and 2 * sin 90 = 2 in rotateSkew0.
    EXPECT_EQ(mainPlaces[0]->matrix->scaleX, 0);
    EXPECT_EQ(mainPlaces[0]->matrix->rotateSkew0, 2 * kFixedOne);
    EXPECT_EQ(all<FrameLabel>(m.tags)[0]->name, u"second");
}

TEST(Swfkit, ABitmapPaintedFromRectanglesAndClassesFromAListFile) {
    testsupport::TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the builder opens it.
    std::ofstream(dir.path() / "classes.json") << R"([{"name": "lib.A", "base": "flash.display.Sprite"}, {"name": "lib.I", "base": ""}])";
    // The bitmap's own fill only serves rectangles that name none; it does not flood the ground.
    // That is why the two right pixels of row 0 are expected to be clear.
    const json d = {
        {"library", "lib"},
        {"classFiles", {"classes.json"}},
        {"classes", {{{"name", "art.Strip"}, {"base", "flash.display.BitmapData"}}}},
        {"documentClass", "lib.A"},
        {"symbols",
         {{{"name", "strip"},
           {"class", "art.Strip"},
           {"bitmap",
            {{"size", {4, 2}},
             {"fill", "#ff0000"},
             {"rects", {{{"rect", {0, 0, 2, 2}}}, {{"rect", {1, 1, 9, 9}}, {"fill", {{"color", "#0000ff"}, {"alpha", 0.5}}}}}}}}}}},
    };
    MovieBuilder builder(d, dir.path());
    const Movie m = builder.build();
    // Lists the files read on the way, by full path. The description came from memory and adds no
    // entry.
    EXPECT_EQ(builder.inputs(), std::vector<std::filesystem::path>{dir.path() / "classes.json"});
    const auto bitmaps = all<DefineBitsLossless>(m.tags);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->width, 4);
    EXPECT_EQ(bitmaps[0]->height, 2);
    // Premultiplied ARGB: red, red, clear, clear / red, half blue over it, half blue cut at the edge, ...
    const auto pixels = pixelsOf(*bitmaps[0]);
    // A rectangle replaces what lies beneath it. At column 1 of row 1 the half blue leaves 128, 0,
    // 0, 128, although opaque red was there before; blending would have kept alpha 255 and some
    // red. The second rectangle reaches beyond the 4 by 2 bitmap and is cut there.
    const std::vector<uint8_t> expected = {255, 255, 0, 0, 255, 255, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,
                                           255, 255, 0, 0, 128, 0, 0, 128, 128, 0, 0, 128, 128, 0, 0, 128};
    EXPECT_EQ(pixels, expected);
    const auto code = all<DoAbc>(m.tags);
    ASSERT_EQ(code.size(), 1u);
    const AbcFile abc = AbcFile::read(code[0]->abc);
    std::vector<std::u16string> names;
    for (size_t i = 0; i < abc.instances.size(); ++i) names.push_back(abc.className(i));
    // The order counts: the description's own class comes before the two from the list file.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"art.Strip", u"lib.A", u"lib.I"}));

    json missing = d;
    missing["classFiles"] = {"absent.json"};
    // Construction and build both stand inside the check, so it does not matter which of them
    // opens the list file.
    EXPECT_THROW(MovieBuilder(missing, dir.path()).build(), std::runtime_error);
}

TEST(Swfkit, ARepeatedFrameMovesItsObjectAlongTheRunAndIncludedArtJoinsTheMovie) {
    testsupport::TempDir dir;
    // The first line of the included file is a comment on purpose: included descriptions may carry
    // them too.
    std::ofstream(dir.path() / "art.json") << R"(// kept apart
        {"classes": [{"name": "art.Bar", "base": "flash.display.MovieClip"}],
         "symbols": [{"name": "fill", "shape": {"fill": "#ff0000", "rect": [0, 0, 100, 10]}},
                     {"name": "bar", "class": "art.Bar", "sprite": {"frames": [
                       {"label": "start", "place": [{"symbol": "fill", "depth": 1, "scaleX": 0.01}], "repeat": 100,
                        "move": [{"depth": 1, "from": {"x": 2, "scaleX": 0.01}, "to": {"scaleX": 1}}]},
                       {"label": "end"}]}}]})";
    const json d = {{"include", {"art.json"}}};
    MovieBuilder builder(d, dir.path());
    const Movie m = builder.build();
    EXPECT_EQ(builder.inputs(), std::vector<std::filesystem::path>{dir.path() / "art.json"});
    const auto sprites = all<DefineSprite>(m.tags);
    ASSERT_EQ(sprites.size(), 1u);
    // The repeated frame counts 100 times and the frame labelled "end" once.
    EXPECT_EQ(sprites[0]->frameCount, 101);
    const auto moves = all<PlaceObject>(sprites[0]->tags);
    ASSERT_EQ(moves.size(), 101u);  // the placement, then one move per frame
    // Without a character id and with the move flag set, the tag changes the object already at
    // that depth instead of placing a new one.
    EXPECT_FALSE(moves[1]->characterId);
    EXPECT_TRUE(moves[1]->move);
    EXPECT_EQ(moves[1]->matrix->scaleX, std::lround(0.01 * kFixedOne));
    // Move k runs from 1 to 100 and stands at (k - 1) / 99 of the way, so both ends are hit
    // exactly. For k = 50 that is 0.01 + 0.99 * 49 / 99 = 0.5, half of kFixedOne.
    EXPECT_EQ(moves[50]->matrix->scaleX, std::lround((0.01 + 0.99 * 49 / 99) * kFixedOne));
    EXPECT_EQ(moves[100]->matrix->scaleX, kFixedOne);
    EXPECT_EQ(moves[100]->matrix->translateX, 2 * kTwipsPerPixel) << "a key that one end gives stays";
    const auto labels = all<FrameLabel>(sprites[0]->tags);
    // The label of a repeated frame is written once, not for each of its 100 repeats.
    ASSERT_EQ(labels.size(), 2u);
    const auto classes = all<SymbolClass>(m.tags);
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->symbols[0].name, u"art.Bar");
}

TEST(Swfkit, PaintedDiscsBlendAndGradientRectanglesRunTopToBottom) {
    // The disc's radius of 8 around the centre covers even the corners, less than 3 pixels away,
    // so no soft edge disturbs the expected values.
    const json d = {{"symbols",
                     {{{"name", "p"},
                       {"bitmap",
                        {{"size", {4, 4}},
                         {"rects", {{{"rect", {0, 0, 4, 4}}, {"fill", "#000000"}, {"fillTo", "#ff0000"}},
                                    {{"circle", {2, 2, 8}}, {"fill", {{"color", "#ffffff"}, {"alpha", 0.5}}}}}}}}}}}};
    const Movie m = MovieBuilder(d, ".").build();
    const auto bitmaps = all<DefineBitsLossless>(m.tags);
    ASSERT_EQ(bitmaps.size(), 1u);
    const auto pixels = pixelsOf(*bitmaps[0]);
    // Row 0 starts near black, row 3 near red; the half-white disc lies over both.
    EXPECT_EQ(pixels[0], 255);
    // The gradient is taken at the middle of each row: row 0 lies at 1/8, red 32, and row 3 at
    // 7/8, red 223. Half white adds 128 to half of that, giving 144 and 240; the tolerance of 2
    // absorbs rounding.
    EXPECT_NEAR(pixels[1], 128 + 16, 2);
    // A row is 4 pixels of 4 bytes, so row 3 starts at byte 3 * 16, and + 1 skips the alpha to
    // reach the red.
    EXPECT_NEAR(pixels[3 * 16 + 1], 128 + 112, 2);
    EXPECT_NEAR(pixels[3 * 16 + 2], 128, 2);
}

TEST(Swfkit, PaintedTextsLieOverTheShapesInTheirBoxWithTheirShadow) {
    const auto painted = [](const json& texts) {
        const json d = {{"symbols",
                         {{{"name", "p"},
                           {"bitmap", {{"size", {120, 30}}, {"rects", {{{"rect", {0, 0, 120, 30}}, {"fill", "#000080"}}}},
                                       {"texts", texts}}}}}}};
        const Movie m = MovieBuilder(d, ".").build();
        return flash::utils::inflate(all<DefineBitsLossless>(m.tags).at(0)->data, flash::utils::Wrapper::Zlib);
    };
    // The same ground without text is the baseline. It needs an explicit empty array, since bare
    // braces would make a null value.
    const auto plain = painted(json::array());
    const auto lit = painted({{{"text", "Olá"}, {"box", {60, 0, 60, 30}}, {"size", 20}, {"color", "#ffffff"},
                               {"bold", true}, {"align", "center"}, {"shadow", "#ff0000"}}});
    ASSERT_EQ(lit.size(), plain.size());
    // Every changed pixel lies in the text's box (its shadow one pixel further); some are near white,
    // some take the shadow's red.
    size_t white = 0, red = 0, outside = 0;
    for (size_t i = 0; i < lit.size(); i += 4) {
        if (std::equal(lit.begin() + i, lit.begin() + i + 4, plain.begin() + i)) continue;
        // i / 4 is the pixel's number and the remainder by 120 its column. The box spans columns
        // 60 to 119 and the full height, so only the left half can show a spill.
        if ((i / 4) % 120 < 60) ++outside;
        if (lit[i + 1] > 200 && lit[i + 2] > 200 && lit[i + 3] > 200) ++white;
        // The ground's blue is 128, so a limit of 120 on blue leaves out pixels that the shadow
        // barely touched.
        if (lit[i + 1] > 150 && lit[i + 2] < 80 && lit[i + 3] < 120) ++red;
        EXPECT_EQ(lit[i], 255);  // the ground stays opaque
    }
    EXPECT_EQ(outside, 0u);
    // Lower limits only, because the exact number of covered pixels depends on how the glyphs are
    // drawn.
    EXPECT_GT(white, 20u);
    EXPECT_GT(red, 5u);
    EXPECT_THROW(painted({{{"text", "x"}, {"box", {0, 0, 10, 10}}, {"align", "justify"}}}), std::runtime_error);
    EXPECT_THROW(painted({{{"text", "x"}}}), std::runtime_error);
}

TEST(Swfkit, PlacementsCarryFiltersClipDepthsBlendModesCachingAndVisibility) {
    const json d = json::parse(R"({
        "symbols": [{"name": "dot", "shape": {"fill": "#000000", "circle": [0, 0, 5]}}],
        "frames": [{"place": [
            {"symbol": "dot", "depth": 1, "clipDepth": 3},
            {"symbol": "dot", "depth": 2, "blendMode": "multiply", "cacheAsBitmap": true, "visible": false,
             "filters": [{"filter": "blur", "blurX": 2.5, "quality": 3},
                         {"filter": "bevel", "type": "full", "shadowColor": "#102030", "angle": 0}]}
        ]}]
    })");
    // Goes through the writer and the reader, so the checks see what the file format really holds,
    // not just what the builder set.
    const Movie m = MovieReader::read(MovieWriter::write(MovieBuilder(d, ".").build()));
    const auto places = all<PlaceObject>(m.tags);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0]->version, 2);  // nothing of the third form
    // The first dot masks what lies above it up to depth 3, which takes in the second dot at depth
    // 2.
    EXPECT_EQ(places[0]->clipDepth, std::optional<uint16_t>(3));
    const PlaceObject& p = *places[1];
    EXPECT_EQ(p.version, 3);
    EXPECT_EQ(p.blendMode, std::optional<uint8_t>(3));  // the format counts multiply as 3
    EXPECT_EQ(p.bitmapCache, std::optional<uint8_t>(1));
    EXPECT_EQ(p.visible, std::optional<uint8_t>(0));
    const auto filters = FilterList::read(p.filters);
    ASSERT_EQ(filters.size(), 2u);
    // Blur sizes are 16.16 fixed point: 2.5 * 65536 = 5 << 15. The description gives no blurY, so
    // it falls back to 4.
    EXPECT_EQ(std::get<FilterBlur>(filters[0]), (FilterBlur{5 << 15, 4 << 16, 3}));
    const auto& bevel = std::get<FilterBevel>(filters[1]);
    EXPECT_EQ(bevel.colors[0], (Rgba{0x10, 0x20, 0x30, 255}));  // the shadow first
    EXPECT_EQ(bevel.colors[1], (Rgba{255, 255, 255, 255}));
    // The type "full" is stored as both flags set.
    EXPECT_TRUE(bevel.onTop && bevel.inner);
    // An angle given as 0 must stay 0 and not be taken for a missing key.
    EXPECT_EQ(bevel.angle, 0);
    EXPECT_EQ(bevel.distance, 4 << 16);
    EXPECT_EQ(bevel.passes, 1);
}

TEST(Swfkit, MistakesInADescriptionAreNamed) {
    struct Case {
        json description;
        std::string message;
    };
    // Several values sit just past a limit: quality 16 where 15 is the highest, width 0 where 1 is
    // the lowest, and clip depth 1 for a placement that is itself at depth 1. A 2 by 2 matrix
    // needs 4 numbers and gets one.
    const std::vector<Case> cases = {
        {{{"colour", "#fff"}}, "unknown key \"colour\""},
        {{{"form", "XWS"}}, "form: is FWS, CWS or ZWS"},
        {{{"documentClass", "Nope"}}, "names a class that \"classes\" does not list"},
        {{{"symbols", {{{"name", "a"}}}}}, "a symbol is one of"},
        {{{"symbols", {{{"name", "a"}, {"shape", {{"fill", "red"}, {"rect", {0, 0, 1, 1}}}}}}}}, "is not #rrggbb"},
        {{{"symbols", {{{"name", "s"}, {"sprite", {{"frames", {{{"place", {{{"symbol", "s"}}}}}}}}}}}}}, "places itself"},
        {{{"frames", {{{"place", {{{"symbol", "ghost"}}}}}}}}, "no symbol named \"ghost\""},
        {{{"symbols", {{{"name", "p"}, {"bitmap", "missing.png"}}}}}, "cannot read PNG"},
        {{{"actionScript", 2}, {"classes", {{{"name", "A"}}}}}, "older script format has no classes"},
        {{{"symbols", {{{"name", "p"}, {"bitmap", {{"size", {0, 4}}}}}}}}, "1 to 8191 pixels"},
        {{{"symbols", {{{"name", "p"}, {"bitmap", {{"size", {2, 2}}, {"pen", 1}}}}}}}, "unknown key \"pen\""},
        {placing({{"clipDepth", 1}}), "a clip depth is a depth above the placement's own"},
        {placing({{"blendMode", "mix"}}), "unknown blend mode"},
        {placing({{"filters", {{{"filter", "sparkle"}}}}}), "\"filter\" is dropShadow, glow"},
        {placing({{"filters", {{{"filter", "bevel"}, {"quality", 16}}}}}), "quality is a whole number from 0 to 15"},
        {placing({{"filters", {{{"filter", "glow"}, {"angle", 3}}}}}), "unknown key \"angle\""},
        {placing({{"filters", {{{"filter", "convolution"}, {"matrixX", 2}, {"matrixY", 2}, {"matrix", {1}}}}}}), "expected 4 numbers"},
        {placing({{"filters", json::array()}}), "filters are a list of 1 to 255 filters"},
    };
    for (const auto& c : cases) {
        try {
            MovieBuilder(c.description, kSources).build();
            // Reached only when no error was thrown. It records the failure without ending the
            // loop, so one run reports each description that was wrongly accepted.
            ADD_FAILURE() << "built " << c.description.dump();
        } catch (const std::runtime_error& e) {
            // The expected text need only occur somewhere in the message, which leaves room for
            // words that say where the mistake lies.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
