// What a person sees of the one-page creation screen in each lineage-A edition: as it opens, after
// the service refused the name, while the create request is pending, and handed off with the
// client's progress panel inside it; the pictures go to the test output folder "creation".
#include <gtest/gtest.h>

#include "edition/Editions.h"
#include "flash/core/Math.h"
#include "flash/core/Utf8.h"
#include "gameserver/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "loading/MaxLoadingII.h"
#include "preloader/register/CreationFixture.h"
#include "register/MainFigureView.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/text/FilterFrameText.h"

using creation_test::CreationFixture;
using creation_test::kCreatePath;
using edition::EditionId;
using gameserver::ScriptedAnswer;
using register_::CreationSteps;

TEST(CreationScreenshots, TheScreenOfEachLineageAEditionOpenRefusedPendingAndHandedOff) {
    for (EditionId id : {EditionId::PortugueseA, EditionId::TurkishA, EditionId::EnglishA}) {
        CreationFixture f(id);
        const std::string code = flash::toUtf8(edition::Editions::get(id).code);
        loading::MaxLoading::showNetTips = id == EditionId::PortugueseA;  // as each launcher sets it
        flash::Math::seedRandom(7 + static_cast<uint64_t>(id));  // a different first role in each
        f.loadArt();
        f.registerStyles();
        auto view = f.makeView();
        f.shot(code + "_1_open");

        gameserver::GameAccount bea;
        bea.user = "bea";
        bea.userId = 10002;
        bea.hasCharacter = true;
        bea.nickname = flash::toUtf8(view->nameTxt()->text());
        f.server->accounts().put(bea);
        f.tapOn(view->confirmBtn());
        ASSERT_TRUE(f.runUntil([&] { return view->confirmBtn()->enable(); })) << code;
        f.shot(code + "_2_refused");

        f.tapOn(view->nameTxt());
        f.input->key(35);  // End
        f.input->key(8);   // one letter less, then another
        f.input->type(u"x");
        f.server->scriptRoute(kCreatePath, {ScriptedAnswer::withFault(gameserver::Fault::delayed(std::chrono::milliseconds(600)))});
        f.input->key(13);
        ASSERT_EQ(view->state(), CreationSteps::State::Pending) << code;
        f.shot(code + "_3_pending");

        ASSERT_TRUE(f.runUntil([&] { return f.completions == 1; })) << code;
        auto panel = loading::MaxLoadingII::Instance();
        panel->show(view);
        panel->setProgress(42);
        panel->setItemLoaderInfo(0.6, flash::Value(u"2.png"));
        f.shot(code + "_4_handed_off");
        panel->hide();
        view->dispose();
    }
}
