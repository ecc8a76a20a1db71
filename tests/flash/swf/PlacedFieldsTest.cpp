// What a timeline's placements of the third form give the objects they place: filters made from
// the movie's filter list, blend mode, caching, visibility and clip layers.
#include <gtest/gtest.h>

#include <numbers>

#include "flash/core/Player.h"
#include "flash/display/Loader.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/filters/BevelFilter.h"
#include "flash/filters/BlurFilter.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/ConvolutionFilter.h"
#include "flash/filters/DropShadowFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/filters/GradientBevelFilter.h"
#include "flash/filters/GradientGlowFilter.h"
#include "flash/swf/FilterList.h"
#include "flash/swf/FormatError.h"
#include "flash/utils/ByteArray.h"
#include "support/TestPaths.h"

using namespace flash;
using namespace flash::filters;
using namespace flash::swf;

namespace {

// Gives null both for an index past the end and for a filter of another class, so one ASSERT_TRUE
// on the result checks position and type together.
template <class F>
std::shared_ptr<F> filterAt(const display::DisplayObject& o, size_t i) {
    const auto& list = o.activeFilters();
    return i < list.size() ? std::dynamic_pointer_cast<F>(list[i]) : nullptr;
}

}  // namespace

// Writes each kind of filter into one list and expects the same records back in order. The field
// values sit at the edges of their ranges, so a wrong width, sign or flag bit shows up as a
// difference.
TEST(PlacedFields, EveryFilterKindRoundTripsWithItsFlags) {
    FilterShadow shadow;
    shadow.color = {1, 2, 3, 4};
    // These are 16.16 numbers: 3 << 16 is 3.0, 1 << 20 is 16.0, and 51472 / 65536 is about 0.7854,
    // an eighth of a turn in radians. The blur of -1 sets all 32 bits.
    shadow.blurX = 3 << 16, shadow.blurY = -1, shadow.angle = 51472, shadow.distance = 1 << 20;
    // An 8.8 number, -384 / 256 = -1.5. Its low byte goes first, as 0x80, 0xFE in the layout check
    // below.
    shadow.strength = -384;
    shadow.inner = true, shadow.compositeSource = false, shadow.passes = 31;
    FilterGlow glow;
    glow.knockout = true, glow.passes = 0;
    FilterBevel bevel;
    bevel.colors = {{0, 0, 0, 255}, {255, 255, 255, 128}};
    // The on-top flag takes one bit from the passes, so a bevel has four bits left and 15 is its
    // largest count.
    bevel.onTop = true, bevel.passes = 15;
    FilterBevel gradient;
    gradient.kind = FilterBevel::GradientBevel;
    // A gradient kind stores one ratio for each colour, so both lists need the same length, three
    // here.
    gradient.colors = {{9, 8, 7, 6}, {5, 4, 3, 2}, {1, 1, 1, 1}};
    gradient.ratios = {0, 100, 255};
    gradient.inner = true, gradient.knockout = true;
    FilterConvolution convolution;
    convolution.matrixX = 2, convolution.matrixY = 3;
    // The matrix length is not stored but follows from the two sides, 2 * 3 = 6. The values are
    // exact in 32-bit floats, so comparing with == holds.
    convolution.matrix = {1, -2, 3.5f, 0, 0, -0.25f};
    convolution.divisor = 0, convolution.bias = -7;
    convolution.clamp = false;
    FilterColorMatrix matrix;
    matrix.matrix[0] = 0.5f, matrix.matrix[19] = -255;
    const std::vector<FilterRecord> all = {shadow, FilterBlur{7 << 16, 1 << 15, 3}, glow, bevel, gradient, convolution,
                                           matrix};
    const Bytes bytes = FilterList::write(all);
    EXPECT_EQ(FilterList::read(bytes), all);

    // The drop shadow as the format lays it out: count, id, colour, four 16.16 numbers, an 8.8
    // strength, then inner, knockout, composite source and five bits of passes.
    const Bytes one = FilterList::write({shadow});
    // 1 for the count, 1 for the id, 4 for the colour, 16 for the four numbers, 2 for the strength
    // and 1 for flags and passes make 25.
    ASSERT_EQ(one.size(), 25u);
    EXPECT_EQ((Bytes{one.begin(), one.begin() + 6}), (Bytes{1, 0, 1, 2, 3, 4}));
    // The horizontal blur fills bytes 6 to 9, so the vertical blur of -1 starts at byte 10.
    EXPECT_EQ((Bytes{one.begin() + 10, one.begin() + 14}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((Bytes{one.begin() + 22, one.end()}), (Bytes{0x80, 0xFE, 0x80 | 31}));
}

TEST(PlacedFields, ADamagedListIsAFormatError) {
    const Bytes unknown = {1, 9, 0, 0};
    // Caught by hand because the message must name the unknown id, which EXPECT_THROW cannot
    // check.
    try {
        FilterList::read(unknown);
        FAIL() << "an unknown filter was read";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.message(), u"unknown filter 9");
    }
    Bytes blur = FilterList::write({FilterBlur{}});
    blur[0] = 2;  // a count beyond what follows
    EXPECT_THROW(FilterList::read(blur), CutShortError);
    // The header promises 255 * 255 = 65025 floats, 260100 bytes, yet the list ends after divisor
    // and bias. That has to end as a cut-short error, not as a matrix of made-up values.
    const Bytes convolution = {1, 5, 255, 255, 0, 0, 128, 63, 0, 0, 0, 0};  // a 255 by 255 matrix of nothing
    EXPECT_THROW(FilterList::read(convolution), CutShortError);
}

// Loads the placements movie afresh for each test and keeps its main timeline in root. A failed
// assertion in SetUp makes gtest skip the test body, so the tests may use root without checking
// it.
class PlacedFieldsMovie : public ::testing::Test {
protected:
    void SetUp() override {
        auto loader = create<display::Loader>();
        bool complete = false;
        // Added before loadBytes, so the event cannot come before there is a listener for it.
        loader->contentLoaderInfo()->addEventListener(u"complete", [&](events::Event&) { complete = true; });
        const std::string bytes = testsupport::fileBytes(std::string(VANDREL_BINARY_DIR) +
                                                         "/test-movies/flash/swf/movies/placements.swf");
        loader->loadBytes(utils::ByteArray::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end())));
        stage->addChild(loader);
        ASSERT_TRUE(player.runUntil([&] { return complete; }, 5000));
        root = std::dynamic_pointer_cast<display::MovieClip>(loader->content());
        ASSERT_TRUE(root);
    }
    // Null when no child has the name. The tests dereference the result at once, so the names they
    // use must exist on the movie's first frame.
    std::shared_ptr<display::DisplayObject> named(const char16_t* name) const { return root->getChildByName(name); }

    // Must stay ahead of stage: members are initialised in the order of declaration, so
    // Stage::current() runs with a player already there. The virtual clock moves only when a test
    // advances it.
    Player player{Player::Clock::Virtual, 24};
    std::shared_ptr<display::Stage> stage = display::Stage::current();
    std::shared_ptr<display::MovieClip> root;
};

