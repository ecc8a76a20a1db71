// Movies whose timelines place filters, clip layers and blend modes, drawn and compared with the
// pictures reviewed by eye under pictures/.
#include <gtest/gtest.h>

#include <algorithm>

#include "flash/core/Player.h"
#include "flash/display/Loader.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/Stage.h"
#include "flash/render/Renderer.h"
#include "flash/utils/ByteArray.h"
#include "support/ExpectedPicture.h"
#include "support/TestPaths.h"
#include "support/TestStage.h"

using namespace flash;
using namespace flash::display;

namespace {

// The movies come from the build tree, the reviewed pictures from the source tree.
const std::filesystem::path kMovies = std::filesystem::path(VANDREL_BINARY_DIR) / "test-movies/flash/render/movies";
const std::filesystem::path kPictures = std::filesystem::path(VANDREL_SOURCE_DIR) / "tests/flash/render/pictures";

// The movie's first frame on a surface of its size, as the stage keeps it; "" when it matches the
// reviewed picture and a full redraw alike.
std::string drawnAsReviewed(const std::string& movie, int width, int height) {
    Player player(Player::Clock::Virtual, 24);
    auto stage = testsupport::stageWithSurface(width, height);
    auto loader = create<Loader>();
    bool complete = false;
    // The listener is in place before loadBytes(), so the event can't be missed however early it
    // comes.
    loader->contentLoaderInfo()->addEventListener(u"complete", [&](events::Event&) { complete = true; });
    const std::string bytes = testsupport::fileBytes(kMovies / (movie + ".swf"));
    loader->loadBytes(utils::ByteArray::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    stage->addChild(loader);
    // Loading finishes while the player runs, so the wait drives the player until the flag is set
    // or 5000 has passed. Without the check a blank stage would be compared.
    if (!player.runUntil([&] { return complete; }, 5000)) return "the movie did not load";
    stage->renderNow();

    // Checked before the picture, so a fault in partial repainting is reported as such and not as
    // a wrong picture.
    auto full = create<BitmapData>(width, height, false, 0xFF000000);
    render::Renderer::renderStage(*stage, *full, stage->stageToSurface());
    const auto kept = stage->surface()->pixels(), redrawn = full->pixels();
    // Rows are compared one by one, width pixels each and without tolerance, so nothing depends on
    // one row following the last in memory.
    for (int y = 0; y < height; ++y)
        if (!std::equal(kept.row(y), kept.row(y) + width, redrawn.row(y))) return "the kept surface differs from a full redraw";
    // The movie name picks the picture too, so a test's .swf and .png share one name. An empty
    // result goes on to the caller as a match.
    return testsupport::differsFromPicture(*stage->surface(), kPictures / (movie + ".png"), "timeline-pictures");
}

}  // namespace

TEST(TimelinePictures, ShadowsAndGlowsWithTheirFlags) {
    EXPECT_EQ(drawnAsReviewed("filters-glows", 240, 120), "");
}

TEST(TimelinePictures, BevelsBlursAndMatrixFilters) {
    EXPECT_EQ(drawnAsReviewed("filters-bevels", 240, 120), "");
}

TEST(TimelinePictures, ClipLayersMaskTheirDepthsAndNest) {
    EXPECT_EQ(drawnAsReviewed("masks", 240, 120), "");
}

TEST(TimelinePictures, EachBlendModeOverAColouredGround) {
    EXPECT_EQ(drawnAsReviewed("blends", 200, 150), "");
}

TEST(TimelinePictures, AlphaAndEraseActInsideALayerOnly) {
    EXPECT_EQ(drawnAsReviewed("layers", 300, 60), "");
}
