// A new player's road end to end, for each of the six editions against the stand-in server over
// TLS: the platform's new account logs in, loads the creation files, creates a character on its
// edition's screen, sees the client's progress inside the screen (a screenshot of the hand-off per
// lineage) and reaches the client's ready core with the screen gone; the next start of the app
// with the same account takes the existing-player road.
#include <gtest/gtest.h>

#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/controls/IconButton.h"
#include "e2e/HostLaunchFixture.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/net/SharedObject.h"
#include "flash/ui/InputDriver.h"
#include "loading/MaxLoadingII.h"
#include "preloader/NormalLuncher.h"
#include "preloader/RegisterLuncher.h"
#include "register/ChooseView.h"
#include "register/MainFigureView.h"
#include "register/TwoStepFigureView.h"
#include "standin/client/ClientRecord.h"
#include "standin/login/LoginEnvironment.h"

using preloader::RegisterLuncher;

namespace {

class NewPlayerRoadE2E : public e2etest::HostLaunchFixture {
protected:
    // The screen's native resolution, so that the hand-off's screenshot shows the whole creation screen.
    NewPlayerRoadE2E() {
        auto store = flash::net::SharedObject::getLocal(u"vandrel_settings");
        store->data()->setProperty(u"resHeight", 0);
        store->flush();
        flash::net::SharedObject::forgetAll();
    }
    std::shared_ptr<RegisterLuncher> road() const {
        auto l = launcher();
        return l ? std::dynamic_pointer_cast<RegisterLuncher>(l->newPlayerRoad()) : nullptr;
    }
    bool runTo(RegisterLuncher::State state, double maxMs = 60000) {
        return player.runUntil([&] { return road() && road()->state() == state; }, maxMs);
    }
    void tapOn(const flash::display::DisplayObject& object) {
        const auto stage = flash::display::Stage::current();
        const auto box = object.getBounds(stage);
        input().tap(box->x + box->width / 2, box->y + box->height / 2);
    }
    flash::ui::InputDriver& input() {
        if (!input_) input_ = std::make_unique<flash::ui::InputDriver>(flash::display::Stage::current());
        return *input_;
    }
    // Types the name on the edition's screen and confirms it.
    void createCharacter(const std::shared_ptr<flash::display::DisplayObject>& view, const std::u16string& name) {
        if (auto onePage = std::dynamic_pointer_cast<register_::MainFigureView>(view)) {
            tapOn(*onePage->nameTxt());
            onePage->nameTxt()->setSelection(0, onePage->nameTxt()->length());
            input().key(8);
            input().type(name);
            tapOn(*onePage->confirmBtn());
            return;
        }
        if (auto twoStep = std::dynamic_pointer_cast<register_::TwoStepFigureView>(view)) {
            // The role step's choice, the change to the name step, whose field then has the focus.
            tapOn(*twoStep->chooseView()->confirmBtn());
            player.advance(900);
            input().type(name);
            input().key(13);
            return;
        }
        FAIL() << "no way to create a character on this screen";
    }

private:
    std::unique_ptr<flash::ui::InputDriver> input_;
};

}  // namespace

TEST_F(NewPlayerRoadE2E, EachEditionsNewAccountCreatesACharacterBootsTheClientAndNextTakesTheExistingPlayersRoad) {
    for (size_t i = 0; i < e2etest::kByPlatform.size(); ++i) {
        const auto& e = edition::Editions::get(e2etest::kByPlatform[i]);
        const std::string code = flash::toUtf8(e.code);
        const std::string user = "new-" + platforms[i].id;
        const std::string label = code + " as " + user;
        standin::LoginEnvironment::instance().account = standin::TestAccount{user, e2etest::kNewAccountPassword};
        standin::ClientRecord::reset();

        ASSERT_TRUE(play(i, [&] { return road() && road()->state() == RegisterLuncher::State::Creating; }, 60000))
            << label << "\n" << dump();
        const auto view = road()->creationView();
        ASSERT_TRUE(view && view->stage()) << label;
        player.advance(500);
        const std::u16string name = u"Novo" + flash::fromUtf8(std::to_string(i + 1)) + u"x";
        createCharacter(view, name);
        ASSERT_TRUE(runTo(RegisterLuncher::State::Booting)) << label << "\n" << dump();
        const auto account = server->accounts().find(user);
        ASSERT_TRUE(account && account->hasCharacter) << label;
        EXPECT_EQ(account->nickname, flash::toUtf8(name)) << label;

        // The client's progress shows inside the creation screen, which stays under it.
        const auto panel = loading::MaxLoadingII::Instance();
        ASSERT_TRUE(player.runUntil([&] { return panel->clip() && panel->clip()->parent(); }, 20000)) << label;
        EXPECT_EQ(panel->clip()->parent(), view.get()) << label;
        EXPECT_TRUE(view->stage()) << label;
        if (i == 0 || i == 3) {
            player.advance(1500);
            screenshot("new-player-hand-off-" + code + ".png");
        }

        // The core is ready: the panel, the screen and its backdrop are gone.
        const auto backdrop = road()->backdrop();
        ASSERT_TRUE(player.runUntil([&] { return standin::ClientRecord::last().coreReady(); }, 60000)) << label << "\n" << dump();
        ASSERT_TRUE(player.runUntil([&] { return !road(); }, 5000)) << label;
        EXPECT_FALSE(view->stage()) << label;
        EXPECT_FALSE(backdrop->stage()) << label;
        EXPECT_FALSE(panel->clip()) << label;
        EXPECT_EQ(standin::ClientRecord::last().road.back(), u"coreSetupLoadComplete") << label;
        EXPECT_TRUE(uncaughtLines().empty()) << label << "\n" << dump();
        EXPECT_TRUE(server->errorReports().received().empty()) << label;

        // The next start of the app finds the character: the existing player's road, no creation.
        shell.restartSoon();
        const int starts = shell.starts();
        ASSERT_TRUE(player.runUntil([&] { return shell.starts() == starts + 1 && main(); }, 10000)) << label;
        standin::ClientRecord::reset();
        ASSERT_TRUE(play(i, [&] { return launcher() && launcher()->road() == Loading::Road::ClientBoot; }, 60000))
            << label << "\n" << dump();
        EXPECT_FALSE(road()) << label;
        ASSERT_TRUE(player.runUntil([&] { return standin::ClientRecord::last().coreReady(); }, 60000)) << label;
        EXPECT_TRUE(uncaughtLines().empty()) << label << "\n" << dump();
    }
}
