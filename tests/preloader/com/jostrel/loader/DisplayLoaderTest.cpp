// The display loader: pictures and movies from bytes, through the host's patcher, each into a
// domain of its own (lineage A) or into one shared display domain (lineage B).
#include <gtest/gtest.h>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "flash/display/AVM1Movie.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Loader.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/MovieClip.h"
#include "flash/system/ApplicationDomain.h"
#include "preloader/com/jostrel/loader/LoaderStandIns.h"

namespace {

using com::jostrel::loader::DisplayLoader;
using com::jostrel::loader::data::LoaderInfo;
using edition::EditionId;
using flash::Value;
using loader_standins::LoaderFixture;

// Each test loads through a new DisplayLoader, while the fixture supplies the host hooks, the
// running edition and runLoad, which reports when and how a load ended.
class DisplayLoaderTest : public ::testing::Test, protected LoaderFixture {
protected:
    // Loads the bytes and keeps the loader undisposed, as the queue does until the one "complete".
    Value load(const std::string& bytes, std::shared_ptr<DisplayLoader>* kept = nullptr) {
        auto loader = flash::create<DisplayLoader>();
        auto info = flash::create<LoaderInfo>();
        info->setUrl(Value(u"res/a.swf"));
        // runLoad starts the load through the given function and returns its ending: whether it
        // came inside the call, how many "complete" events there were, and the data handed over.
        const Ending ending = runLoad(*loader, [&] { loader->loadFromBytes(loader_standins::bytesOf(bytes), info); });
        EXPECT_FALSE(ending.inside) << "a load from bytes always ends later";
        EXPECT_EQ(ending.completes, 1);
        // Without kept, the loader is released on return while the result lives on in the returned
        // value.
        if (kept) *kept = loader;
        return ending.data;
    }
    // Finds the application domain a loaded root belongs to. It gives null when the root has no
    // loader info, so callers have to check before using it.
    static std::shared_ptr<flash::system::ApplicationDomain> domainOf(const Value& root) {
        auto info = flash::display::LoaderInfo::of(*root.toObject());
        return info ? info->applicationDomain() : nullptr;
    }
};

TEST_F(DisplayLoaderTest, APictureGivesABitmapAndItsPixels) {
    std::shared_ptr<DisplayLoader> loader;
    const Value result = load(loader_standins::picture(3, 2), &loader);
    const auto bitmap = result.as<flash::display::Bitmap>();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 3);
    // The loader's own content is the pixel data, while the event hands out a Bitmap showing those
    // same pixels.
    EXPECT_EQ(loader->content().as<flash::display::BitmapData>(), bitmap->bitmapData());
    loader->dispose();
    // Disposal clears the loader's reference only; the pixels must not be disposed with it, as the
    // Bitmap already handed on still shows them.
    EXPECT_TRUE(loader->content().isNull());
    EXPECT_EQ(bitmap->bitmapData()->height(), 2) << "what was handed on stays usable";
}

TEST_F(DisplayLoaderTest, BytesThatAreNeitherPictureNorMovieGiveNothing) {
    EXPECT_TRUE(load("plain text").isNull());
    // A movie signature alone is not enough: with a broken body the load still completes once,
    // with null as its data.
    EXPECT_TRUE(load("CWS\x0a broken").isNull());
}

TEST_F(DisplayLoaderTest, TheHostsPatchIsWhatLoads) {
    const std::string pictureBytes = loader_standins::picture(5, 5);
    // The hook ignores its input and returns a 5 by 5 picture, so a width of 5 below can only come
    // from the patched bytes.
    hooks.patch = [&](const std::string&) { return pictureBytes; };
    const auto bitmap = load("not a picture until patched").as<flash::display::Bitmap>();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 5);
}

TEST_F(DisplayLoaderTest, AClipIsMarkedWithItsUrl) {
    std::shared_ptr<DisplayLoader> loader;
    const Value root = load(loader_standins::builtMovie("display-a"), &loader);
    const auto clip = root.as<flash::display::MovieClip>();
    ASSERT_TRUE(clip);
    EXPECT_EQ(loader->content().as<flash::display::MovieClip>(), clip);
    // The url given to the loader's info is written onto the clip as a dynamic property, which
    // lets code holding only the clip tell where it came from.
    EXPECT_EQ(clip->getProperty(u"biaoji"), Value(u"res/a.swf"));
}

TEST_F(DisplayLoaderTest, AnOlderMovieComesWrappedInLineageAAndAsItIsInLineageB) {
    const auto wrapped = load(loader_standins::builtMovie("older")).as<flash::display::MovieClip>();
    ASSERT_TRUE(wrapped);
    ASSERT_EQ(wrapped->numChildren(), 1);
    // In lineage A the outer clip holds a runtime Loader, and the old movie is that Loader's
    // content, so two steps lead from the result to the movie.
    const auto shownIn = std::dynamic_pointer_cast<flash::display::Loader>(wrapped->getChildAt(0));
    ASSERT_TRUE(shownIn);
    EXPECT_TRUE(std::dynamic_pointer_cast<flash::display::AVM1Movie>(shownIn->content()));

    // Switches the running edition in the middle of the test; the same bytes now come back without
    // the wrapping clip.
    start(EditionId::PortugueseB);
    EXPECT_TRUE(load(loader_standins::builtMovie("older")).as<flash::display::AVM1Movie>());
}

TEST_F(DisplayLoaderTest, LineageASeparatesDisplayLoadsAndLineageBSharesOneDomain) {
    for (const EditionId id : {EditionId::PortugueseA, EditionId::PortugueseB}) {
        start(id);
        const Value a = load(loader_standins::builtMovie("display-a"));
        // Loaded after display-a, so its domain shows whether the first movie's classes are
        // visible to the second: not in lineage A, but in lineage B, where both share one domain.
        const Value b = load(loader_standins::builtMovie("display-b"));
        const auto domainB = domainOf(b);
        ASSERT_TRUE(domainB);
        EXPECT_EQ(domainB->hasDefinition(u"test.loader.FromA"), id == EditionId::PortugueseB) << static_cast<int>(id);
        // Holds for both lineages: even the shared display domain is a child, so display classes
        // do not land in the framework's own domain.
        EXPECT_EQ(domainB->parentDomain(), DisplayLoader::Context()->applicationDomain)
            << "a child of the framework's domain";
        if (id == EditionId::PortugueseB) {
            const auto hidden = DisplayLoader::tempContext()->requestedContentParent;
            ASSERT_TRUE(hidden);
            // In lineage B the loaded root is placed under the context's requested parent, so it
            // already has a parent when it is handed over.
            EXPECT_EQ(a.as<flash::display::DisplayObject>()->parent(), hidden.get());
            // Two calls have to give the same context, since a new one per call would end the
            // sharing of the domain.
            EXPECT_EQ(DisplayLoader::tempContext(), DisplayLoader::tempContext());
        }
    }
}

}  // namespace
