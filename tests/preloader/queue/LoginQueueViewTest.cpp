// The login queue view with the art of a real edition movie (loaded off the stage, so that its
// launcher never starts): its texts per edition, the place in glyphs, centring and disposal.
#include "queue/LoginQueueView.h"

#include <gtest/gtest.h>

#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Loader.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/text/TextField.h"
#include "flash/utils/ByteArray.h"
#include "support/EditionMovies.h"
#include "support/TestPaths.h"

using edition::EditionId;
using queue::LoginQueueView;

namespace {

class LoginQueueViewTest : public ::testing::Test {
protected:
    LoginQueueViewTest() { stage->setSurfaceSize(1000, 600); }
    // The lookup domain and the running edition are static state, so both are put back for the
    // tests that follow.
    ~LoginQueueViewTest() override {
        com::jostrel::utils::ClassUtils::setUiSourceDomain(nullptr);
        edition::RunningPreloader::start(edition::Editions::base());
    }

    // The edition's movie in a domain of its own, which class lookups then use.
    bool loadEdition(EditionId id) {
        const auto bytes = testsupport::editionMovieBytes(edition::Editions::get(id).code);
        // A movie that cannot be read ends in false, which the callers turn into a failed
        // assertion with the edition's label.
        if (bytes.empty()) return false;
        movie = flash::create<flash::display::Loader>();
        auto context = flash::create<flash::system::LoaderContext>(
            false, std::make_shared<flash::system::ApplicationDomain>(flash::system::ApplicationDomain::systemDomain()));
        // Loading a movie from bytes is refused by the Flash rules unless code import is allowed.
        context->allowCodeImport = true;
        movie->loadBytes(flash::utils::ByteArray::fromBytes(bytes), context);
        // The load is asynchronous: content() stays null until the movie is in, and only then is
        // its domain handed to the class lookups.
        if (!player.runUntil([&] { return movie->content() != nullptr; }, 5000)) return false;
        com::jostrel::utils::ClassUtils::setUiSourceDomain(movie->contentLoaderInfo()->applicationDomain());
        return true;
    }
    // For names of text fields directly inside the panel; the view must not be disposed yet,
    // because its panel is null afterwards.
    std::u16string text(LoginQueueView& view, const std::u16string& name) {
        return std::dynamic_pointer_cast<flash::text::TextField>(view.panel()->getChildByName(name))->text();
    }
    // x of every glyph of the place, and the row they stand in.
    std::vector<double> glyphs(LoginQueueView& view) {
        // A place without children gives an empty list. Otherwise exactly one row is expected,
        // which shows that update() replaces the old row instead of adding a second one beside it.
        auto place = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(view.panel()->getChildByName(u"numberPos"));
        std::vector<double> xs;
        if (!place || place->numChildren() == 0) return xs;
        EXPECT_EQ(place->numChildren(), 1);
        auto row = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(place->getChildAt(0));
        for (int32_t i = 0; row && i < row->numChildren(); ++i) xs.push_back(row->getChildAt(i)->x());
        return xs;
    }

    flash::Player player;
    std::shared_ptr<flash::display::Stage> stage = flash::display::Stage::current();
    std::shared_ptr<flash::display::Loader> movie;
};

}  // namespace

