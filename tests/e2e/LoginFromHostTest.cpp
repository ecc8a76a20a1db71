// The login road from the host over TLS, for each real edition on its platform's server: a login
// that waits in the queue (its view, repeats at the delays of the place on the virtual clock) and
// then succeeds, the md5 table filled from the tables the server writes of what it serves, the
// small loading view at 50 per cent; and each edition's refusal with its text and the return step.
#include <gtest/gtest.h>

#include "Loading.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "e2e/HostLaunchFixture.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/net/navigateToURL.h"
#include "flash/text/TextField.h"
#include "gameserver/Content.h"
#include "gameserver/LoginReply.h"
#include "loading/LoadingArt.h"
#include "loading/SmallLoading.h"
#include "queue/LoginQueueView.h"

using com::jostrel::ui::ComponentSetting;
using e2etest::kByPlatform;
using flash::Value;
using gameserver::LoginReply;
using Road = Loading::Road;

namespace {

// Helpers that read the login's results from the server's request log, the launcher's views and
// the md5 table. The index they take is the place in kByPlatform, which has to match the place in
// platforms.
class LoginFromHost : public e2etest::HostLaunchFixture {
protected:
    std::string code(size_t i) const { return flash::toUtf8(edition::Editions::get(kByPlatform[i]).code); }
    std::string service(size_t i) const { return "/" + platforms[i].id + "/s1/service/"; }
    size_t logins(size_t i) const { return server->requests().countOf(service(i) + "login2"); }
    std::u16string queueText(const std::u16string& name) const {
        auto view = std::dynamic_pointer_cast<queue::LoginQueueView>(launcher()->queueView());
        auto field = view ? std::dynamic_pointer_cast<flash::text::TextField>(view->panel()->getChildByName(name)) : nullptr;
        return field ? field->text() : u"<none>";
    }
    static std::u16string percentText() {
        const auto view = loading::SmallLoading::Instance();
        const auto holder =
            loading::LoadingArt::child<flash::display::DisplayObjectContainer>(view->loadingMc().get(), u"PercentageMc");
        const auto text = loading::LoadingArt::child<flash::text::TextField>(holder.get(), u"txtPercent");
        return text ? text->text() : u"<none>";
    }
    // The md5 table's entry of a name below the resource root: "md5/size" in lineage A, the md5 in B.
    static std::string entryOf(const std::string& name) {
        // The table is keyed by the full address, so the name is joined to the resource root that
        // the launcher set from its config. Before the config is read the key would be a different
        // one.
        const Value key(ComponentSetting::RESOURCE_PATH->toString() + flash::fromUtf8(name));
        const Value entry = ComponentSetting::md5Dic()->get(key);
        // The type of the stored value picks the form, not the edition: a FileVo gives md5 and
        // size, a plain string the md5. An entry of the wrong type for a lineage therefore fails
        // the comparison in the test.
        if (auto vo = entry.as<com::jostrel::ui::vo::FileVo>()) return flash::toUtf8(vo->md5) + "/" + std::to_string(vo->size);
        return entry.isString() ? flash::toUtf8(entry.asString()) : "<none>";
    }
};

}  // namespace

TEST_F(LoginFromHost, EachEditionWaitsInTheQueueThenLogsInWithTheServedTablesEntered) {
    for (size_t i = 0; i < kByPlatform.size(); ++i) {
        const auto& p = platforms[i];
        const std::string label = code(i) + " on " + p.id;
        const bool lineageA = edition::Editions::get(kByPlatform[i]).lineage == edition::Lineage::A;
        const std::string res = "/" + p.id + "/s1/res/";
        // publish() returns the text that the table entry is later compared with. The files have
        // to be on the server before play(), since the tables the launcher fetches list what is
        // served.
        const std::string movie = server->resources().publish(res + "ui/" + p.language + "/swf/main.swf", "movie " + p.id);
        const std::string picture = server->resources().publish(res + "ui/" + p.language + "/bg.png", gameserver::filledBytes(3000));
        const std::string checked = lineageA ? "" : server->resources().publishChecked(res + "core/c.swf", "CWS " + p.id);
        // The replies are used up in order, one per login request: place 350 with 90000 ms to wait
        // and 900 in the queue, then place 150 with no time known, then success. That makes the
        // three logins counted below.
        server->accounts().setLoginScript("ana", {LoginReply::queue(350, 90000, 900), LoginReply::queue(150, -2, 400),
                                                  LoginReply::success()});
        // The log is emptied for each edition, so the counts of logins and tables below belong to
        // this run alone.
        server->clearRequests();

        ASSERT_TRUE(play(i, Road::Queued)) << label << "\n" << dump();
        const double first = player.timeMs();
        EXPECT_EQ(queueText(u"countTxt"), u"900") << label;
        // 90000 ms are one and a half minutes, which the view shows as 2 followed by the edition's
        // word for minutes. The second reply's -2 gives the estimating text instead of a number.
        EXPECT_EQ(queueText(u"timeTxt"), u"2" + edition::launcher().queueMinutesText) << label;
        const auto stage = flash::display::Stage::current();
        // The last child is drawn on top, so this shows that nothing covers the queue view.
        EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), launcher()->queueView()) << label;
        if (i == 0 || i == 4) screenshot("queue-" + code(i) + ".png");

        // Place 350 sends again after 30 s, place 150 after 10 s; the reply's trip aside.
        ASSERT_TRUE(player.runUntil([&] { return queueText(u"countTxt") == u"400"; }, 60000)) << label;
        const double second = player.timeMs();
        // The small allowance absorbs rounding in the clock's fractions. The upper bound leaves
        // one second for the reply's trip after the 30 s wait.
        EXPECT_GE(second - first, 30000 - 0.01) << label;
        EXPECT_LT(second - first, 31000) << label;
        EXPECT_EQ(queueText(u"timeTxt"), edition::launcher().queueEstimatingText) << label;
        // Roads are compared by their order in the enumeration, so any step from LaunchChoice on
        // will do. Stopped is ruled out by name, so that a launcher that gave up cannot pass as
        // one that went further.
        ASSERT_TRUE(player.runUntil([&] { return launcher()->road() >= Road::LaunchChoice && launcher()->road() != Road::Stopped; }, 60000)) << label << "\n" << dump();
        EXPECT_GE(player.timeMs() - second, 10000 - 0.01) << label;
        EXPECT_EQ(logins(i), 3u) << label;
        EXPECT_EQ(launcher()->queueView(), nullptr) << label;

        // The md5 table holds what the server serves, and the small loading view covers the stage.
        if (lineageA) {
            // The movie's content is "movie " with six characters plus the platform id, so an id
            // of two letters gives a size of 8.
            EXPECT_EQ(entryOf("ui/" + p.language + "/swf/main.swf"), movie + "/" + std::to_string(6 + p.id.size())) << label;
            EXPECT_EQ(entryOf("ui/" + p.language + "/bg.png"), picture + "/3000") << label;
        } else {
            EXPECT_EQ(entryOf("ui/" + p.language + "/swf/main.swf"), movie) << label;
            EXPECT_EQ(entryOf("core/c.swf"), checked) << label;
            EXPECT_TRUE(ComponentSetting::checkNeedAnalyzeMd5(flash::fromUtf8(checked))) << label;
        }
        for (const char* table : {"code_md5.dat", "res_md5.dat", "resouececheck.sq"}) {
            const auto sent = server->requests().of("/" + p.id + "/s1/" + table);
            // Both sides must agree for a table to be expected. In lineage A the two .dat names
            // give true == true and the .sq name true == false; in lineage B the .dat names give
            // false == true and the .sq name false == false. So A asks for the first two and B for
            // the last.
            const bool asked = lineageA == (std::string(table) != "resouececheck.sq");
            ASSERT_EQ(sent.size(), asked ? 1u : 0u) << label << " " << table;
            if (asked) {
                EXPECT_TRUE(sent[0].tls) << label << " " << table;
            }
        }
        EXPECT_EQ(loading::SmallLoading::Instance()->parent(), stage.get()) << label;
        EXPECT_EQ(percentText(), u"50") << label;
        EXPECT_TRUE(uncaughtLines().empty()) << label << "\n" << dump();
    }
}

