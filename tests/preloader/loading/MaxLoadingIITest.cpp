// The progress panel inside character creation: its clip placed per edition in the container it
// is shown in, its texts, the notice child per lineage, its module asked for or arriving after hide.
#include <gtest/gtest.h>

#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoadingII.h"
#include "preloader/loading/LoadingFixture.h"

namespace {

using edition::EditionId;
using flash::Value;
using loading::MaxLoadingII;
using loading_test::barFrame;
using loading_test::LoadingFixture;
using loading_test::textOf;

TEST(MaxLoadingII, EachEditionPlacesThePanelAndWritesItsTexts) {
    struct Case { EditionId id; double x, y; bool notice; const char* total; const char* item; };
    // Lineage A places the panel at (200, 110) without the notice child, lineage B at (173, -248)
    // with it. Both English editions of lineage B are expected to show the Turkish texts. The
    // escapes are the two UTF-8 bytes of the dotted capital I; the letter l after them is no hex
    // digit, so the escape ends there.
    for (const auto& c : std::vector<Case>{
             {EditionId::PortugueseA, 200, 110, false, "Progresso Total   1%", "     Progresso0%"},
             {EditionId::TurkishA, 200, 110, false, "Genel \xC4\xB0lerleme   %1", "     \xC4\xB0lerle%0"},
             {EditionId::EnglishA, 200, 110, false, "Total Progress   1%", "  Progress  0%"},
             {EditionId::PortugueseB, 173, -248, true, "Progresso Total   1%", "     Progresso0%"},
             {EditionId::EnglishB, 173, -248, true, "Genel \xC4\xB0lerleme   %1", "     \xC4\xB0lerle%0"},
             {EditionId::EnglishB2, 173, -248, true, "Genel \xC4\xB0lerleme   %1", "     \xC4\xB0lerle%0"}}) {
        LoadingFixture f(c.id);
        f.loadModule("mainloadingii.swf");
        auto creation = flash::create<flash::display::Sprite>();
        f.stage->addChild(creation);
        auto panel = MaxLoadingII::Instance();
        panel->show(creation);
        auto clip = panel->clip();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->parent(), creation.get());
        EXPECT_EQ(clip->x(), c.x);
        EXPECT_EQ(clip->y(), c.y);
        EXPECT_EQ(loading::LoadingArt::child<flash::display::DisplayObject>(clip.get(), u"notice")->visible(), c.notice);
        // Nothing has been reported yet: the total starts at 1 per cent and the item at 0.
        EXPECT_EQ(flash::toUtf8(textOf(clip.get(), u"loadPro")), c.total) << int(c.id);
        EXPECT_EQ(flash::toUtf8(textOf(clip.get(), u"childLoadPro")), c.item) << int(c.id);
        // Both values test the limits of the bars: 142 is held at the last frame, 100, and 0.999
        // is cut to 99 instead of being rounded up.
        panel->setProgress(142);
        panel->setItemLoaderInfo(0.999, Value(u"x"));
        EXPECT_EQ(barFrame(clip.get(), u"progressBarMc"), 100);
        EXPECT_EQ(barFrame(clip.get(), u"childProgressBarMc"), 99);
        panel->hide();
        EXPECT_FALSE(clip->parent());
        EXPECT_EQ(creation->parent(), f.stage.get()) << "the creation screen stays";
        // Hiding gave up the singleton, so this call builds a new panel with a clip of its own. It
        // is hidden as well, so that the next edition does not inherit it.
        auto next = MaxLoadingII::Instance();
        EXPECT_NE(next, panel);
        EXPECT_NE(next->clip(), clip);
        next->hide();
    }
}

TEST(MaxLoadingII, WithoutItsModuleThePanelAsksForItAndALateArrivalAfterHideChangesNothing) {
    LoadingFixture f;
    f.holdModules();
    auto creation = flash::create<flash::display::Sprite>();
    auto panel = MaxLoadingII::Instance();
    panel->show(creation);
    panel->setProgress(20);
    ASSERT_TRUE(f.runUntil([&] { return panel->clip() != nullptr; }));
    EXPECT_EQ(panel->clip()->parent(), creation.get());
    // Exactly one request went out, for the panel's own module.
    EXPECT_EQ(f.hooks.fetched, std::vector<std::u16string>{LoadingFixture::mainloadingiiUrl()});
    panel->hide();

    // A second fixture brings a domain without the module, so the panel has to ask again. The
    // container from above is empty by now and is used once more.
    LoadingFixture g;
    g.holdModules();
    auto late = MaxLoadingII::Instance();
    late->show(creation);
    late->hide();
    // Gives the download time to land after the hide; the container must still have no children.
    g.advance(300);
    EXPECT_FALSE(late->clip());
    EXPECT_EQ(creation->numChildren(), 0);
}

}  // namespace
