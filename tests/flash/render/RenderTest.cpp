/*
 * Draws small scenes on a surface of known size and reads pixels back, so that each rendering rule
 * is checked against a colour worked out by hand. Tests that draw make their Player first, build
 * shapes with rectShape(), draw through renderNow() or a player frame, and then sample the
 * surface. Where blending or rounding may shift a channel, channelDistance() allows a small gap.
 * The last two tests pass pixels through the PNG and JPEG codecs and also feed them cut or damaged
 * bytes.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/filters/GlowFilter.h"
#include "flash/render/JpegCodec.h"
#include "flash/render/PngCodec.h"
#include "flash/text/TextField.h"
#include "support/ExpectedPicture.h"
#include "support/TestPaths.h"
#include "support/TestStage.h"

using namespace flash;
using namespace flash::display;

using testsupport::channelDistance;

namespace {

// The rectangle lies at x, y inside the shape's own space while the shape stays at 0, 0, so a
// later setX() or setScaleX() works on top of these numbers.
std::shared_ptr<Shape> rectShape(double x, double y, double w, double h, uint32_t color) {
    auto s = create<Shape>();
    s->graphics()->beginFill(color);
    s->graphics()->drawRect(x, y, w, h);
    return s;
}

}  // namespace

TEST(Render, SceneMatchesTheExpectedImagePixelByPixel) {
    // At 10 frames a second one frame lasts 100 ms, so the single advance(100) below is enough to
    // draw the scene.
    Player player(Player::Clock::Virtual, 10);
    auto stage = testsupport::stageWithSurface(12, 8);
    stage->addChild(rectShape(1, 1, 4, 3, 0xFF0000));
    auto half = create<Sprite>();
    half->addChild(rectShape(3, 2, 4, 3, 0x0000FF));
    // The sprite's alpha mixes its blue half and half with what lies under it: 0x800080 over the
    // red square, the M cells, and 0x8080FF over white, the b cells.
    half->setAlpha(0.5);
    stage->addChild(half);
    auto green = rectShape(8, 1, 3, 6, 0x00FF00);
    auto mask = rectShape(0, 0, 3, 2, 0);
    // The mask covers columns 8 to 10 and rows 3 to 4, so of the six green rows only two show. Its
    // own black fill isn't painted; it would appear as K cells.
    mask->setX(8);
    mask->setY(3);
    stage->addChild(green);
    stage->addChild(mask);
    green->setMask(mask);
    auto dot = rectShape(0, 0, 1, 1, 0x000000);
    dot->setScaleX(2);
    dot->setScaleY(2);
    dot->setX(1);
    dot->setY(5);
    stage->addChild(dot);
    auto tinted = rectShape(6, 6, 2, 2, 0xFFFFFF);
    geom::ColorTransform yellow;
    yellow.setColor(0xFFFF00);
    tinted->setColorAdjust(yellow.adjust());
    stage->addChild(tinted);
    player.advance(100);  // a frame renders into the surface

    const std::map<char, uint32_t> legend = {{'.', 0xFFFFFFFF}, {'R', 0xFFFF0000}, {'M', 0xFF800080},
                                             {'b', 0xFF8080FF}, {'G', 0xFF00FF00}, {'K', 0xFF000000},
                                             {'Y', 0xFFFFFF00}};
    const char* expected[] = {
        "............",  //
        ".RRRR.......",  //
        ".RRMMbb.....",  //
        ".RRMMbb.GGG.",  //
        "...bbbb.GGG.",  //
        ".KK.........",  //
        ".KK...YY....",  //
        "......YY....",  //
    };
    const auto& surface = stage->surface();
    ASSERT_TRUE(surface);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_LE(channelDistance(surface->getPixel32(x, y), legend.at(expected[y][x])), 1)
                << "pixel " << x << "," << y << " expected '" << expected[y][x] << "'";
}

TEST(Render, GradientsFollowTheirBoxSpreadAndInterpolation) {
    Player player;
    auto stage = testsupport::stageWithSurface(300, 30);
    auto bar = [&](double y, const std::u16string& spread, const std::u16string& interpolation) {
        auto s = create<Shape>();
        geom::Matrix box;
        // The gradient box is 100 wide and the bar 300, so the spread decides the colour of the
        // last two thirds.
        box.createGradientBox(100, 10, 0, 0, 0);
        s->graphics()->beginGradientFill(u"linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box.affine(), spread,
                                         interpolation);
        s->graphics()->drawRect(0, 0, 300, 10);
        s->setY(y);
        stage->addChild(s);
    };
    bar(0, u"pad", u"rgb");
    bar(10, u"reflect", u"rgb");
    bar(20, u"pad", u"linearRGB");
    stage->renderNow();
    const auto& px = stage->surface();
    EXPECT_LE(channelDistance(px->getPixel32(0, 5), 0xFFFF0000), 3);
    EXPECT_LE(channelDistance(px->getPixel32(99, 5), 0xFF0000FF), 3);
    EXPECT_LE(channelDistance(px->getPixel32(50, 5), 0xFF800080), 3);   // halfway in plain RGB
    EXPECT_LE(channelDistance(px->getPixel32(250, 5), 0xFF0000FF), 1);  // padded beyond the box
    EXPECT_LE(channelDistance(px->getPixel32(199, 15), 0xFFFF0000), 3);  // reflected back to red
    // Half of full light is about 0xBC once encoded as sRGB, against 0x80 for the plain RGB mix,
    // so a red above 0xB0 tells the two apart.
    EXPECT_GT((px->getPixel32(50, 25) >> 16) & 0xFF, 0xB0u);           // linear light keeps the middle bright
}

TEST(Render, ScaleModesPlaceTheStageOnTheSurface) {
    Player player;
    auto stage = Stage::current();
    stage->setMovieSize(10, 10);
    stage->attachSurface(20, 10);  // showAll: scaled by 1, centred with 5 pixels each side
    stage->addChild(rectShape(0, 0, 10, 10, 0x000000));
    stage->renderNow();
    EXPECT_EQ(stage->surface()->getPixel(4, 5), 0xFFFFFFu);
    EXPECT_EQ(stage->surface()->getPixel(5, 5), 0u);
    EXPECT_EQ(stage->surface()->getPixel(14, 5), 0u);
    EXPECT_EQ(stage->surface()->getPixel(15, 5), 0xFFFFFFu);
    // exactFit stretches each axis on its own, here by 2 across and 1 down, so the black square
    // reaches both side edges.
    stage->setScaleMode(u"exactFit");
    stage->renderNow();
    EXPECT_EQ(stage->surface()->getPixel(0, 0), 0u);
    EXPECT_EQ(stage->surface()->getPixel(19, 9), 0u);
}

TEST(Render, FiltersAndTextShow) {
    Player player;
    auto stage = testsupport::stageWithSurface(60, 40);
    auto glowing = rectShape(10, 10, 10, 10, 0xFF0000);
    glowing->setFilters({create<filters::GlowFilter>(0x0000FF, 1, 6, 6, 2, 1)});
    stage->addChild(glowing);
    auto label = create<text::TextField>();
    label->setText(u"Wg");
    label->setX(30);
    stage->addChild(label);
    stage->renderNow();
    const auto& s = stage->surface();
    EXPECT_EQ(s->getPixel(15, 15), 0xFF0000u);
    // Column 8 is two pixels left of the square. Blue light over white lowers red and leaves blue
    // high, which is what the comparison looks for.
    const uint32_t halo = s->getPixel(8, 15);
    EXPECT_GT(halo & 0xFF, (halo >> 16) & 0xFF);  // blue glow just outside the square
    EXPECT_EQ(s->getPixel(0, 0), 0xFFFFFFu);
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 30; x < 60; ++x) dark += (s->getPixel(x, y) & 0xFF) < 128 ? 1 : 0;
    EXPECT_GT(dark, 10);  // the glyphs drew
    auto hiddenText = create<text::TextField>();
    hiddenText->setText(u"Wg");
    hiddenText->setX(30);
    hiddenText->setY(28);
    hiddenText->setVisible(false);
    stage->addChild(hiddenText);
    stage->renderNow();
    // With false as the last argument the rectangle bounds the pixels that differ from white, so a
    // bottom of 28 or less means row 28 and below are bare.
    EXPECT_LE(s->getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF, false)->bottom(), 28);  // nothing from the hidden one
}

TEST(Render, AMaskCutsWhatTheFiltersSpreadToo) {
    Player player;
    auto stage = testsupport::stageWithSurface(40, 20);
    auto glowing = rectShape(10, 5, 10, 10, 0xFF0000);
    glowing->setFilters({create<filters::GlowFilter>(0x0000FF, 1, 8, 8, 4, 1)});
    // The mask ends at column 22, two past the square's edge at 20, so the cut falls inside the
    // glow and not in the square.
    auto mask = rectShape(0, 0, 22, 20, 0);
    stage->addChild(glowing);
    stage->addChild(mask);
    glowing->setMask(mask);
    stage->renderNow();
    EXPECT_NE(stage->surface()->getPixel(8, 10), 0xFFFFFFu);   // the glow, inside the mask
    EXPECT_EQ(stage->surface()->getPixel(23, 10), 0xFFFFFFu);  // within its reach, but outside the mask
}

TEST(Render, BlendModesCombineEachChannelWithWhatLiesBelow) {
    Player player;
    auto stage = testsupport::stageWithSurface(20, 10);
    // These colours take the formulas to their limits: red adds up to 0xC0 + 0x40, which must stop
    // at 255, and subtracts to a negative number, which must stop at 0. Each colour also has
    // channels on both sides of 128, so both branches of overlay and hardlight run.
    const uint32_t below = 0x4090E0, above = 0xC06020;
    stage->setColor(below);
    auto patch = rectShape(0, 0, 20, 10, above);
    stage->addChild(patch);
    struct Case {
        const char16_t* mode;
        int (*channel)(int s, int b);
    };
    const auto overlay = [](int s, int b) { return b < 128 ? 2 * s * b / 255 : 255 - 2 * (255 - s) * (255 - b) / 255; };
    const Case cases[] = {
        {u"normal", [](int s, int) { return s; }},
        {u"layer", [](int s, int) { return s; }},
        {u"multiply", [](int s, int b) { return s * b / 255; }},
        {u"screen", [](int s, int b) { return s + b - s * b / 255; }},
        {u"lighten", [](int s, int b) { return std::max(s, b); }},
        {u"darken", [](int s, int b) { return std::min(s, b); }},
        {u"difference", [](int s, int b) { return std::abs(s - b); }},
        {u"add", [](int s, int b) { return std::min(255, s + b); }},
        {u"subtract", [](int s, int b) { return std::max(0, b - s); }},
        {u"invert", [](int, int b) { return 255 - b; }},
        {u"overlay", overlay},
        {u"hardlight", [](int s, int b) { return s < 128 ? 2 * s * b / 255 : 255 - 2 * (255 - s) * (255 - b) / 255; }},
        // Alpha and erase act inside a parent's layer; on the stage they draw nothing.
        {u"alpha", [](int, int b) { return b; }},
        {u"erase", [](int, int b) { return b; }},
    };
    for (const auto& c : cases) {
        patch->setBlendModeValue(c.mode);
        stage->renderNow();
        // The expected colour is built a channel at a time. For multiply, red is 192 * 64 / 255 =
        // 48, green 96 * 144 / 255 = 54 and blue 32 * 224 / 255 = 28, giving 0xFF30361C.
        uint32_t expected = 0xFF000000;
        for (int shift : {16, 8, 0})
            expected |= static_cast<uint32_t>(c.channel((above >> shift) & 0xFF, (below >> shift) & 0xFF)) << shift;
        EXPECT_LE(channelDistance(stage->surface()->getPixel32(10, 5), expected), 2) << toUtf8(c.mode);
        EXPECT_EQ(patch->blendModeValue(), c.mode);
    }
    try {
        // Names are matched by case, so the capital M is refused; the patch keeps the mode the
        // loop set last.
        patch->setProperty(u"blendMode", Value(u"Multiply"));
        FAIL() << "a name that is no blend mode was taken";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.errorID(), 2008);
    }
    EXPECT_EQ(patch->blendModeValue(), u"erase");
}

TEST(Render, ScreenshotsArePngFilesThatReadBackAlike) {
    Player player;
    auto stage = testsupport::stageWithSurface(16, 16);
    stage->addChild(rectShape(2, 2, 8, 8, 0x3366CC));
    auto path = testsupport::outputDir("render") / "scene.png";
    stage->screenshot(path.string());
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto decoded = render::PngCodec::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded);
    auto shot = stage->snapshot();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(decoded->getPixel32(x, y), shot->getPixel32(x, y)) << x << "," << y;
    // Bytes that are no complete PNG give no bitmap.
    EXPECT_FALSE(render::PngCodec::decode(bytes.data(), bytes.size() / 2));
    EXPECT_FALSE(render::PngCodec::decode(bytes.data(), 4));
    EXPECT_THROW(stage->screenshot("/nonexistent-dir/shot.png"), IOError);
}

TEST(Render, JpegDecodesIntoAnOpaqueBitmap) {
    // An 8 x 8 orange picture, compressed here with the same library.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress(), which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may move it while it grows, so buffer and size are
    // final only after jpeg_finish_compress(); the caller then releases it with free().
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(8 * 3);
    for (int x = 0; x < 8; ++x) row[x * 3] = 0xFF, row[x * 3 + 1] = 0x80, row[x * 3 + 2] = 0x00;
    // Each call writes one line and moves next_scanline on, so the same row goes in eight times.
    while (info.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);

    auto bd = render::JpegCodec::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(bd);
    EXPECT_FALSE(bd->transparent());
    EXPECT_EQ(bd->width(), 8);
    EXPECT_LE(channelDistance(bd->getPixel32(3, 3), 0xFFFF8000), 3);
    EXPECT_FALSE(render::JpegCodec::decode(bytes.data(), 20));
    std::vector<uint8_t> garbage(bytes);
    // The first 20 bytes stay intact, so the data still start like a JPEG and the decoder gets as
    // far as the damage.
    for (size_t i = 20; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7);
    render::JpegCodec::decode(garbage.data(), garbage.size());  // whatever it yields, it returns
}