TEST_F(LoginFromHost, EachEditionShowsItsRefusalTextAndReturnsThreeSecondsLater) {
    struct Case {
        const char* code;
        std::u16string text;
    };
    // The rows go by position: row i is played by the edition at kByPlatform[i], whose language
    // its text is in. A new edition needs a row at the same place, or the loop reads past the end.
    // The codes are sent exactly as written, including the space that ends one of them.
    const std::vector<Case> cases = {
        {"User IS Forbid", u"O usuário actual foi bloqueado Retorno à página de login em 3 segundos"},
        {"Login Enter Is Close", u"Giriş kapatıldı，3 sn sonra giriş sayfasına yönlendirileceksiniz"},
        {"Client Exception", u"A client error has occurred. Please wait 2 minutes and log in again.，Redirecting to login screen in 3 seconds..."},
        {"Login Max", u"Os usuários estão online já atingiu o máximo Retorno à página de login em 3 segundos"},
        {"Ip Is Forbid ", u"This IP address is banned.，Redirecting to login screen in 3 seconds..."},
        {"Check Code Failed 3", u"Your account is under anti-bot suspension, please login again in 15 minutes. If you are caught using a bot again, you will be banned for 30 minutes.，Redirecting to login screen in 3 seconds..."},
    };
    for (size_t i = 0; i < kByPlatform.size(); ++i) {
        const std::string label = code(i) + " " + cases[i].code;
        // A queue report first: its view leaves when the refusal comes.
        server->accounts().setLoginScript("ana", {LoginReply::queue(4, 1000, 9), LoginReply::refusal(cases[i].code)});
        // Navigations are recorded outside the fixture, so the return step of the edition before
        // would otherwise be counted here.
        flash::net::clearNavigations();
        ASSERT_TRUE(play(i, Road::Refused, 60000)) << label << "\n" << dump();
        EXPECT_EQ(launcher()->tip()->text(), cases[i].text) << label;
        EXPECT_EQ(launcher()->queueView(), nullptr) << label;
        // The whole text stands inside the app's narrower stage.
        const auto tip = launcher()->tip();
        EXPECT_GE(tip->x(), 0) << label;
        EXPECT_LE(tip->x() + tip->width(), flash::display::Stage::current()->stageWidth()) << label;
        if (i == 3 || i == 5) screenshot("refusal-" + code(i) + ".png");
        // The two steps bracket the three seconds: at 2900 ms nothing may have happened yet, and
        // at 3100 ms there must be exactly one navigation. A second one would fail too.
        player.advance(2900);
        EXPECT_TRUE(flash::net::navigations().empty()) << label;
        player.advance(200);
        ASSERT_EQ(flash::net::navigations().size(), 1u) << label;
        EXPECT_EQ(flash::net::navigations()[0].url, launcher()->flashSite()) << label;
        EXPECT_EQ(flash::toUtf8(flash::net::navigations()[0].url), server->tlsOrigin() + "/" + platforms[i].id + "/") << label;
        EXPECT_EQ(flash::net::navigations()[0].window, edition::launcher().returnWindow) << label;
        EXPECT_TRUE(uncaughtLines().empty()) << label << "\n" << dump();
    }
}
