// What a person sees of the loading screens: the small view over the logo, the register view, the
// big loading screen of each lineage at 0, 50 and 100 per cent (with the mole game in lineage B),
// and the progress panel inside a creation screen; the pictures go to the test output.
#include <gtest/gtest.h>

#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/text/TextField.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "loading/MaxLoadingII.h"
#include "loading/MoleGame.h"
#include "loading/RegisterLoading.h"
#include "loading/SmallLoading.h"
#include "preloader/loading/LoadingFixture.h"

namespace {

using edition::EditionId;
using loading::LoadingArt;
using loading::MaxLoading;
using loading_test::LoadingFixture;

// Takes the shared pointer that clip() returns, where the fixture's function of the same name
// takes a raw container pointer.
std::u16string textOf(const std::shared_ptr<flash::display::MovieClip>& clip, const char16_t* name) {
    auto field = LoadingArt::child<flash::text::TextField>(clip.get(), name);
    return field ? field->text() : u"<none>";
}

TEST(LoadingScreenshots, TheSmallViewOverTheLogoAndTheRegisterView) {
    LoadingFixture f;
    f.loadOwnArt();
    auto small = loading::SmallLoading::Instance();
    small->show(true);
    small->setProgress(37);
    // Long enough for loadingMc to have appeared, which the next line insists on before the logo
    // is waited for.
    f.advance(7100);
    ASSERT_TRUE(small->loadingMc());
    // Waits until the logo is almost played out: with 60 frames the condition holds from frame 58.
    // The comparison is >= so that a step past that frame still ends the wait.
    ASSERT_TRUE(f.runUntil([&] { return small->logoMc()->currentFrame() >= small->logoMc()->totalFrames() - 2; }));
    f.shot("small_view");
    small->dispose();

    auto reg = loading::RegisterLoading::instance();
    reg->show();
    reg->setProgress(64);
    f.advance(100);
    f.shot("register_view");
    reg->dispose();
}

TEST(LoadingScreenshots, TheBigScreenOfEachLineageAtZeroHalfAndFull) {
    // One edition stands for each lineage. Both are Portuguese, so the text checked at the end is
    // the same for the two.
    for (EditionId id : {EditionId::PortugueseA, EditionId::PortugueseB}) {
        LoadingFixture f(id, 1280, 720);
        const std::string lineage = id == EditionId::PortugueseA ? "A" : "B";
        // Loaded before Instance() so that the screen has its clip at once and need not wait for a
        // download.
        f.loadModule("mainloading.swf");
        MaxLoading::loadingSusliks = true;
        MaxLoading::showNetTips = true;
        auto screen = MaxLoading::Instance();
        ASSERT_TRUE(screen->clip()) << lineage;
        // No downloaded picture is given, so the class named by url supplies the background.
        screen->addBgToMc(flash::Value(flash::newObject({{u"url", flash::Value(u"asset.loading.MainLoadingBg")}, {u"bg", flash::null}})));
        screen->show(f.stage);
        // The screen is laid out for 1000 x 600 and centred on 1280 x 720, with margins of 140 and
        // 60, so this point is (460, 360) within it.
        f.input().moveTo(600, 420);
        for (int percent : {0, 50, 100}) {
            screen->setProgress(percent);
            // The item takes a fraction while the total takes a whole percent. Dividing by 100.0
            // matters: 50 / 100 in integers would give 0.
            screen->setItemLoaderInfo(percent / 100.0, flash::Value(u"2.png"));
            f.advance(1300);
            f.shot("big_screen_" + lineage + "_" + std::to_string(percent));
        }
        EXPECT_EQ(flash::toUtf8(textOf(screen->clip(), u"loadPro")), "Progresso Total   100%");
        screen->hide();
    }
}

TEST(LoadingScreenshots, TheProgressPanelInsideACreationScreen) {
    LoadingFixture f;
    f.loadModule("mainloadingii.swf");
    // A filled rectangle of the stage's size plays the creation screen, so the picture shows the
    // panel over a solid ground.
    auto creation = flash::create<flash::display::Sprite>();
    auto g = creation->graphics();
    g->beginFill(0x2a3a2a);
    g->drawRect(0, 0, 1000, 600);
    g->endFill();
    f.stage->addChild(creation);
    auto panel = loading::MaxLoadingII::Instance();
    panel->show(creation);
    panel->setProgress(62);
    panel->setItemLoaderInfo(0.4, flash::Value(u"2.png"));
    f.advance(100);
    f.shot("progress_panel");
    panel->hide();
}

}  // namespace