TEST_F(PlacedFieldsMovie, FiltersCarryTheirValuesAndFlags) {
    auto shadow = filterAt<DropShadowFilter>(*named(u"shadowed"), 0);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->distance, 6);
    EXPECT_NEAR(shadow->angle, 90, 1e-3);  // radians in the movie
    EXPECT_EQ(shadow->color, 0x102030u);
    // The movie holds alpha in one byte, which cannot be exactly one half: 127 / 255 is 0.498 and
    // 128 / 255 is 0.502, hence the tolerance.
    EXPECT_NEAR(shadow->alpha, 0.5, 0.01);
    EXPECT_EQ(shadow->blurX, 3);
    EXPECT_EQ(shadow->blurY, 5);
    EXPECT_EQ(shadow->strength, 1.5);
    EXPECT_EQ(shadow->quality, 2);
    EXPECT_TRUE(shadow->inner && shadow->knockout && shadow->hideObject);

    const auto& hidden = *named(u"hidden");
    // The object is invisible, as the next test checks, but its filters are still made, in the
    // order of the movie's list.
    ASSERT_EQ(hidden.activeFilters().size(), 7u);
    auto glow = filterAt<GlowFilter>(hidden, 0);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color, 0x00FF00u);
    EXPECT_NEAR(glow->alpha, 0.25, 0.01);
    EXPECT_EQ(glow->blurY, 7);
    EXPECT_EQ(glow->strength, 3);
    EXPECT_EQ(glow->quality, 3);
    EXPECT_TRUE(glow->inner);
    EXPECT_FALSE(glow->knockout);
    auto blur = filterAt<BlurFilter>(hidden, 1);
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->blurX, 1.5);
    EXPECT_EQ(blur->quality, 15);
    auto bevel = filterAt<BevelFilter>(hidden, 2);
    ASSERT_TRUE(bevel);
    EXPECT_EQ(bevel->type, u"outer");
    EXPECT_EQ(bevel->highlightColor, 0xFFFF00u);
    EXPECT_NEAR(bevel->highlightAlpha, 0.5, 0.01);
    EXPECT_EQ(bevel->shadowColor, 0x0000FFu);
    EXPECT_NEAR(bevel->angle, 225, 1e-3);
    EXPECT_TRUE(bevel->knockout);
    auto gradientGlow = filterAt<GradientGlowFilter>(hidden, 3);
    ASSERT_TRUE(gradientGlow);
    EXPECT_EQ(gradientGlow->type, u"full");
    EXPECT_EQ(gradientGlow->colors, (std::vector<uint32_t>{0xFF0000, 0x00FF00}));
    // Exact comparison works here, since the byte values 0 and 255 map to exactly 0 and 1. The
    // ratios below keep their 0 to 255 scale.
    EXPECT_EQ(gradientGlow->alphas, (std::vector<double>{0, 1}));
    EXPECT_EQ(gradientGlow->ratios, (std::vector<double>{10, 200}));
    auto gradientBevel = filterAt<GradientBevelFilter>(hidden, 4);
    ASSERT_TRUE(gradientBevel);
    EXPECT_EQ(gradientBevel->type, u"inner");
    EXPECT_EQ(gradientBevel->ratios, (std::vector<double>{0, 255}));
    auto matrix = filterAt<ColorMatrixFilter>(hidden, 5);
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->matrix()[0], 0.5);
    // Entries 4 and 19 are the offsets that end the first and last rows of five. They arrive in
    // colour units, not scaled down to 1.
    EXPECT_EQ(matrix->matrix()[4], 10);
    EXPECT_EQ(matrix->matrix()[19], -20);
    auto convolution = filterAt<ConvolutionFilter>(hidden, 6);
    ASSERT_TRUE(convolution);
    EXPECT_EQ(convolution->matrixX, 3);
    EXPECT_EQ(convolution->matrixY, 1);
    EXPECT_EQ(convolution->matrix, (std::vector<double>{1, 2, 1}));
    EXPECT_EQ(convolution->divisor, 4);
    EXPECT_EQ(convolution->bias, 8);
    EXPECT_FALSE(convolution->preserveAlpha || convolution->clamp);
    EXPECT_EQ(convolution->color, 0xFF00FFu);
    EXPECT_EQ(convolution->alpha, 1);
}