TEST_F(LoginQueueViewTest, ItStandsTopmostAndCentredAndShowsEachReportInTheEditionsWords) {
    struct Case {
        EditionId edition;
        std::u16string estimating;
        std::u16string minutes;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, u"正在估算中", u"2  分钟"},
                                          {EditionId::TurkishA, u"正在估算中", u"2  分钟"},
                                          {EditionId::PortugueseB, u"Está estimulando", u"2  Minuto"},
                                          {EditionId::EnglishA, u"Calculating...", u"2  Minutes"},
                                          {EditionId::EnglishB2, u"Calculating...", u"2  Minutes"}}) {
        const auto label = flash::toUtf8(edition::Editions::get(c.edition).code);
        ASSERT_TRUE(loadEdition(c.edition)) << label;
        auto view = flash::create<LoginQueueView>(stage);
        // The child with the highest index is drawn last and so lies on top.
        EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), view) << label;
        const auto panel = view->panel();
        // The free width is cut to an integer and then halved by the shift, which keeps the panel
        // on whole pixels: a panel 301 wide leaves 699, and 699 >> 1 is 349.
        EXPECT_EQ(panel->x(), static_cast<int32_t>(1000 - panel->width()) >> 1) << label;
        EXPECT_EQ(panel->y(), static_cast<int32_t>(600 - panel->height()) >> 1) << label;

        // The arguments are minutes, place and total. Place 7 is padded to two digits, so two
        // glyphs stand 15 apart, at 0 and 15; the three digits of 123 below add one at 30.
        view->update(2, 7, 900);
        EXPECT_EQ(text(*view, u"countTxt"), u"900") << label;
        EXPECT_EQ(text(*view, u"timeTxt"), c.minutes) << label;
        EXPECT_EQ(glyphs(*view), (std::vector<double>{0, 15})) << label;
        // A later report replaces the first one whole.
        view->update(-2, 123, 5);
        EXPECT_EQ(text(*view, u"countTxt"), u"5") << label;
        // Minutes of -2 mark a wait not yet known, so the estimating words appear instead of a
        // number.
        EXPECT_EQ(text(*view, u"timeTxt"), c.estimating) << label;
        EXPECT_EQ(glyphs(*view), (std::vector<double>{0, 15, 30})) << label;
        view->update(1, 0, 0);
        EXPECT_EQ(glyphs(*view).size(), 2u) << label;  // "00"
        // A negative place has no glyphs at all, and the "00" of the report before must be gone
        // too.
        view->update(1, -3, 0);
        EXPECT_TRUE(glyphs(*view).empty()) << label;
        // All rounds share one stage, so each view leaves it before the next edition is loaded.
        view->dispose();
        EXPECT_EQ(view->parent(), nullptr) << label;
    }
}

// The base edition's view in both states, for a person to read: its Chinese texts in real glyphs.
TEST_F(LoginQueueViewTest, TheBaseEditionsViewInScreenshots) {
    ASSERT_TRUE(loadEdition(EditionId::PortugueseA));
    auto view = flash::create<LoginQueueView>(stage);
    view->update(2, 7, 900);
    // The pictures are compared with nothing; the text check below is the only assertion on what
    // the view shows.
    stage->screenshot((testsupport::outputDir("login_queue") / "pt-a-minutes.png").string());
    view->update(-2, 123, 5);
    stage->screenshot((testsupport::outputDir("login_queue") / "pt-a-estimating.png").string());
    EXPECT_EQ(text(*view, u"timeTxt"), u"正在估算中");
    view->dispose();
}

TEST_F(LoginQueueViewTest, ItFollowsTheStagesResizesUntilDisposed) {
    ASSERT_TRUE(loadEdition(EditionId::PortugueseA));
    auto view = flash::create<LoginQueueView>(stage);
    // Held separately because view->panel() is null after dispose(), while the checks still need
    // the panel.
    const auto panel = view->panel();
    // Odd sizes bring in the rounding: a panel 300 wide leaves 501, and 501 >> 1 is 250.
    stage->setSurfaceSize(801, 451);
    EXPECT_EQ(panel->x(), static_cast<int32_t>(801 - panel->width()) >> 1);
    EXPECT_EQ(panel->y(), static_cast<int32_t>(451 - panel->height()) >> 1);
    view->dispose();
    EXPECT_EQ(view->panel(), nullptr);
    EXPECT_EQ(panel->parent(), nullptr);
    // A resize listener left behind by dispose() would move the panel when the stage goes from 801
    // to 1000 wide, so an unchanged x shows that it is gone.
    const double x = panel->x();
    stage->setSurfaceSize(1000, 600);
    EXPECT_EQ(panel->x(), x);
}
