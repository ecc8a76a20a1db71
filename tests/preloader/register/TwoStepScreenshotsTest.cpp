// What a person sees of the two-step creation screen in each lineage-B edition: the role step, the
// change half way to the name step, the name step, a refused name, and the hand-off with the
// client's progress panel inside the screen; the pictures go to the test output folder "creation".
#include <gtest/gtest.h>

#include "com/jostrel/ui/controls/IconButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "edition/Editions.h"
#include "flash/core/Math.h"
#include "flash/core/Utf8.h"
#include "flash/display/Graphics.h"
#include "flash/display/Shape.h"
#include "loading/MaxLoadingII.h"
#include "preloader/register/CreationFixture.h"
#include "register/ChooseView.h"
#include "register/RoleItem.h"
#include "register/InputNameView.h"
#include "register/TwoStepFigureView.h"

using creation_test::CreationFixture;
using edition::EditionId;

TEST(TwoStepScreenshots, TheScreenOfEachLineageBEditionFromRoleToHandOff) {
    for (EditionId id : {EditionId::PortugueseB, EditionId::EnglishB, EditionId::EnglishB2}) {
        CreationFixture f(id);
        const std::string code = flash::toUtf8(edition::Editions::get(id).code);
        flash::Math::seedRandom(3);
        f.loadArt();
        f.registerStyles();
        // The road's black backdrop under the screen.
        auto backdrop = flash::create<flash::display::Shape>();
        backdrop->graphics()->beginFill(0x000000, 1);
        backdrop->graphics()->drawRect(0, 0, 1400, 800);
        f.stage->addChild(backdrop);
        auto view = f.makeTwoStepView();
        // Lineage B's progress panel stands above the screen's origin: the screen goes down far
        // enough for both to show, and to the middle of the stage.
        view->setX(200);
        view->setY(248);
        // Another role than the one drawn first in the English editions, picked on its card.
        if (id != EditionId::PortugueseB) {
            const auto card = view->chooseView()->roleList()[id == EditionId::EnglishB ? 2 : 0]->getBounds(f.stage);
            f.input->tap(card->x + 50, card->y + 110);
        }
        f.advance(500);  // the selection's fades have run
        f.shot(code + "_1_role_step");

        f.tapOn(view->chooseView()->confirmBtn());
        f.advance(350);
        f.shot(code + "_2_change_half_way");
        f.advance(600);
        ASSERT_TRUE(view->inputNameView()->visible()) << code;
        f.input->type(u"abc");
        f.shot(code + "_3_name_step");

        f.input->key(13);
        f.shot(code + "_4_name_error");

        f.input->type(u"d");
        f.tapOn(view->inputNameView()->enterGame());
        ASSERT_TRUE(f.runUntil([&] { return f.completions == 1; })) << code;
        auto panel = loading::MaxLoadingII::Instance();
        panel->show(view);
        panel->setProgress(42);
        panel->setItemLoaderInfo(0.6, flash::Value(u"2.png"));
        f.shot(code + "_5_handed_off");
        panel->hide();
        view->dispose();
    }
}