TEST_F(PlacedFieldsMovie, BlendCachingVisibilityAndClipLayersTakeEffect) {
    auto shadowed = named(u"shadowed");
    EXPECT_EQ(shadowed->blendMode(), display::BlendMode::Screen);
    // The script property must give the name that belongs to the native enum value checked above.
    EXPECT_EQ(shadowed->getProperty(u"blendMode").toString(), u"screen");
    EXPECT_TRUE(shadowed->cacheAsBitmap());
    EXPECT_FALSE(named(u"hidden")->visible());
    EXPECT_TRUE(named(u"clip")->isMask());
    EXPECT_EQ(named(u"clip")->clipDepth(), 5);
    EXPECT_EQ(named(u"clipped")->clipMask(), named(u"clip").get());
    EXPECT_EQ(named(u"hidden")->clipMask(), nullptr);  // below the clip layer's own depth
}

TEST_F(PlacedFieldsMovie, AMoveWithoutAFilterListKeepsTheFiltersItHas) {
    auto shadowed = named(u"shadowed");
    // A copy of the shared pointer keeps the filter alive, so the later comparison is by identity
    // and cannot be fooled by a new filter at a reused address.
    const auto before = shadowed->activeFilters().at(0);
    player.advance(2 * 1000.0 / 24);  // a new clip shows its first frame once, then advances
    ASSERT_EQ(root->currentFrame(), 2);
    // Shows that the move of frame 2 did run; otherwise the unchanged filters would prove nothing.
    EXPECT_EQ(shadowed->x(), 30);
    ASSERT_EQ(shadowed->activeFilters().size(), 1u);
    EXPECT_EQ(shadowed->activeFilters()[0], before);  // not made again
    EXPECT_EQ(shadowed->blendMode(), display::BlendMode::Screen);
}
