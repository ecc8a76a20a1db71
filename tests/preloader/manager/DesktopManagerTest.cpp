// The desktop flag: the page's answer and the launcher's write in their order, per edition.
#include <gtest/gtest.h>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/external/ExternalInterface.h"
#include "flash/external/RecordingPage.h"
#include "manager/DesktopManager.h"

using edition::EditionId;
using flash::Value;
using manager::DesktopManager;

namespace {

// The page and the running edition are global, so the destructor takes the page out and starts the
// base edition again; otherwise the next test would inherit them. The page is also kept as a
// member so that tests can call back through it later.
class Desktop : public ::testing::Test {
protected:
    ~Desktop() override {
        flash::external::ExternalInterface::setPage(nullptr);
        edition::RunningPreloader::start(edition::Editions::base());
    }
    std::shared_ptr<flash::external::RecordingPage> startWithPage(EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        page = std::make_shared<flash::external::RecordingPage>();
        flash::external::ExternalInterface::setPage(page);
        return page;
    }
    static std::shared_ptr<DesktopManager> desktop() { return DesktopManager::Instance(); }

    std::shared_ptr<flash::external::RecordingPage> page;
};

}  // namespace

TEST_F(Desktop, APageThatAnswersDuringTheCallIsHeardAndTheLastWriteHolds) {
    startWithPage(EditionId::PortugueseA);
    // The page answers "IsDesktop" at once, by calling back before the call returns.
    page->answer(u"IsDesktop", [this](auto) { return page->callBack(u"SetIsDesktop"); });
    // The answer arrives while this call is still running, so type 1 results only if SetIsDesktop
    // is registered before IsDesktop is called.
    desktop()->checkIsDesktop();
    EXPECT_EQ(desktop()->desktopType(), 1);
    desktop()->setDesktopType(4);  // the launcher's logintype "4", right after
    EXPECT_EQ(desktop()->desktopType(), 4);
    page->callBack(u"SetIsDesktop");  // a later answer
    EXPECT_EQ(desktop()->desktopType(), 1);
    EXPECT_TRUE(desktop()->isDesktop());
    // The page was asked just once; the later answer came without a new question.
    EXPECT_EQ(page->functions(), std::vector<std::u16string>{u"IsDesktop"});
}

// This page is given no answer to IsDesktop, so the type stays 0 until the test calls back itself.
// Types 2, from the page, and 4, from loginNew, both count as desktop.
TEST_F(Desktop, TheTurkishEditionCountsOnlyItsTwoTypesAndThePageWritesTwo) {
    startWithPage(EditionId::TurkishA);
    desktop()->checkIsDesktop();
    EXPECT_EQ(desktop()->desktopType(), 0);  // logintype "3" writes nothing
    EXPECT_FALSE(desktop()->isDesktop());
    page->callBack(u"SetIsDesktop");
    EXPECT_EQ(desktop()->desktopType(), 2);
    EXPECT_TRUE(desktop()->isDesktop());
    desktop()->loginNew();
    EXPECT_EQ(desktop()->desktopType(), 4);
    EXPECT_TRUE(desktop()->isDesktop());
}

TEST_F(Desktop, WritersByNameFollowTheEditionsCopy) {
    const auto cls = flash::NativeLibrary::named("preloader").find(u"manager.DesktopManager");
    ASSERT_TRUE(cls);
    // setter tells whether desktopType can be written by name, oldNew whether the class has
    // loginOld and the LOGIN constants. No edition in the table has both, and the English ones
    // have neither.
    struct Case {
        EditionId edition;
        bool setter, oldNew;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, true, false},
                                           {EditionId::TurkishA, false, true},
                                           {EditionId::EnglishA, false, false},
                                           {EditionId::PortugueseB, true, false},
                                           {EditionId::EnglishB, false, false},
                                           {EditionId::EnglishB2, false, false}}) {
        startWithPage(c.edition);
        auto d = cls->getProperty(u"Instance").as<DesktopManager>();
        // Reading Instance by name must give the same object as the C++ call, or the writes below
        // would not reach the manager that the rest of the program uses.
        ASSERT_EQ(d, desktop());
        if (c.setter) {
            // An edition with the setter keeps the number as given and counts it as desktop, even
            // 7, which is neither of the two login constants.
            d->setProperty(u"desktopType", Value(7));
            EXPECT_EQ(d->getProperty(u"desktopType").toInt32(), 7);
            EXPECT_TRUE(d->getProperty(u"isDesktop").toBoolean());
        } else {
            // A missing member must throw a ReferenceError by name, not be silently ignored, even
            // though the C++ class has the method for every edition.
            EXPECT_THROW(d->setProperty(u"desktopType", Value(7)), flash::ReferenceError);
        }
        if (c.oldNew) {
            EXPECT_EQ(cls->getProperty(u"LOGIN_OLD").toInt32(), 2);
            EXPECT_EQ(cls->getProperty(u"LOGIN_NEW").toInt32(), 4);
            d->callProperty(u"loginOld");
            EXPECT_EQ(d->desktopType(), 2);
        } else {
            EXPECT_THROW(d->callProperty(u"loginOld"), flash::ReferenceError);
            EXPECT_THROW(cls->getProperty(u"LOGIN_NEW"), flash::ReferenceError);
        }
        // Every edition but the Turkish one hears the page as type 1.
        d->callProperty(u"checkIsDesktop");
        // The page's answer replaces what was written above: in the editions with a setter, the 7
        // becomes 1.
        page->callBack(u"SetIsDesktop");
        EXPECT_EQ(d->desktopType(), c.oldNew ? 2 : 1);
    }
}
